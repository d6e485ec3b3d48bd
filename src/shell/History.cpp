// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/History.h"

#include "platform/FlagGuard.h"

#include <algorithm>
#include <utility>

namespace gs {
// Clamping the depth to 1 lets the following EndGroup close a group however deeply it was opened.
// Its records then become a step and are disposed of with the others below, and OnChange fires
// once more.
THistory::~THistory() {
  m_depth = std::min(m_depth, 1);
  EndGroup();
  // The latest first, as they were made.
  while (!m_steps.empty()) {
    // Steps are disposed of from the last one back to the first, and each step's records from its
    // last one back.
    DisposeStep(m_steps.back());
    m_steps.pop_back();
  }
}

void THistory::BeginGroup() {
  // Only the outermost call starts a group. Inner calls just raise the depth, so their records
  // fall into the group that is already open.
  if (m_depth++ > 0) return;
  m_recording = true;
  m_group.clear();
}

void THistory::Add(std::unique_ptr<THistoryRecord> record) {
  if (!record) return;
  // While CancelGroup is reverting, any record that a handler adds is disposed of at once and
  // never reaches a group.
  if (m_recording && !m_reverting) m_group.push_back(std::move(record));
  else Dispose(std::move(record));
}

void THistory::EndGroup() {
  if (!m_recording || --m_depth > 0) return;
  m_recording = false;
  if (!m_group.empty()) {
    // The steps beyond the position are the ones that could be redone. Example: with 5 steps at
    // position 3, steps 5 and 4 are disposed of, the group becomes step 4, and the position
    // becomes 4.
    while (StepCount() > m_position) {
      DisposeStep(m_steps.back());
      m_steps.pop_back();
    }
    // The saved state lay among the discarded steps: no position reaches it any more.
    if (m_savedPosition > m_position) m_savedPosition = kUnreachable;
    m_steps.push_back(std::move(m_group));
    m_group.clear();
    m_position = StepCount();
  }
  // This fires even when the group was empty and nothing changed.
  Changed();
}

void THistory::CancelGroup() {
  if (!m_recording) return;
  // The group is moved out first, so a record added during the reverts cannot join it.
  TStep group = std::move(m_group);
  m_group.clear();
  {
    // The reverts' own change reports are not recorded, neither into this group nor elsewhere.
    const TFlagGuard reverting(m_reverting);
    bool first = false;
    for (auto it = group.rbegin(); it != group.rend(); ++it)
      if (OnUndo) OnUndo(**it, first);
  }
  // The depth is reset to 0 whatever the nesting. Because recording is off, EndGroup calls still
  // pending from outer BeginGroups then return at once.
  m_recording = false;
  m_depth = 0;
  DisposeStep(group);
}

void THistory::Undo() {
  if (!CanUndo()) return;
  {
    // Busy() is true while the records play and false again before OnChange fires.
    const TFlagGuard busy(m_busy);
    TStep& step = m_steps[size_t(m_position - 1)];
    bool first = false;
    for (auto it = step.rbegin(); it != step.rend(); ++it)
      if (OnUndo) OnUndo(**it, first);
    // The position moves only after every record of the step has played.
    --m_position;
  }
  Changed();
}

void THistory::Redo() {
  if (!CanRedo()) return;
  {
    const TFlagGuard busy(m_busy);
    TStep& step = m_steps[size_t(m_position)];
    bool first = false;
    for (auto& record : step)
      if (OnRedo) OnRedo(*record, first);
    ++m_position;
  }
  Changed();
}

void THistory::Dispose(std::unique_ptr<THistoryRecord> record) {
  if (OnFree) OnFree(*record);
}

void THistory::DisposeStep(TStep& step) {
  // Each record is moved into Dispose. Its unique_ptr destroys it once OnFree has returned.
  for (auto it = step.rbegin(); it != step.rend(); ++it) Dispose(std::move(*it));
  step.clear();
}

void THistory::Changed() {
  if (OnChange) OnChange();
}

} // namespace gs
