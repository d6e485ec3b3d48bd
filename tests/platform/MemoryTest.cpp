// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace gs;

// The system puts a range in huge pages only where it is aligned to them and covers them whole:
// a block asking for them must be so, zeroed and writable to its end, whatever size was asked.
TEST(BigBlock, HugePagesAreAlignedWholeAndZeroed) {
  const std::size_t sizes[] = {1, 4096, TBigBlock::kHugePage - 1, TBigBlock::kHugePage, TBigBlock::kHugePage + 1,
                               3 * TBigBlock::kHugePage + 100};
  for (const std::size_t size : sizes) {
    TBigBlock block(size, TBigBlock::HugePages);
    const auto start = reinterpret_cast<std::uintptr_t>(block.Data());
    EXPECT_EQ(start % TBigBlock::kHugePage, 0u) << size;
    EXPECT_EQ(block.Size() % TBigBlock::kHugePage, 0u) << size;
    EXPECT_GE(block.Size(), size);
    EXPECT_LT(block.Size() - size, TBigBlock::kHugePage) << size;
    auto* bytes = static_cast<unsigned char*>(block.Data());
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[block.Size() - 1], 0);
    std::memset(bytes, 0xA5, block.Size());
    EXPECT_EQ(bytes[block.Size() - 1], 0xA5);
  }
  TBigBlock small(100);
  EXPECT_EQ(small.Size(), 100u);
  EXPECT_EQ(static_cast<unsigned char*>(small.Data())[99], 0);
}
