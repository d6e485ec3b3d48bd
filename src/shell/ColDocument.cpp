// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ColDocument.h"

#include "formats/Exceptions.h"
#include "platform/SaveFiles.h"
#include "platform/Text.h"
#include "platform/TextDecode.h"
#include "shell/Buffers.h"

#include <QFile>

namespace gs {

// One change of a line. The record owns the line whenever the line is not in the file, so
// exactly one owner exists at any time and disposing of records never frees it twice.
class TColDocument::TRecord : public THistoryRecord {
public:
  // Inserted and Deleted records move the line in and out of the file. Changed records keep copies
  // of the line before and after the change.
  enum TKind { Inserted = 0, Deleted = 1, Changed = 2 };
  TRecord(TKind kind, TColLine* line, int index) : kind(kind), line(line), index(index) {}

  TKind kind;
  TColLine* line;
  // The line's position in the file, used to reinsert it. Changed records store -1.
  int index;
  // Holds the line while an undo or redo has taken it out of the file. It is null while the line
  // is in the file.
  std::unique_ptr<TColLine> owned;
  std::unique_ptr<TColLine> before, after;
};

namespace {

// Gives a detached copy. LineChanging takes one as the before state, and LineChanged takes one as
// the after state.
std::unique_ptr<TColLine> CopyOf(const TColLine& line) {
  auto copy = std::make_unique<TColLine>(line.Changed());
  copy->Assign(line);
  return copy;
}

} // namespace

TColDocument::TColDocument() : TDocument(ftCollection) {
  Wire();
  // The history calls these for each record of a step. first is shared by the step's records, so
  // the selection is cleared at most once.
  History().OnUndo = [this](THistoryRecord& r, bool& first) { UndoRecord(r, first); };
  History().OnRedo = [this](THistoryRecord& r, bool& first) { RedoRecord(r, first); };
}

TColDocument::~TColDocument() {
  // Unhooked first, so deletions the file may report while it is destroyed no longer reach this
  // document.
  m_file.OnLineDelete = nullptr;
}

void TColDocument::Wire() {
  m_file.OnLineInsert = [this](TColFile&, TColLine& line) { LineInserted(line); };
  m_file.OnLineDelete = [this](TColFile&, TColLine& line) { return LineDeleting(line); };
  m_file.OnLineChanging = [this](TColFile&, TColLine& line) { LineChanging(line); };
  m_file.OnLineChange = [this](TColFile&, TColLine& line) { LineChanged(line); };
  m_file.Info().OnChanging = [this](TInfo&) { m_header.Changing(History(), m_file.Info()); };
  m_file.Info().OnChange = [this](TInfo&) {
    m_header.Changed(History(), m_file.Info());
    UpdateView();
  };
}

void TColDocument::SetColView(TColView* view) {
  m_colView = view;
  SetView(view);
}

// ---- Notifications of the file

void TColDocument::LineInserted(TColLine& line) {
  if (History().Accepting())
    History().Add(std::make_unique<TRecord>(TRecord::Inserted, &line, m_file.NotifiedIndex()));
  if (m_colView) m_colView->LineInserted(line);
}

std::unique_ptr<TColLine>* TColDocument::LineDeleting(TColLine& line) {
  // The view hears of the deletion first, and a line being added stops being tracked.
  if (m_colView) m_colView->LineDeleting(line);
  if (m_adding == &line) m_adding = nullptr;
  // A line deleted by a pending undo or redo batch goes back to its own record's slot, and no new
  // record is made.
  if (const auto it = m_pendingSlots.find(&line); it != m_pendingSlots.end()) {
    std::unique_ptr<TColLine>* slot = it->second;
    m_pendingSlots.erase(it);
    return slot;
  }
  // Returning a slot hands the line to the new record. Returning null lets the file free it.
  if (!History().Accepting()) return nullptr;  // not undoable: the file frees it
  auto record = std::make_unique<TRecord>(TRecord::Deleted, &line, m_file.NotifiedIndex());
  std::unique_ptr<TColLine>* slot = &record->owned;
  History().Add(std::move(record));
  return slot;
}

void TColDocument::LineChanging(TColLine& line) {
  // Undo and redo assign lines while the history is busy. Skipping those keeps a replayed change
  // from being recorded again.
  if (!History().Busy() && History().Accepting()) m_pendingLine = CopyOf(line);
}

void TColDocument::LineChanged(TColLine& line) {
  // The pending copy is consumed here, so one LineChanging makes at most one Changed record.
  if (m_pendingLine) {
    auto record = std::make_unique<TRecord>(TRecord::Changed, &line, -1);
    record->before = std::move(m_pendingLine);
    record->after = CopyOf(line);
    History().Add(std::move(record));
  }
  if (m_colView) m_colView->LineChanged(line);
}

// ---- History handlers

void TColDocument::ClearSelectionOnce(bool& first) {
  if (first) return;
  first = true;
  if (m_colView) m_colView->ClearSelection();
}

void TColDocument::UndoRecord(THistoryRecord& r, bool& first) {
  auto* record = dynamic_cast<TRecord*>(&r);
  // Header and Changed records act at once. The batch is flushed first, so earlier inserts and
  // deletes of the step land before them.
  if (!record || record->kind == TRecord::Changed) FlushBatch();
  if (!record) return (void)THeaderRecorder<TColInfo>::Play(r, m_file.Info(), true);
  switch (record->kind) {
  // Undoing an insertion removes the line from the file and puts it back into the record's owned
  // slot.
  case TRecord::Inserted: BatchDelete(record->line, &record->owned); break;
  case TRecord::Deleted:
    ClearSelectionOnce(first);
    // Undoing a deletion reinserts the line at its old index, and ownership passes back to the
    // file.
    BatchInsert(record->index, std::move(record->owned));
    break;
  case TRecord::Changed:
    ClearSelectionOnce(first);
    record->line->Assign(*record->before);
    break;
  }
}

void TColDocument::RedoRecord(THistoryRecord& r, bool& first) {
  auto* record = dynamic_cast<TRecord*>(&r);
  if (!record || record->kind == TRecord::Changed) FlushBatch();
  if (!record) return (void)THeaderRecorder<TColInfo>::Play(r, m_file.Info(), false);
  switch (record->kind) {
  case TRecord::Inserted:
    ClearSelectionOnce(first);
    BatchInsert(record->index, std::move(record->owned));
    break;
  case TRecord::Deleted: BatchDelete(record->line, &record->owned); break;
  case TRecord::Changed:
    ClearSelectionOnce(first);
    record->line->Assign(*record->after);
    break;
  }
}

// Only an undo or redo step batches (its records live on after it); a cancelled group's records
// are gone once it is reverted, so its changes are made at once.
void TColDocument::BatchDelete(TColLine* line, std::unique_ptr<TColLine>* slot) {
  // Deletes and inserts never share a batch. A pending insert flushes before a delete queues,
  // which keeps the step's order.
  if (!m_pendingInserts.empty()) FlushBatch();
  m_pendingSlots.emplace(line, slot);
  // Outside an undo or redo step, such as when a cancelled group is reverted, the change is made
  // at once.
  if (!History().Busy()) FlushBatch();
}

void TColDocument::BatchInsert(int index, std::unique_ptr<TColLine> line) {
  if (!m_pendingSlots.empty()) FlushBatch();
  m_pendingInserts.emplace_back(index, std::move(line));
  if (!History().Busy()) FlushBatch();
}

void TColDocument::FlushBatch() {
  if (!m_pendingSlots.empty()) {
    // A single line is deleted directly. Several lines are removed in one pass over the file.
    if (m_pendingSlots.size() == 1) {
      m_file.Delete(const_cast<TColLine*>(m_pendingSlots.begin()->first));
    } else {
      // Each line goes to its record's slot as the pass meets it.
      m_file.DeleteWhere([this](const TColLine& line) { return m_pendingSlots.count(&line) != 0; });
    }
    m_pendingSlots.clear();  // lines no longer in the file have nothing to hand over
  }
  if (!m_pendingInserts.empty()) {
    // The pending list is emptied before inserting, so it is empty while the file's insert
    // notifications run.
    std::vector<TColFile::TInsertion> inserts = std::move(m_pendingInserts);
    m_pendingInserts.clear();
    if (inserts.size() == 1) m_file.Insert(inserts.front().first, std::move(inserts.front().second));
    else m_file.InsertMany(std::move(inserts));
  }
}

// ---- Commands

TColLine* TColDocument::BeginAddLine() {
  if (m_colView) m_colView->ClearSelection();
  // The group stays open until FinishAddLine or CancelAddLine. Until then, the new empty line and
  // its text form one undo step.
  History().BeginGroup();
  m_adding = m_file.Add(std::make_unique<TColLine>());
  return m_adding;
}

void TColDocument::FinishAddLine(TColLine& line, const QString& text) {
  // Ignores any line except the one being added, so a repeated or late call does nothing.
  if (m_adding != &line) return;
  m_adding = nullptr;
  line.SetText(text);
  History().EndGroup();
}

void TColDocument::FinishEditing() {
  TDocument::FinishEditing();
  // Ending an edit while a line is being added commits the line with its current text.
  if (m_adding) FinishAddLine(*m_adding, m_adding->Text());
}

void TColDocument::CancelAddLine() {
  if (!m_adding) return;
  m_adding = nullptr;
  // Cancelling reverts the group, which removes the empty line again.
  History().CancelGroup();
}

void TColDocument::SetText(TColLine& line, const QString& text) {
  // TEditGroup makes each of these commands a single undo step.
  TEditGroup group(*this);
  line.SetText(text);
}

void TColDocument::AddTexts(const QStringList& texts) {
  TEditGroup group(*this);
  for (const QString& text : texts) {
    auto line = std::make_unique<TColLine>();
    line->SetText(text);
    m_file.Add(std::move(line));
  }
}

void TColDocument::AddCopies(const std::vector<const TColLine*>& lines) {
  std::vector<std::unique_ptr<TColLine>> copies;
  copies.reserve(lines.size());
  for (const TColLine* line : lines) copies.push_back(CopyOf(*line));
  AddLines(std::move(copies));
}

void TColDocument::AddLines(std::vector<std::unique_ptr<TColLine>> lines) {
  // Lines from outside (results sent, copies from another collection) never join the group of
  // a line being added: that edit ends first, as Enter would, and each is a step of its own.
  if (m_adding) FinishEditing();
  TEditGroup group(*this);
  if (m_colView) m_colView->ClearSelection();
  for (auto& line : lines) m_file.Add(std::move(line));
}

void TColDocument::DeleteLines(const TLineList& lines) {
  // An empty selection returns before a group is opened, so it makes no step.
  if (lines.empty()) return;
  TEditGroup group(*this);
  m_file.DeleteLines(lines);
}

void TColDocument::SetRating(const TLineList& lines, int rating) {
  TEditGroup group(*this);
  for (TColLine* line : lines) line->SetRating(quint8(rating));
}

void TColDocument::IncreaseRating(const TLineList& lines) {
  TEditGroup group(*this);
  // Ratings cycle 0 to 5: 3 becomes 4, and 5 wraps to 0.
  for (TColLine* line : lines) line->SetRating(line->Rating() >= 5 ? 0 : quint8(line->Rating() + 1));
}

void TColDocument::SetGroup(const TLineList& lines, const QString& name) {
  TEditGroup group(*this);
  for (TColLine* line : lines) line->SetGroup(name);
}

void TColDocument::SetChecked(const TLineList& lines, bool checked) {
  TEditGroup group(*this);
  for (TColLine* line : lines) line->SetChecked(checked);
}

void TColDocument::AssignLine(TColLine& line, const TColLine& copy) {
  TEditGroup group(*this);
  line.Assign(copy);
}

void TColDocument::SetHint(TColLine& line, const TLangStr& hint) {
  TEditGroup group(*this);
  line.SetHint(hint);
}

void TColDocument::AssignHeader(const TColInfo& copy) {
  // An unchanged header makes no step (and does not mark the document modified).
  if (m_file.Info().SameAs(copy)) return;
  TEditGroup group(*this);
  m_file.Info().Assign(copy);
}

void TColDocument::RemoveDuplicates() {
  TEditGroup group(*this);
  m_file.RemoveDuplicates();
}

QString TColDocument::CopyLines(const TLineList& lines) {
  // The buffer is replaced, not added to. The returned text has one line per item, each ending in
  // a newline.
  ColBuffer().Clear();
  QString text;
  for (const TColLine* line : lines) {
    ColBuffer().AddCopy(*line);
    text += line->Text();
    text += u'\n';
  }
  return text;
}

void TColDocument::Paste(const QString& textFromElsewhere) {
  const TColBuffer& buffer = ColBuffer();
  // Text from elsewhere wins over the buffer. With both empty, AddTexts is called with no lines.
  if (!textFromElsewhere.isEmpty() || buffer.IsEmpty()) {
    if (m_colView) m_colView->ClearSelection();
    return AddTexts(PastedTexts(textFromElsewhere));
  }
  std::vector<const TColLine*> lines;
  lines.reserve(size_t(buffer.Count()));
  for (qsizetype i = 0; i < buffer.Count(); ++i) lines.push_back(&buffer.Item(i));
  // AddCopies copies the buffer's items again, so the buffer stays whole for later pastes.
  AddCopies(lines);
}

void TColDocument::CopyTo(TColDocument& target, const TLineList& lines) {
  target.AddCopies({lines.begin(), lines.end()});
}

void TColDocument::MoveTo(TColDocument& target, const TLineList& lines) {
  // Moving into the same document, or moving nothing, does nothing. The copies are added before
  // the originals are deleted.
  if (&target == this || lines.empty()) return;
  CopyTo(target, lines);
  DeleteLines(lines);
}

void TColDocument::ImportFile(const QString& fileName) {
  QFile file(fileName);
  // A failure to open the file, or a read error after readAll, raises EFileAccess for the file.
  if (!file.open(QIODevice::ReadOnly)) throw EFileAccess(fileName, false);
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw EFileAccess(fileName, false);
  // The bytes are decoded by their byte-order mark, or otherwise as UTF-8 or the ANSI code page.
  AddTexts(ImportedTexts(DecodeText(bytes).text));
}

bool TColDocument::ExportFile(const QString& fileName, const TLineList& lines, QString* reason) {
  QString text;
  for (const TColLine* line : lines) {
    text += line->Text();
    text += u'\n';
  }
  // Written as UTF-8 with no byte-order mark, with a newline after every line.
  return SaveBytes(fileName, text.toUtf8(), reason);
}

bool TColDocument::CheckedState(const TLineList& lines) {
  qsizetype checked = 0;
  for (const TColLine* line : lines) checked += line->Checked() ? 1 : 0;
  // The decision is left to AtLeastHalf, which gets the checked count and the number of lines.
  return AtLeastHalf(checked, qsizetype(lines.size()));
}

bool TColDocument::RatingState(const TLineList& lines, int rating) {
  // No lines give false. Otherwise the result is true only when every line has exactly this
  // rating.
  if (lines.empty()) return false;
  for (const TColLine* line : lines)
    if (line->Rating() != rating) return false;
  return true;
}

QStringList PastedTexts(const QString& text) {
  QStringList texts;
  for (QString line : SplitLines(text)) {
    // Tabs are removed and empty lines dropped. A line of spaces is kept.
    line.remove(u'\t');
    if (!line.isEmpty()) texts.push_back(line);
  }
  return texts;
}

QStringList ImportedTexts(const QString& text) {
  QStringList texts;
  for (QString line : SplitLines(text)) {
    line.remove(u'\t');
    // A line whose characters are all U+0020 or below is blank and is dropped. This includes empty
    // lines, since all_of is true on an empty range.
    const bool blank = std::all_of(line.begin(), line.end(), [](QChar c) { return c <= u' '; });
    if (!blank) texts.push_back(line);
  }
  return texts;
}

} // namespace gs
