// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Random.h"

#include <atomic>
#include <chrono>

namespace gs {

// Draws from the source give the sequence of seed 0 until a seed is set.
std::atomic<quint32> RandomDetail::g_state{0};
// constinit with a null start, so each thread begins with no hook and needs no dynamic
// initialisation.
constinit thread_local TDrawHook* RandomDetail::t_hook = nullptr;

using RandomDetail::g_state;
using RandomDetail::t_hook;

void RandomSeed(quint32 state) {
  g_state.store(state, std::memory_order_relaxed);
}

quint32 RandomState() {
  return g_state.load(std::memory_order_relaxed);
}

void RandomSeedFromClock() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  // Only the tick count's low 32 bits become the seed.
  RandomSeed(quint32(ticks));
}

TDrawHook* SetDrawHook(TDrawHook* hook) {
  // The hook replaced is handed back so that nested scopes restore it in reverse order.
  TDrawHook* old = t_hook;
  t_hook = hook;
  return old;
}

} // namespace gs
