// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Random.h"

#include <atomic>
#include <chrono>

namespace gs {
namespace {
// One generation thread draws at a time; relaxed order is all a draw needs.
std::atomic<quint32> g_state{0};
thread_local TDrawHook* t_hook = nullptr;
} // namespace

void RandomSeed(quint32 state) {
  g_state.store(state, std::memory_order_relaxed);
}

quint32 RandomState() {
  return g_state.load(std::memory_order_relaxed);
}

void RandomSeedFromClock() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  RandomSeed(quint32(ticks));
}

TDrawHook* SetDrawHook(TDrawHook* hook) {
  TDrawHook* old = t_hook;
  t_hook = hook;
  return old;
}

quint32 RandomFromSource(quint32 n) {
  quint32 s = g_state.load(std::memory_order_relaxed);
  const quint32 value = RandomStep(s, n);
  g_state.store(s, std::memory_order_relaxed);
  return value;
}

quint32 RandomOf(quint32 n, TDrawKind kind) {
  if (t_hook) [[unlikely]]
    return t_hook->Draw(n, kind);
  return RandomFromSource(n);
}

} // namespace gs
