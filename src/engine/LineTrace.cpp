// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LineTrace.h"

#include "engine/Generator.h"
#include "model/NodePaths.h"

namespace gs {

// Only a line begun at level 0 resets the trace. Calls at any other level leave it alone.
void TLineTrace::LineBegun(const TGenerator& g) {
  if (g.Level() != 0) return;
  m_current.clear();
  m_taken.clear();
}

void TLineTrace::AnswerTaken(const TGenerator& g, const TDicNode& node) {
  // insert's second is false for a node already taken, so each answer's path is appended once, in
  // first-taken order.
  if (g.Level() == 0 && m_taken.insert(&node).second) m_current.append(NodeIndexPath(node));
}

void TLineTrace::LineEnded(const TGenerator& g, const TLineResult& result, bool stopped) {
  // Stopped lines are not recorded. m_current is cleared after the move so the next line starts
  // empty.
  if (g.Level() != 0 || stopped) return;
  std::lock_guard lock(m_mutex);
  m_lines.push_back({result.text, std::move(m_current)});
  m_current.clear();
}

QStringList TLineTrace::Take(const QString& text) {
  std::lock_guard lock(m_mutex);
  // Each line popped is gone, whether or not it matches. Example: with "a", "b", "c" queued,
  // Take("b") drops "a", returns "b"'s answers and leaves "c".
  while (!m_lines.empty()) {
    TLine line = std::move(m_lines.front());
    m_lines.pop_front();
    if (line.text == text) return std::move(line.answers);
  }
  return {};
}

} // namespace gs
