// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide random source that every random choice of the program uses. One seed
// always gives one sequence: state := state * 134775813 + 1 (mod 2^32), and Random(n) is the
// high half of the 64-bit product state * n.
//
// A thread may put a draw hook in front of the source (the analysis does, to walk every choice
// of a dictionary or to weigh the choices of a sampled line); other threads keep drawing from
// the source itself.
#pragma once

#include <QtGlobal>

#include <atomic>

namespace gs {

void RandomSeed(quint32 state);
quint32 RandomState();
// Seeds once from the clock (a high-resolution count).
void RandomSeedFromClock();

// What a draw decides: the chance of a request, the pick of a Random block, or the result of a
// standard function ("Random", "Random Line", ...).
enum TDrawKind : quint8 { dkChance, dkPick, dkFunction };

class TDrawHook {
public:
  virtual ~TDrawHook() = default;
  // A value in 0..n-1 (0 when n is 0) in place of the source's.
  virtual quint32 Draw(quint32 n, TDrawKind kind) = 0;
};

// Puts a hook in front of this thread's draws (null removes it); returns the one it replaces.
TDrawHook* SetDrawHook(TDrawHook* hook);

// Puts a hook in front of this thread's draws while it lives.
class TDrawScope {
public:
  explicit TDrawScope(TDrawHook* hook) : m_previous(SetDrawHook(hook)) {}
  ~TDrawScope() { SetDrawHook(m_previous); }
  TDrawScope(const TDrawScope&) = delete;
  TDrawScope& operator=(const TDrawScope&) = delete;

private:
  TDrawHook* m_previous;
};

// One draw of the source's kind from a state of the caller's (a source of its own).
inline quint32 RandomStep(quint32& state, quint32 n) {
  state = state * 134775813u + 1u;
  return quint32((quint64(state) * n) >> 32);
}

namespace RandomDetail {
// Seen here so that a draw, the walk's most frequent call, is inlined where it is made.
// One generation thread draws at a time; relaxed order is all a draw needs.
extern std::atomic<quint32> g_state;
extern constinit thread_local TDrawHook* t_hook;
} // namespace RandomDetail

// The source itself, past any hook: what a hook that only watches draws from.
[[gnu::always_inline]] inline quint32 RandomFromSource(quint32 n) {
  quint32 s = RandomDetail::g_state.load(std::memory_order_relaxed);
  const quint32 value = RandomStep(s, n);
  RandomDetail::g_state.store(s, std::memory_order_relaxed);
  return value;
}
// A value in 0..n-1; 0 when n is 0.
[[gnu::always_inline]] inline quint32 RandomOf(quint32 n, TDrawKind kind) {
  if (TDrawHook* hook = RandomDetail::t_hook) [[unlikely]]
    return hook->Draw(n, kind);
  return RandomFromSource(n);
}
inline quint32 Random(quint32 n) {
  return RandomOf(n, dkFunction);
}

} // namespace gs
