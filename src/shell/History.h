// SPDX-License-Identifier: GPL-3.0-or-later
// THistory: the grouped undo and redo history of one document. Each step is a list of change
// records that the document defines (subclasses of THistoryRecord, which own whatever the
// change detached) and interprets in its handlers. The history owns the records: disposing of
// one is destroying it, so a detached object is freed exactly once, by the record that holds it.
// It also keeps the position at which the document was last saved.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace gs {

class THistoryRecord {
public:
  virtual ~THistoryRecord() = default;
};

class THistory {
public:
  using TRecordHandler = std::function<void(THistoryRecord&, bool& first)>;

  THistory() = default;
  // Ends an open group, then disposes of every record.
  ~THistory();
  THistory(const THistory&) = delete;
  THistory& operator=(const THistory&) = delete;

  // Opens a group; a group opened inside another merges into it (the outer EndGroup ends both).
  void BeginGroup();
  // While recording, the record joins the group; otherwise (outside a group, or while a group
  // is reverted) it is disposed of at once: such changes cannot be undone.
  void Add(std::unique_ptr<THistoryRecord> record);
  // Ends the group: an empty one is dropped; otherwise the steps that could be redone are
  // disposed of and the group becomes the last step. OnChange fires.
  void EndGroup();
  // Reverts the whole group's records, last first, through OnUndo, records nothing meanwhile,
  // and drops the group, however deeply it was opened. No OnChange.
  void CancelGroup();

  // Neither is offered while a group is open.
  bool CanUndo() const { return !m_recording && m_position > 0; }
  bool CanRedo() const { return !m_recording && m_position < StepCount(); }
  void Undo();
  void Redo();

  bool Recording() const { return m_recording; }
  // A record added now joins the group (and is not disposed of at once).
  bool Accepting() const { return m_recording && !m_reverting; }
  bool Busy() const { return m_busy; }
  int StepCount() const { return int(m_steps.size()); }
  int StepPosition() const { return m_position; }
  // How many records Undo or Redo would play now.
  int UndoSize() const { return CanUndo() ? int(m_steps[size_t(m_position - 1)].size()) : 0; }
  int RedoSize() const { return CanRedo() ? int(m_steps[size_t(m_position)].size()) : 0; }

  // The saved state: the document is modified whenever the position differs from it. A saved
  // step that is discarded can never be reached again; MarkUnsaved makes it unreachable at
  // once (a document restored with changes that no file holds).
  void MarkSaved() { m_savedPosition = m_position; }
  void MarkUnsaved() { m_savedPosition = kUnreachable; }
  bool AtSavedPosition() const { return m_savedPosition == m_position; }

  std::function<void()> OnChange;
  TRecordHandler OnUndo;
  TRecordHandler OnRedo;
  // Called just before a record is disposed of.
  std::function<void(THistoryRecord&)> OnFree;

private:
  using TStep = std::vector<std::unique_ptr<THistoryRecord>>;
  static constexpr int kUnreachable = -1;

  void Dispose(std::unique_ptr<THistoryRecord> record);
  void DisposeStep(TStep& step);
  void Changed();

  std::vector<TStep> m_steps;
  TStep m_group;
  int m_position = 0;
  int m_savedPosition = 0;
  int m_depth = 0;  // of nested BeginGroup calls
  bool m_recording = false;
  bool m_reverting = false;
  bool m_busy = false;
};

} // namespace gs
