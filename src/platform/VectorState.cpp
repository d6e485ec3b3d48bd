#include "platform/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define GLOSSMITH_X86 1
#endif

namespace gs {

#ifdef GLOSSMITH_X86
namespace {

// The processor has the instructions and the operating system saves their state (the check
// includes both).
bool HasAvx() {
  static const bool has = [] {
    __builtin_cpu_init();  // may run before the constructor that fills the data in
    return __builtin_cpu_supports("avx") != 0;
  }();
  return has;
}

// XGETBV with ECX = 1 reports which state components are in use.
bool HasInUseQuery() {
  static const bool has = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return HasAvx() && __get_cpuid_count(0xD, 1, &a, &b, &c, &d) && (a & (1u << 2)) != 0;
  }();
  return has;
}

__attribute__((target("avx"))) void ZeroUpper() {
  _mm256_zeroupper();
}

__attribute__((target("xsave"))) unsigned long long StateInUse() {
  unsigned low = 0, high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
  return (static_cast<unsigned long long>(high) << 32) | low;
}

} // namespace

void ClearUpperVectorState() {
  if (HasAvx()) ZeroUpper();
}

std::optional<bool> UpperVectorStateDirty() {
  if (!HasInUseQuery()) return std::nullopt;
  constexpr unsigned long long kUpperHalves = 1u << 2;  // the upper 128 bits of registers 0-15
  return (StateInUse() & kUpperHalves) != 0;
}
#else
void ClearUpperVectorState() {}

std::optional<bool> UpperVectorStateDirty() {
  return std::nullopt;
}
#endif

bool TVectorStateFilter::eventFilter(QObject* watched, QEvent* event) {
  ClearUpperVectorState();
  return QObject::eventFilter(watched, event);
}

} // namespace gs
