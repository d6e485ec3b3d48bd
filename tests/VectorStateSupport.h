// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: tells whether the upper halves of the vector registers are dirty on this
// thread, and leaves them dirty as some library code does (a 256-bit instruction without the
// clearing instruction after it).
#pragma once

#include "platform/VectorState.h"

#include <optional>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace gs {

#if defined(__x86_64__) || defined(__i386__)
// Whether the upper halves are in use (dirty); nullopt where the processor cannot tell (XGETBV
// with ECX = 1 reports the state components in use).
inline std::optional<bool> UpperVectorStateDirty() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__builtin_cpu_supports("avx") || !__get_cpuid_count(0xD, 1, &a, &b, &c, &d) || (a & (1u << 2)) == 0)
    return std::nullopt;
  unsigned low = 0, high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
  return (low & (1u << 2)) != 0;  // the upper 128 bits of registers 0-15
}

// Only called where UpperVectorStateDirty() can tell, which implies the instructions exist.
// Compiled for the ordinary target on purpose: a function compiled for AVX gets the clearing
// instruction added on its way out.
inline void DirtyUpperVectorState() {
  __asm__ volatile("vcmpps $15, %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");  // all ones, upper half too
}
#else
inline std::optional<bool> UpperVectorStateDirty() {
  return std::nullopt;
}
inline void DirtyUpperVectorState() {}
#endif

// Whether this processor tells a dirty state from a clean one: it may lack the query, or report
// a state as in use that it does not track.
inline bool VectorStateObservable() {
  if (!UpperVectorStateDirty().has_value()) return false;
  DirtyUpperVectorState();
  const bool seenDirty = UpperVectorStateDirty() == true;
  ClearUpperVectorState();
  return seenDirty && UpperVectorStateDirty() == false;
}

// Whether a thread started from a dirty thread sees the dirty state, as a plain thread of this C
// library does: where its thread start clears the registers, a test of the clearing could not
// fail.
inline bool ThreadsInheritVectorState() {
  if (!VectorStateObservable()) return false;
  std::optional<bool> inherited;
  DirtyUpperVectorState();
  std::thread([&inherited] { inherited = UpperVectorStateDirty(); }).join();
  ClearUpperVectorState();
  return inherited == true;
}

} // namespace gs
