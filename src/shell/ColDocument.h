// SPDX-License-Identifier: GPL-3.0-or-later
// TColDocument: a collection being edited. Every change of its lines and header goes through
// the undo history; the document is the one subscriber of its file's notifications and
// forwards each to the history and to the view.
#pragma once

#include "documents/ColFiles.h"
#include "shell/Docs.h"
#include "shell/HeaderRecord.h"

#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

namespace gs {

// What the collection's window hears beyond the common view calls.
class TColView : public TDocumentView {
public:
  virtual void LineInserted(TColLine& line) = 0;
  virtual void LineDeleting(TColLine& line) = 0;
  virtual void LineChanged(TColLine& line) = 0;
  virtual void ClearSelection() = 0;
};

using TLineList = std::vector<TColLine*>;

class TColDocument : public TDocument {
public:
  TColDocument();
  ~TColDocument() override;

  TFile& File() override { return m_file; }
  TColFile& Collection() { return m_file; }
  void SetColView(TColView* view);

  // "Add Line": a group stays open around an empty line until the edit of its text ends.
  TColLine* BeginAddLine();
  void FinishAddLine(TColLine& line, const QString& text);
  void CancelAddLine();
  bool AddingLine() const { return m_adding != nullptr; }
  TColLine* AddedLine() const { return m_adding; }
  // The view's edit ends first; a new line still open keeps the text it has.
  void FinishEditing() override;

  // Each runs in one history group with the view's update around it.
  void SetText(TColLine& line, const QString& text);
  void AddTexts(const QStringList& texts);
  void AddCopies(const std::vector<const TColLine*>& lines);
  // Lines made by the caller join the collection.
  void AddLines(std::vector<std::unique_ptr<TColLine>> lines);
  void DeleteLines(const TLineList& lines);
  void SetRating(const TLineList& lines, int rating);
  void IncreaseRating(const TLineList& lines);  // 5 becomes 0
  void SetGroup(const TLineList& lines, const QString& group);
  void SetChecked(const TLineList& lines, bool checked);
  void AssignLine(TColLine& line, const TColLine& copy);
  void SetHint(TColLine& line, const TLangStr& hint);
  void AssignHeader(const TColInfo& copy);
  void RemoveDuplicates();

  // Copy: the buffer holds copies of the lines; the text for the system clipboard.
  static QString CopyLines(const TLineList& lines);
  // Paste: a text copied elsewhere (the lines it holds), or else the buffer's lines; at the
  // end, in one group.
  void Paste(const QString& textFromElsewhere);
  // Move: the lines leave this collection and copies join the target, one group in each.
  void MoveTo(TColDocument& target, const TLineList& lines);
  void CopyTo(TColDocument& target, const TLineList& lines);
  // Adds the lines of a text file; raises EFileAccess when it cannot be read.
  void ImportFile(const QString& fileName);
  // Writes the texts as UTF-8 lines; false on failure, with the system's reason in reason.
  static bool ExportFile(const QString& fileName, const TLineList& lines, QString* reason = nullptr);

  // "&Checked" shows checked when at least half the lines (rounded half to even), and at
  // least one, are checked.
  static bool CheckedState(const TLineList& lines);
  // Every line has that rating.
  static bool RatingState(const TLineList& lines, int rating);

protected:
  void HistoryStepDone() override { FlushBatch(); }

private:
  class TRecord;

  void Wire();
  void LineInserted(TColLine& line);
  std::unique_ptr<TColLine>* LineDeleting(TColLine& line);
  void LineChanging(TColLine& line);
  void LineChanged(TColLine& line);
  void UndoRecord(THistoryRecord& record, bool& first);
  void RedoRecord(THistoryRecord& record, bool& first);
  void ClearSelectionOnce(bool& first);
  // Lines leave and re-enter the file in batches while a step is played, so that undoing or
  // redoing a change of a million lines is one pass over the list, not a pass per line.
  void BatchDelete(TColLine* line, std::unique_ptr<TColLine>* slot);
  void BatchInsert(int index, std::unique_ptr<TColLine> line);
  void FlushBatch();

  TColFile m_file;
  TColView* m_colView = nullptr;
  std::unique_ptr<TColLine> m_pendingLine;
  THeaderRecorder<TColInfo> m_header;
  // Where an undo or redo puts the lines it takes out of the file.
  std::unordered_map<const TColLine*, std::unique_ptr<TColLine>*> m_pendingSlots;
  std::vector<TColFile::TInsertion> m_pendingInserts;
  TColLine* m_adding = nullptr;
};

// Texts split into lines, tabs removed, empty lines dropped: what pasting a text adds.
QStringList PastedTexts(const QString& text);
// Texts of a text file's lines: tabs removed, lines blank after trimming dropped.
QStringList ImportedTexts(const QString& text);

} // namespace gs
