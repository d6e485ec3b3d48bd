// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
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

__attribute__((target("avx"))) void ZeroUpper() {
  _mm256_zeroupper();
}

} // namespace

void ClearUpperVectorState() {
  if (HasAvx()) ZeroUpper();
}
#else
void ClearUpperVectorState() {}
#endif

bool TVectorStateFilter::eventFilter(QObject* watched, QEvent* event) {
  ClearUpperVectorState();
  return QObject::eventFilter(watched, event);
}

} // namespace gs
