// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/DrawWalk.h"

namespace gs {

namespace {
// The chance of a dictionary that never reads it: any value does.
constexpr quint32 kFixedChance = 49999;
} // namespace

quint32 TDrawEnumerator::Draw(quint32 n, TDrawKind kind) {
  if (kind == dkChance && !m_chances) return n > kFixedChance ? kFixedChance : 0;
  if (n <= 1) return 0;
  if (n > m_maxValues) throw EDrawLimit("a draw of too many values");
  if (m_position < m_steps.size()) {
    TStep& step = m_steps[m_position++];
    if (step.values != n) {
      // Not the draw that the replayed run made here: the sequences are no longer a tree.
      m_diverged = true;
      step = {std::min(step.choice, n - 1), n};
    }
    m_probability /= n;
    Mix(n, step.choice, kind);
    return step.choice;
  }
  if (m_steps.size() >= m_maxDraws) throw EDrawLimit("a line of too many draws");
  m_steps.push_back({0, n});
  ++m_position;
  m_probability /= n;
  Mix(n, 0, kind);
  return 0;
}

bool TDrawEnumerator::Advance() {
  // Draws recorded beyond this run's belong to a run that went elsewhere.
  m_steps.resize(m_position);
  while (!m_steps.empty() && m_steps.back().choice + 1 >= m_steps.back().values) m_steps.pop_back();
  if (m_steps.empty()) return false;
  ++m_steps.back().choice;
  return true;
}

quint32 TDrawSampler::Draw(quint32 n, TDrawKind kind) {
  const quint32 value = RandomStep(m_state, n);
  if (kind != dkChance || m_chances) Mix(n, value, kind);
  return value;
}

} // namespace gs
