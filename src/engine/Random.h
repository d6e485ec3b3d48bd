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

// A value in 0..n-1; 0 when n is 0.
quint32 RandomOf(quint32 n, TDrawKind kind);
inline quint32 Random(quint32 n) {
  return RandomOf(n, dkFunction);
}
// The source itself, past any hook: what a hook that only watches draws from.
quint32 RandomFromSource(quint32 n);
// One draw of the source's kind from a state of the caller's (a source of its own).
inline quint32 RandomStep(quint32& state, quint32 n) {
  state = state * 134775813u + 1u;
  return quint32((quint64(state) * n) >> 32);
}

} // namespace gs
