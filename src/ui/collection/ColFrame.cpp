// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/collection/ColFrame.h"

#include "formats/Exceptions.h"
#include "formats/FileFilter.h"
#include "formats/FileMessages.h"
#include "formats/IniFilesEx.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "shell/Buffers.h"
#include "shell/Recent.h"
#include "shell/Settings.h"
#include "ui/base/Commands.h"
#include "ui/collection/ColDialogs.h"
#include "ui/collection/ColModel.h"
#include "ui/controls/Clipboard.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/HintMark.h"
#include "ui/controls/LangForm.h"
#include "ui/controls/TreeColumns.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <climits>
#include <unordered_set>

namespace gs {
namespace {

// Index r is the command for rating r. BindCommands binds entries 0 to 5 by position and
// AddLineMenus lists them in this order, so the six names must stay in rating order.
const char* const kRatings[] = {"RatingNone", "Rating1", "Rating2", "Rating3", "Rating4", "Rating5"};

// Paints the rating as overlapping stars and the checked mark as an image.
class TColDelegate : public THintMarkDelegate {
public:
  TColDelegate(TColModel& model, QObject* parent) : THintMarkDelegate(parent), m_model(model) {}

  // The base delegate paints the cell first. In graphics mode the model gives empty text for the
  // rating and checked columns, so only the icons drawn here show there.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    THintMarkDelegate::paint(painter, option, index);
    if (index.column() == TColModel::colLine) return;
    if (!m_model.ShowGraphics) return;
    const QRect r = option.rect;
    if (index.column() == TColModel::colRating) {
      const int rating = index.data(Qt::UserRole).toInt();
      // Stars are 16 pixels wide and start 8 apart, so each covers half of the one before. Rating
      // 3 draws at left+2, left+10 and left+18, ending at left+34. In a 20-pixel row the top
      // offset is (20-16)/2 = 2.
      for (int i = 0; i < rating; ++i)
        m_star.paint(painter, QRect(r.left() + 2 + 8 * i, r.top() + (r.height() - 16) / 2, 16, 16));
    } else if (index.column() == TColModel::colChecked) {
      const QIcon& icon = index.data(Qt::UserRole).toBool() ? m_checked : m_unchecked;
      icon.paint(painter, QRect(r.left() + (r.width() - 16) / 2, r.top() + (r.height() - 16) / 2, 16, 16));
    }
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // At least 20 pixels, so the 16-pixel icons fit with the 2-pixel margins used in paint.
    size.setHeight(std::max(size.height(), 20));
    return size;
  }

private:
  // ShowGraphics is read at paint time, so a change shows on the next repaint, which UpdateView
  // requests.
  TColModel& m_model;
  QIcon m_star{QStringLiteral(":/images/star.svg")};
  QIcon m_checked{QStringLiteral(":/images/checked.svg")};
  QIcon m_unchecked{QStringLiteral(":/images/unchecked.svg")};
};

// One entry per model column, in column order, kept under the name Collection by RestoreColumns
// and SaveColumns.
const TColumnLayoutDef kColumnLayout = {
    QStringLiteral("Collection"), {{150, true}, {90, true}, {75, true}, {60, true}, {60, false}, {120, false}}};

// The rating submenu; the group and transfer submenus fill themselves from the frame that has
// the commands.
void AddLineMenus(TCommands& c, QMenu* menu, const std::function<QMenu*(const char*, quint16, const char16_t*)>& filled) {
  // The rating submenu holds the shared command actions. The other three come from filled: the
  // main menu makes them with AddFilledMenu, and the popup makes submenus that fill themselves
  // when they open.
  auto* rating = menu->addMenu(QStringLiteral("&Rating"));
  SetLangId(rating, 3106);
  for (const char* name : kRatings) rating->addAction(c[name]);
  filled("GroupMenu", 3114, u"&Group");
  menu->addSeparator();
  filled("MoveToMenu", 3118, u"&Move To");
  filled("CopyToMenu", 3119, u"C&opy To");
}

} // namespace

TColDoc::TColDoc(TColDocument& document, const TUiContext& context, QWidget* parent)
    : TDocFrame(document, context, csCollection, parent), m_document(document) {
  m_model = new TColModel(document.Collection(), this);
  // While a line is being added, typed text finishes that addition. Otherwise it becomes a SetText
  // on the existing line.
  m_model->OnEditText = [this](TColLine& line, const QString& text) {
    if (m_document.AddingLine()) m_document.FinishAddLine(line, text);
    else m_document.SetText(line, text);
  };
  auto* list = new TDocTree(this);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->header()->setStretchLastSection(false);
  list->setAllColumnsShowFocus(true);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Only the edit key starts in-place editing. A double click opens the line dialog through the
  // doubleClicked connection below.
  list->setEditTriggers(QAbstractItemView::EditKeyPressed);
  list->setItemDelegate(new TColDelegate(*m_model, list));
  list->setModel(m_model);
  list->setSortingEnabled(true);
  list->sortByColumn(TColModel::colLine, Qt::AscendingOrder);
  // Before the frame's own connection, which updates the commands from the selection.
  connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { m_selectionValid = false; });
  SetTree(list);
  // Returns the first and last rows visible in the viewport, so the model limits its dataChanged
  // after a row move. With no row under the bottom edge, last is INT_MAX. For example, if rows 100
  // to 140 are shown and a line moves from 20 to 500, only rows 100 to 140 are told.
  m_model->ShownRows = [list] {
    const QRect area = list->viewport()->rect();
    const QModelIndex first = list->indexAt(area.topLeft());
    const QModelIndex last = list->indexAt(area.bottomLeft());
    return std::pair{first.isValid() ? first.row() : 0, last.isValid() ? last.row() : INT_MAX};
  };
  connect(list->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) { EditorClosed(hint); });
  connect(list, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    // In graphics mode a single click on the checked column already runs DocumentUsed, so a double
    // click there does not also open the dialog.
    if (index.column() == TColModel::colChecked && m_model->ShowGraphics) return;
    EditLineWindow();
  });
  connect(list, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() == TColModel::colChecked && m_model->ShowGraphics) Run("DocumentUsed");
  });
  connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowPopup(m_popup, at); });
  list->header()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list->header(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowColumnMenu(*Tree().header(), at); });
  // Commands are bound before the popup and toolbar are built from them. Columns are restored
  // after setModel has given the header its sections.
  BindCommands();
  BindEditCommands();
  BuildPopup();
  BuildToolbar();
  RestoreColumns();
  // m_selection holds line pointers taken by row, so any change to the rows or their order makes
  // it stale until SelectedLines reads it again.
  connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_selectionValid = false; });
  connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { m_selectionValid = false; });
  connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { m_selectionValid = false; });
  connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { m_selectionValid = false; });
  connect(m_model, &QAbstractItemModel::rowsMoved, this, [this] { m_selectionValid = false; });
  // The model's cheap single-row move leaves selection ranges wrong. The frame saves them before
  // the move and rebuilds them after it.
  connect(m_model, &TColModel::RowMoving, this, [this] { KeepSelectedRows(); });
  connect(m_model, &TColModel::RowMoved, this, [this](int from, int to) { MoveSelectedRows(from, to); });
  // The document calls this frame as its view until the destructor unregisters it.
  document.SetColView(this);
}

TColDoc::~TColDoc() {
  m_document.SetColView(nullptr);
}

void TColDoc::BindCommands() {
  TCommandContext& c = Context();
  const auto selected = [this] { return !SelectedLines().empty(); };
  const auto idle = [this] { return !Tree().Editing(); };
  c.Bind("DocumentAddLine", [this] { AddLine(); }, idle);
  c.Bind("DocumentRemoveDuplicates", [this] { m_document.RemoveDuplicates(); },
         [this] { return m_document.Collection().Count() > 0; });
  c.Bind("DocumentImport", [this] { Import(); });
  c.Bind("DocumentExport", [this] { Export(); }, selected);
  c.Bind("DocumentUsed", [this] {
    const TLineList lines = SelectedLines();
    // Toggles the selection as a whole: if CheckedState reports it checked, every selected line is
    // unchecked, otherwise every one is checked. The last lambda gives the action its check mark.
    m_document.SetChecked(lines, !TColDocument::CheckedState(lines));
  }, selected, [this] { return TColDocument::CheckedState(SelectedLines()); });
  // One command per rating, 0 to 5, each checked when RatingState reports the selection at that
  // rating.
  for (int r = 0; r <= 5; ++r)
    c.Bind(kRatings[r], [this, r] { m_document.SetRating(SelectedLines(), r); }, selected,
           [this, r] { return TColDocument::RatingState(SelectedLines(), r); });
  c.Bind("RatingIncrease", [this] { m_document.IncreaseRating(SelectedLines()); }, selected);
  c.Bind("GroupNew", [this] { NewGroup(); }, selected);
  // Enabled only if at least one selected line has a group.
  c.Bind("GroupNone", [this] { m_document.SetGroup(SelectedLines(), QString()); }, [this] {
    for (const TColLine* line : SelectedLines())
      if (!line->Group().isEmpty()) return true;
    return false;
  });
  const auto transfer = [this](bool move) {
    return [this, move] {
      if (!Ui().documents) return;
      // The lines are taken before the new collection becomes active.
      const TLineList lines = SelectedLines();
      // New may return no document, and then nothing is moved or copied. The cast relies on a
      // document made with ftCollection being a TColDocument.
      if (auto* target = static_cast<TColDocument*>(Ui().documents->New(ftCollection, false))) {
        if (move) m_document.MoveTo(*target, lines);
        else m_document.CopyTo(*target, lines);
      }
    };
  };
  c.Bind("MoveToNewCollection", transfer(true), selected);
  c.Bind("CopyToNewCollection", transfer(false), selected);
  c.Bind("DocumentHint", [this] {
    // The setter writes the edited hint back to the line that was focused when the command ran.
    if (TColLine* line = FocusedLine()) EditHint(line->Hint(), [this, line](const TLangStr& hint) { m_document.SetHint(*line, hint); });
  }, [this] { return FocusedLine() != nullptr; });
  c.Bind("DocumentProperties", [this] { EditProperties(); });
  c.BindMenu("GroupMenu", [this](QMenu* menu) { FillGroupMenu(menu); });
  c.BindMenu("MoveToMenu", [this](QMenu* menu) { FillTransferMenu(menu, true); });
  c.BindMenu("CopyToMenu", [this](QMenu* menu) { FillTransferMenu(menu, false); });
}

void TColDoc::BindEditCommands() {
  TCommandContext& c = Context();
  const auto idle = [this] { return !Tree().Editing(); };
  // Every edit command is off while an in-place editor is open.
  const auto selected = [this] { return !Tree().Editing() && !SelectedLines().empty(); };
  const auto focused = [this] { return !Tree().Editing() && FocusedLine() != nullptr; };
  c.Bind("EditEdit", [this] {
    // Edits the line text of the current row, whichever column holds the focus.
    if (FocusedLine()) Tree().edit(Tree().currentIndex().siblingAtColumn(TColModel::colLine));
  }, focused);
  c.Bind("EditEditWindow", [this] { EditLineWindow(); }, focused);
  c.Bind("EditCopy", [this] { SetClipboardText(TColDocument::CopyLines(SelectedLines())); }, selected);
  c.Bind("EditCut", [this] {
    // The lines are taken once, so the clipboard text and the deleted lines are the same set.
    const TLineList lines = SelectedLines();
    SetClipboardText(TColDocument::CopyLines(lines));
    m_document.DeleteLines(lines);
  }, selected);
  c.Bind("EditPaste", [this] { m_document.Paste(ClipboardTextFromElsewhere()); },
         [idle] { return idle() && (!ColBuffer().IsEmpty() || !QApplication::clipboard()->text().isEmpty()); });
  c.Bind("EditDelete", [this] { m_document.DeleteLines(SelectedLines()); }, selected);
  c.Bind("EditSelectAll", [this] { Tree().selectAll(); }, [this] { return m_model->rowCount() > 0; });
}

void TColDoc::BuildDocumentMenu(TCommands& c, QMenu* menu) {
  c.AddItems(menu, {"DocumentAddLine", "-", "DocumentUsed"});
  AddLineMenus(c, menu, [&](const char* name, quint16 id, const char16_t* caption) {
    return c.AddFilledMenu(menu, name, id, caption);
  });
  c.AddItems(menu, {"-", "DocumentRemoveDuplicates", "DocumentImport", "DocumentExport", "-", "DocumentHint",
                    "DocumentProperties"});
}

void TColDoc::BuildPopup() {
  TCommands& c = Registry();
  m_popup = new QMenu(this);
  c.AddItems(m_popup, {"DocumentAddLine", "-", "EditCut", "EditCopy", "EditPaste", "EditDelete", "-", "DocumentUsed"});
  AddLineMenus(c, m_popup, [this](const char* name, quint16 id, const char16_t* caption) {
    // A popup submenu stays empty until it opens. Then the filler bound under the same name in
    // BindCommands fills it, so popup and main menu share FillGroupMenu and FillTransferMenu.
    QMenu* sub = m_popup->addMenu(QString::fromUtf16(caption));
    SetLangId(sub, id);
    const QByteArray key(name);
    connect(sub, &QMenu::aboutToShow, this, [this, sub, key] {
      if (const TCommandContext::TFiller* fill = Context().FindMenu(key)) (*fill)(sub);
    });
    return sub;
  });
  c.AddItems(m_popup, {"-", "DocumentHint"});
}

void TColDoc::BuildToolbar() {
  for (const char* name : {"DocumentAddLine", "-", "DocumentUsed", "RatingIncrease", "-", "DocumentImport", "DocumentExport", "-",
                           "DocumentProperties"})
    if (name[0] == '-') ToolBar().addSeparator();
    else ToolBar().addAction(Registry()[name]);
}

void TColDoc::FillGroupMenu(QMenu* menu) {
  menu->clear();
  menu->addAction(Registry()["GroupNew"]);
  menu->addAction(Registry()["GroupNone"]);
  menu->addSeparator();
  // Groups are rebuilt first so names set since the last rebuild appear.
  m_document.Collection().RebuildGroups();
  const TGroupTable& groups = m_document.Collection().Groups();
  bool any = false;
  for (int i = 0; i < groups.Count(); ++i) {
    if (groups[i].isEmpty()) continue;
    any = true;
    const QString name = groups[i];
    // The name is captured by value. The selection is read when the item is triggered.
    QAction* item = menu->addAction(name, this, [this, name] { m_document.SetGroup(SelectedLines(), name); });
    item->setEnabled(!SelectedLines().empty());
  }
  // With no named groups, a disabled placeholder keeps the submenu from being empty.
  if (!any) menu->addAction(LangCaption(3117, u"No Groups in Collection"))->setEnabled(false);
}

void TColDoc::FillTransferMenu(QMenu* menu, bool move) {
  menu->clear();
  menu->addAction(Registry()[move ? "MoveToNewCollection" : "CopyToNewCollection"]);
  menu->addSeparator();
  bool any = false;
  TDocuments* documents = Ui().documents;
  for (int i = 0; documents && i < documents->Count(); ++i) {
    TDocument& d = documents->Item(i);
    // The kind check is what the static cast below relies on.
    if (&d == &m_document || d.Kind() != ftCollection) continue;
    any = true;
    auto* target = static_cast<TColDocument*>(&d);
    QAction* item = menu->addAction(d.DisplayName(), this, [this, target, move] {
      if (move) m_document.MoveTo(*target, SelectedLines());
      else m_document.CopyTo(*target, SelectedLines());
    });
    item->setEnabled(!SelectedLines().empty());
  }
  if (!any) menu->addAction(LangCaption(3122, u"No Other Collections"))->setEnabled(false);
}

TLineList TColDoc::SelectedLines() const {
  // Returns the cached list until a selection or row change clears m_selectionValid.
  if (m_selectionValid) return m_selection;
  // From the selection's ranges, not row by row: a million selected rows are a few ranges.
  std::vector<std::pair<int, int>> ranges;
  // Ranges can overlap, so they are sorted by top, and next marks the first row not yet taken. For
  // example, ranges 5 to 9 and 7 to 12 give rows 5 to 9, then 10 to 12, each once and in display
  // order. Rows past rowCount are skipped.
  for (const QItemSelectionRange& range : Tree().selectionModel()->selection())
    if (range.isValid()) ranges.emplace_back(range.top(), range.bottom());
  std::sort(ranges.begin(), ranges.end());
  m_selection.clear();
  int next = 0;
  for (const auto& [top, bottom] : ranges) {
    for (int row = std::max(top, next); row <= bottom && row < m_model->rowCount(); ++row) m_selection.push_back(m_model->LineAt(row));
    next = std::max(next, bottom + 1);
  }
  m_selectionValid = true;
  return m_selection;
}

TColLine* TColDoc::FocusedLine() const {
  const QModelIndex current = Tree().currentIndex();
  // A current index beyond the last row gives no line.
  return current.isValid() && current.row() < m_model->rowCount() ? m_model->LineAt(current.row()) : nullptr;
}

// ---- The document's view

void TColDoc::BeginViewUpdate() {
  // EndViewUpdate ends these in reverse order, so the model applies its batched row changes before
  // the selection update ends.
  BeginSelectionUpdate();
  m_model->BeginUpdate();
}

void TColDoc::EndViewUpdate() {
  m_model->EndUpdate();
  EndSelectionUpdate();
}

// The selection as row ranges before a row moves: its persistent corners move with their rows,
// which is not what a range of rows does.
void TColDoc::KeepSelectedRows() {
  m_keptRanges.clear();
  for (const QItemSelectionRange& range : Tree().selectionModel()->selection())
    if (range.isValid()) m_keptRanges.emplace_back(range.top(), range.bottom());
}

// Each kept range is split into the rows before from, from itself and the rows after, and each
// piece is mapped by MovedRow. For example, a move from 3 to 7 with rows 2 to 5 selected gives row
// 2, row 7, and rows 4 to 5 shifted to 3 to 4.
void TColDoc::MoveSelectedRows(int from, int to) {
  QItemSelection selection;
  const int last = TColModel::colCount - 1;
  const auto add = [&](int top, int bottom) {
    if (top > bottom) return;
    const int a = MovedRow(top, from, to), b = MovedRow(bottom, from, to);
    selection.select(m_model->index(std::min(a, b), 0), m_model->index(std::max(a, b), last));
  };
  // Each range in the pieces before, at and after the moved row: each piece stays whole.
  for (const auto& [top, bottom] : m_keptRanges) {
    add(top, std::min(bottom, from - 1));
    if (top <= from && from <= bottom) add(from, from);
    add(std::max(top, from + 1), bottom);
  }
  m_keptRanges.clear();
  // Replaces the whole selection with the rebuilt ranges.
  Tree().selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  m_selectionValid = false;
}

QModelIndex TColDoc::IndexOfObject(const void* object) const {
  const int row = m_model->RowOf(static_cast<const TColLine*>(object));
  return row < 0 ? QModelIndex() : m_model->index(row, 0);
}

void TColDoc::SelectObjects(const std::vector<const void*>& objects) {
  // For zero or one object the base class does the work.
  if (objects.size() <= 1) return TDocFrame::SelectObjects(objects);
  // Many lines: their rows in one pass over the list.
  const std::unordered_set<const void*> wanted(objects.begin(), objects.end());
  std::vector<const void*> ordered;
  ordered.reserve(objects.size());
  for (int r = 0; r < m_model->rowCount(); ++r)
    if (wanted.count(m_model->LineAt(r))) ordered.push_back(m_model->LineAt(r));
  QItemSelection selection;
  for (size_t i = 0; i < ordered.size();) {
    const int top = m_model->RowOf(static_cast<const TColLine*>(ordered[i]));
    size_t j = i;
    while (j + 1 < ordered.size() && m_model->LineAt(top + int(j - i) + 1) == ordered[j + 1]) ++j;
    selection.select(m_model->index(top, 0), m_model->index(top + int(j - i), TColModel::colCount - 1));
    i = j + 1;
  }
  Tree().selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (!ordered.empty()) {
    // Focus goes to the last object in the given list, not the last in display order.
    const QModelIndex focus = IndexOfObject(objects.back());
    Tree().selectionModel()->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
    Tree().scrollTo(focus);
  }
}

void TColDoc::UpdateView() {
  if (!Ui().settings) return;
  const TSettings& s = *Ui().settings;
  ToolBar().setVisible(s.colShowToolbar);
  m_model->ShowGraphics = s.colShowGraphics;
  Tree().setStyleSheet(ItemStyleSheet(s.colShowGrid));
  Tree().viewport()->update();
}

void TColDoc::LineInserted(TColLine& line) {
  // The model learns of an insertion before the frame notes it. For a deletion the order is
  // reversed: the frame notes it first.
  m_model->LineInserted(line);
  NoteInserted(&line);
}

void TColDoc::LineDeleting(TColLine& line) {
  NoteGone(&line);
  m_model->LineDeleting(line);
}

void TColDoc::LineChanged(TColLine& line) {
  m_model->LineChanged(line);
  // An undo or redo selects the lines it changes back, as it does the lines it brings back.
  if (m_document.History().Busy()) NoteInserted(&line);
}

// ---- Commands

void TColDoc::AddLine() {
  TColLine* line = m_document.BeginAddLine();
  const int row = m_model->RowOf(line);
  // Without a row for the new line, nothing is opened for editing.
  if (row < 0) return;
  const QModelIndex index = m_model->index(row, TColModel::colLine);
  Tree().setCurrentIndex(index);
  Tree().edit(index);
}

void TColDoc::EditorClosed(QAbstractItemDelegate::EndEditHint hint) {
  if (!m_document.AddingLine()) return;
  // Escape on a new line takes the line back out, and the history is as before.
  if (hint == QAbstractItemDelegate::RevertModelCache) return m_document.CancelAddLine();
  // The editor closed without a change: the empty line stays, as typed.
  if (TColLine* line = m_document.AddedLine()) m_document.FinishAddLine(*line, line->Text());
}

void TColDoc::EditLineWindow() {
  TColLine* line = FocusedLine();
  if (!line) return;
  // Groups are rebuilt so the dialog lists the groups the lines hold now.
  m_document.Collection().RebuildGroups();
  TLineDialog dialog(this, *line, m_document.Collection().Groups());
  // On accept, the document takes the dialog's copy. Cancel leaves the line as it was.
  if (dialog.exec() == QDialog::Accepted) m_document.AssignLine(*line, dialog.Result());
}

void TColDoc::EditProperties() {
  TColDialog dialog(this, m_document.DisplayName(), m_document.Collection().Info(), Ui().recent,
                    Ui().settings ? Ui().settings->iconDir : QString());
  if (dialog.exec() == QDialog::Accepted) m_document.AssignHeader(dialog.Result());
}

void TColDoc::NewGroup() {
  const QString list = QStringLiteral("Group");
  TGroupDialog dialog(this, Ui().recent ? Ui().recent->Values(list) : QStringList());
  // A cancel or a name that is empty after trimming changes nothing. Otherwise the name joins the
  // recent list Group before it is applied.
  if (dialog.exec() != QDialog::Accepted || dialog.Name().isEmpty()) return;
  if (Ui().recent) Ui().recent->Add(list, dialog.Name());
  m_document.SetGroup(SelectedLines(), dialog.Name());
}

void TColDoc::Import() {
  // Points at the stored import folder, which each file read updates. It is null without settings.
  QString* folder = Ui().settings ? &Ui().settings->importDir : nullptr;
  const QStringList files = FileDialogs().OpenFiles(this, LangCaption(3140, u"Import"), folder ? *folder : QString(),
                                                    NameFilters(BuildFileFilter({ftText}, false, true)), true);
  if (files.isEmpty()) return;
  // All files in one step, so that one undo takes the whole import back.
  const TEditGroup group(m_document);
  for (const QString& file : files) {
    if (folder) *folder = QFileInfo(file).absolutePath();
    try {
      m_document.ImportFile(file);
    } catch (const std::exception&) {
      ShowLangMessage(msgFileReadLocked, {ExtractFileName(file)});
    }
  }
}

void TColDoc::Export() {
  QString* folder = Ui().settings ? &Ui().settings->exportDir : nullptr;
  const QString start = SaveDialogStart(folder ? *folder : QString(), m_document.DisplayName(), QStringLiteral(".txt"));
  const QString file = FileDialogs().SaveFile(this, LangCaption(3141, u"Export"), start,
                                              NameFilters(BuildFileFilter({ftText}, false, true)), QStringLiteral("txt"));
  if (file.isEmpty()) return;
  if (folder) *folder = QFileInfo(file).absolutePath();
  QString reason;
  // Only the selected lines are written. A failure reports the file and the reason.
  if (!TColDocument::ExportFile(file, SelectedLines(), &reason)) ShowWriteFailure(file, reason);
}

void TColDoc::Translate() {
  TranslateForm(this);
  // The model re-sends all headers and cells so translated texts appear.
  m_model->Retranslate();
}

void TColDoc::RestoreColumns() {
  if (Ui().ini) ReadColumnLayout(*Ui().ini, kColumnLayout, *Tree().header());
  else ApplyDefaultLayout(kColumnLayout, *Tree().header());
}

void TColDoc::SaveColumns() const {
  if (Ui().ini) WriteColumnLayout(*Ui().ini, kColumnLayout, *Tree().header());
}

} // namespace gs
