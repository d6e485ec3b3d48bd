// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/OutOfMemory.h"

#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

using namespace gs;

namespace {

void Fail(bool memory) {
  if (memory) throw std::bad_alloc();
  throw std::runtime_error("another fault");
}

// As Qt's noexcept container operations meet an allocation failure: nothing can catch it.
void FailInsideNoexcept(bool memory) noexcept {
  Fail(memory);
}

TEST(OutOfMemoryDeathTest, AnUncatchableAllocationFailureEndsWithAMessageAndTheFileFaultStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT({
    ExitOnUncaughtOutOfMemory();
    FailInsideNoexcept(true);
  }, testing::ExitedWithCode(3), "glossmith: not enough memory to go on");
  // Any other fault still aborts, as it did.
  EXPECT_DEATH({
    ExitOnUncaughtOutOfMemory();
    FailInsideNoexcept(false);
  }, "");
}

} // namespace
