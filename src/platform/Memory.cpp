#include "platform/Memory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define GLOSSMITH_HAS_MMAP 1
#endif

#include <cstdlib>
#include <new>

namespace gs {

void TuneAllocator() {
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_TOP_PAD, 16 << 20);
#endif
}

TBigBlock::TBigBlock(std::size_t bytes) : m_bytes(bytes) {
#ifdef GLOSSMITH_HAS_MMAP
  m_data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m_data == MAP_FAILED) throw std::bad_alloc();
#else
  m_data = std::calloc(bytes, 1);
  if (!m_data) throw std::bad_alloc();
#endif
}

TBigBlock::~TBigBlock() {
  if (!m_data) return;
#ifdef GLOSSMITH_HAS_MMAP
  munmap(m_data, m_bytes);
#else
  std::free(m_data);
#endif
}

void ReleaseFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

} // namespace gs
