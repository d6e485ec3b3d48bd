// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Memory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define GLOSSMITH_HAS_MMAP 1
#endif

#include <cstdint>
#include <cstdlib>
#include <new>

namespace gs {

#ifdef GLOSSMITH_HAS_MMAP
namespace {

// bytes: whole huge pages. Maps a huge page more and gives back the parts before and after the
// aligned range.
void* MapHuge(std::size_t bytes) {
  // Mapping one huge page more than asked leaves room for an aligned range of bytes wherever mmap
  // puts the mapping. With 2 MB pages and bytes of 4 MB, 6 MB are mapped; if raw lies 1 MB past a
  // 2 MB boundary, aligned is raw + 1 MB, and 1 MB goes back before it and 1 MB after it.
  const std::size_t mapped = bytes + TBigBlock::kHugePage;
  void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  // Rounds start up to the next multiple of kHugePage; the mask works because kHugePage is a power
  // of two.
  const std::uintptr_t aligned = (start + TBigBlock::kHugePage - 1) & ~std::uintptr_t(TBigBlock::kHugePage - 1);
  if (aligned > start) munmap(raw, aligned - start);
  // aligned lies less than one huge page past start, so aligned + bytes never passes the end of
  // the mapping and tail cannot underflow.
  if (const std::size_t tail = start + mapped - (aligned + bytes); tail > 0) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
#ifdef MADV_HUGEPAGE
  madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);  // a system without them keeps small pages
#endif
  return reinterpret_cast<void*>(aligned);
}

} // namespace
#endif

void TuneAllocator() {
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
  mallopt(M_ARENA_MAX, 1);
  // With glibc, each growth of the heap top takes 16 MB more than the request.
  mallopt(M_TOP_PAD, 16 << 20);
#endif
}

TBigBlock::TBigBlock(std::size_t bytes, TPages pages) : m_bytes(bytes) {
#ifdef GLOSSMITH_HAS_MMAP
  if (pages == HugePages) {
    // Rounded up to whole huge pages (3 MB becomes 4 MB) and kept in m_bytes, so the destructor
    // unmaps exactly the range MapHuge kept.
    m_bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    m_data = MapHuge(m_bytes);
    return;
  }
  // An anonymous private mapping comes zero-filled, as the calloc path does.
  m_data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m_data == MAP_FAILED) throw std::bad_alloc();
#else
  (void)pages;
  m_data = std::calloc(bytes, 1);
  if (!m_data) throw std::bad_alloc();
#endif
}

TBigBlock::~TBigBlock() {
  // A moved-from block holds null and owns nothing.
  if (!m_data) return;
#ifdef GLOSSMITH_HAS_MMAP
  munmap(m_data, m_bytes);
#else
  std::free(m_data);
#endif
}

void ReleaseFreeMemory() {
#if defined(__GLIBC__)
  // A pad of 0 keeps no spare room at the top of the heap.
  malloc_trim(0);
#endif
}

} // namespace gs
