// SPDX-License-Identifier: GPL-3.0-or-later
// Process-wide settings of the memory allocator, and large blocks straight from the system.
#pragma once

#include <cstddef>
#include <utility>

namespace gs {

// For the headless generation command, before its job's thread starts. A generation job keeps
// every result it makes: grown from a heap of its own thread, that heap would be extended one
// page at a time with a system call each. One heap for all threads, grown in large steps,
// avoids that. Not for the window: it would put the window's thread and the job's behind one
// allocator lock.
void TuneAllocator();

// Gives the pages of freed memory back to the system: after a large temporary structure goes,
// the allocator would otherwise keep its pages (in every thread's heap) for later use.
void ReleaseFreeMemory();

// A block of memory straight from the system, zeroed: its pages take memory only once they are
// written, and all of them go back to the system when the block is freed (the allocator keeps
// large freed blocks in its heaps otherwise, where they stay in the process).
class TBigBlock {
public:
  static constexpr std::size_t kHugePage = std::size_t(2) << 20;
  // Huge: for a block that will be filled, in the system's huge pages where it offers them on
  // request: one fault brings 2 MB instead of 4 KB. Its size is rounded up to whole huge pages
  // and its start aligned to one, which the system needs to use them.
  enum TPages { SmallPages, HugePages };

  explicit TBigBlock(std::size_t bytes, TPages pages = SmallPages);
  ~TBigBlock();
  TBigBlock(TBigBlock&& other) noexcept : m_data(other.m_data), m_bytes(other.m_bytes) { other.m_data = nullptr; }
  TBigBlock& operator=(TBigBlock&& other) noexcept {
    std::swap(m_data, other.m_data);  // other frees what this held
    std::swap(m_bytes, other.m_bytes);
    return *this;
  }
  TBigBlock(const TBigBlock&) = delete;
  TBigBlock& operator=(const TBigBlock&) = delete;

  void* Data() const { return m_data; }
  std::size_t Size() const { return m_bytes; }

private:
  void* m_data;
  std::size_t m_bytes;
};

} // namespace gs
