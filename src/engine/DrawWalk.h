// SPDX-License-Identifier: GPL-3.0-or-later
// Draw hooks of the analysis. TDrawEnumerator walks every sequence of random draws that a line
// can take, one line run per sequence, depth first: each run replays the choices of the last
// one up to its deepest draw that has a next value, takes that value and goes on with the
// first value of every later draw. TDrawSampler draws from a source of its own, seeded, so that
// the process-wide source (a job may be drawing from it) is left alone. Both mix the values of
// the draws that decide texts (the functions', and chances that matter) into a derivation key.
#pragma once

#include "engine/Random.h"

#include <stdexcept>
#include <vector>

namespace gs {

// The enumeration went past one of its limits.
class EDrawLimit : public std::runtime_error {
public:
  explicit EDrawLimit(const char* what) : std::runtime_error(what) {}
};

// A step of a derivation mixed into its key.
inline quint64 MixDerivation(quint64 key, quint64 step) {
  key ^= step + 0x9E3779B97F4A7C15ull + (key << 6) + (key >> 2);
  return key * 0xFF51AFD7ED558CCDull;
}

// What both hooks share: the key that the draws of functions go into (not owned; none when null).
class TDerivationDraws : public TDrawHook {
public:
  void SetDerivation(quint64* key) { m_key = key; }

protected:
  void Mix(quint32 n, quint32 value, TDrawKind kind) {
    if (m_key && kind != dkPick) *m_key = MixDerivation(*m_key, (quint64(n) << 32) | value);
  }

private:
  quint64* m_key = nullptr;
};

class TDrawEnumerator : public TDerivationDraws {
public:
  // chances: whether the chance drawn before each request can matter (a dictionary that reads
  // it); when not, it is drawn as one fixed value. A sequence of more than maxDraws draws, or a
  // draw of more than maxValues values, raises EDrawLimit.
  TDrawEnumerator(bool chances, size_t maxDraws, quint32 maxValues)
      : m_chances(chances), m_maxDraws(maxDraws), m_maxValues(maxValues) {}

  quint32 Draw(quint32 n, TDrawKind kind) override;
  // Before each run: the choices replay from the first draw.
  void BeginRun() {
    m_position = 0;
    m_probability = 1.0;
  }
  // After each run: moves to the next sequence; false when every sequence was run.
  bool Advance();
  // The probability of the sequence of the last run.
  double Probability() const { return m_probability; }
  // A run drew differently from the one whose choices it replayed (the line depends on more
  // than the draws, such as the clock).
  bool Diverged() const { return m_diverged; }

private:
  struct TStep {
    quint32 choice;
    quint32 values;
  };
  bool m_chances;
  size_t m_maxDraws;
  quint32 m_maxValues;
  std::vector<TStep> m_steps;
  size_t m_position = 0;
  double m_probability = 1.0;
  bool m_diverged = false;
};

class TDrawSampler : public TDerivationDraws {
public:
  TDrawSampler(bool chances, quint32 seed) : m_chances(chances), m_state(seed) {}
  quint32 Draw(quint32 n, TDrawKind kind) override;

private:
  bool m_chances;
  quint32 m_state;
};

// Draws nothing: every draw gives 0 (a generator made under it leaves the source alone).
class TNoDraws : public TDrawHook {
public:
  quint32 Draw(quint32, TDrawKind) override { return 0; }
};

} // namespace gs
