// Draw hooks of the analysis. TDrawEnumerator walks every sequence of random draws that a line
// can take, one line run per sequence, depth first: each run replays the choices of the last
// one up to its deepest draw that has a next value, takes that value and goes on with the
// first value of every later draw. TDrawSampler lets the source decide and weighs the line by
// the number of values its draws had (Knuth's estimate of the size of a search tree).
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

class TDrawEnumerator : public TDrawHook {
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

class TDrawSampler : public TDrawHook {
public:
  explicit TDrawSampler(bool chances) : m_chances(chances) {}
  quint32 Draw(quint32 n, TDrawKind kind) override;
  void BeginRun() { m_weight = 1.0; }
  // The product of the numbers of values of the run's draws: its expectation over runs is the
  // number of draw sequences.
  double Weight() const { return m_weight; }

private:
  bool m_chances;
  double m_weight = 1.0;
};

} // namespace gs
