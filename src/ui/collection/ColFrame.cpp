#include "ui/collection/ColFrame.h"

#include "formats/Exceptions.h"
#include "formats/IniFilesEx.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "shell/Buffers.h"
#include "shell/Recent.h"
#include "shell/Settings.h"
#include "ui/collection/ColDialogs.h"
#include "ui/collection/ColModel.h"
#include "ui/controls/HintMark.h"
#include "ui/main/CommandTable.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/LangForm.h"
#include "ui/controls/TreeColumns.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace gs {
namespace {

// Ids 3000 to 3199: the document menu and the collection editor.
const TCommandDef kColCommands[] = {
    {"DocumentAddLine", 3101, u"&Add Line", u"Add a new line to the collection", "Ins", "list-add", false},
    {"DocumentRemoveDuplicates", 3102, u"Remove &Duplicates", u"Remove the lines that repeat an earlier line", "", "", false},
    {"DocumentImport", 3103, u"&Import...", u"Add the lines of text files", "Ctrl+I", "document-import", false},
    {"DocumentExport", 3104, u"&Export...", u"Write the selected lines to a text file", "Ctrl+E", "document-export", false},
    {"DocumentUsed", 3105, u"&Checked", u"Check or uncheck the selected lines", "Ctrl+U", ":/images/checked.svg", true},
    {"RatingNone", 3107, u"&None", u"Remove the rating of the selected lines", "Ctrl+0", "", true},
    {"Rating1", 3108, u"&1", u"Rate the selected lines with one star", "Ctrl+1", "", true},
    {"Rating2", 3109, u"&2", u"Rate the selected lines with two stars", "Ctrl+2", "", true},
    {"Rating3", 3110, u"&3", u"Rate the selected lines with three stars", "Ctrl+3", "", true},
    {"Rating4", 3111, u"&4", u"Rate the selected lines with four stars", "Ctrl+4", "", true},
    {"Rating5", 3112, u"&5", u"Rate the selected lines with five stars", "Ctrl+5", "", true},
    {"RatingIncrease", 3113, u"&Increase Rating", u"Give the selected lines one star more", "", ":/images/star.svg", false},
    {"GroupNew", 3115, u"&New...", u"Put the selected lines into a new group", "", "", false},
    {"GroupNone", 3116, u"N&o Group", u"Take the selected lines out of their group", "", "", false},
    {"MoveToNewCollection", 3120, u"&New Collection", u"Move the selected lines to a new collection", "", "", false},
    {"CopyToNewCollection", 3121, u"&New Collection", u"Copy the selected lines to a new collection", "", "", false},
    {"DocumentHint", 3001, u"&Hint...", u"Edit the hint of the focused line", "Ctrl+H", "", false},
    {"DocumentProperties", 3002, u"&Properties...", u"Edit the properties of the document", "Ctrl+Alt+D", "document-properties", false},
};

// Paints the rating as overlapping stars and the checked mark as an image.
class TColDelegate : public THintMarkDelegate {
public:
  TColDelegate(TColModel& model, QObject* parent) : THintMarkDelegate(parent), m_model(model) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    THintMarkDelegate::paint(painter, option, index);
    if (index.column() == TColModel::colLine) return;
    if (!m_model.ShowGraphics) return;
    const QRect r = option.rect;
    if (index.column() == TColModel::colRating) {
      const int rating = index.data(Qt::UserRole).toInt();
      for (int i = 0; i < rating; ++i)
        m_star.paint(painter, QRect(r.left() + 2 + 8 * i, r.top() + (r.height() - 16) / 2, 16, 16));
    } else if (index.column() == TColModel::colChecked) {
      const QIcon& icon = index.data(Qt::UserRole).toBool() ? m_checked : m_unchecked;
      icon.paint(painter, QRect(r.left() + (r.width() - 16) / 2, r.top() + (r.height() - 16) / 2, 16, 16));
    }
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), 20));
    return size;
  }

private:
  TColModel& m_model;
  QIcon m_star{QStringLiteral(":/images/star.svg")};
  QIcon m_checked{QStringLiteral(":/images/checked.svg")};
  QIcon m_unchecked{QStringLiteral(":/images/unchecked.svg")};
};

const TColumnLayoutDef kColumnLayout = {
    QStringLiteral("Collection"), {{150, true}, {90, true}, {75, true}, {60, true}, {60, false}, {110, false}}};

} // namespace

TColDoc::TColDoc(TColDocument& document, const TUiContext& context, QWidget* parent)
    : TDocFrame(parent), m_document(document), m_context(context) {
  m_model = new TColModel(document.Collection(), this);
  m_model->OnEditText = [this](TColLine& line, const QString& text) {
    if (m_document.AddingLine()) m_document.FinishAddLine(line, text);
    else m_document.SetText(line, text);
  };
  m_list = new TColListView(this);
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->header()->setStretchLastSection(false);
  m_list->setAllColumnsShowFocus(true);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setEditTriggers(QAbstractItemView::EditKeyPressed);
  m_list->setItemDelegate(new TColDelegate(*m_model, m_list));
  m_list->setModel(m_model);
  m_list->setSortingEnabled(true);
  m_list->sortByColumn(TColModel::colLine, Qt::AscendingOrder);
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  m_list->installEventFilter(this);
  connect(m_list->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            // Escape on a new line takes the line back out, and the history is as before.
            if (hint == QAbstractItemDelegate::RevertModelCache && m_document.AddingLine()) m_document.CancelAddLine();
            else if (m_document.AddingLine()) {
              // The editor closed without a change: the empty line stays, as typed.
              if (TColLine* line = FocusedLine()) m_document.FinishAddLine(*line, line->Text());
            }
          });
  connect(m_list, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.column() == TColModel::colChecked && m_model->ShowGraphics) return;
    EditLineWindow();
  });
  connect(m_list, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() == TColModel::colChecked && m_model->ShowGraphics) (*m_commands)["DocumentUsed"]->trigger();
  });
  connect(m_list, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_popup->popup(m_list->viewport()->mapToGlobal(at)); });
  m_list->header()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_list->header(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowColumnMenu(*m_list->header(), at); });
  m_toolbar = new QToolBar(this);
  m_toolbar->setIconSize(QSize(16, 16));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_toolbar);
  layout->addWidget(m_list);
  BuildCommands();
  BuildMenus();
  BuildToolbar();
  RestoreColumns();
  setFocusProxy(m_list);
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    m_selectionValid = false;
    m_commands->Update();
  });
  connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_selectionValid = false; });
  connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { m_selectionValid = false; });
  connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { m_selectionValid = false; });
  connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { m_selectionValid = false; });
  document.SetColView(this);
}

QAbstractItemView& TColDoc::ItemView() {
  return *m_list;
}

TColDoc::~TColDoc() {
  m_document.SetColView(nullptr);
}

void TColDoc::BuildCommands() {
  m_commands = std::make_unique<TCommands>(this, kColCommands, std::size(kColCommands));
  for (QAction* action : m_commands->Actions()) action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  const auto selected = [this] { return !SelectedLines().empty(); };
  const auto focused = [this] { return FocusedLine() != nullptr; };
  TCommands& c = *m_commands;
  c.Bind("DocumentAddLine", [this] { AddLine(); }, [this] { return !m_list->Editing(); });
  c.Bind("DocumentRemoveDuplicates", [this] { m_document.RemoveDuplicates(); },
         [this] { return m_document.Collection().Count() > 0; });
  c.Bind("DocumentImport", [this] { Import(); });
  c.Bind("DocumentExport", [this] { Export(); }, selected);
  c.Bind("DocumentUsed", [this] {
    const TLineList lines = SelectedLines();
    m_document.SetChecked(lines, !TColDocument::CheckedState(lines));
  }, selected, [this] { return TColDocument::CheckedState(SelectedLines()); });
  const char* ratings[] = {"RatingNone", "Rating1", "Rating2", "Rating3", "Rating4", "Rating5"};
  for (int r = 0; r <= 5; ++r)
    c.Bind(ratings[r], [this, r] { m_document.SetRating(SelectedLines(), r); }, selected,
           [this, r] { return TColDocument::RatingState(SelectedLines(), r); });
  c.Bind("RatingIncrease", [this] { m_document.IncreaseRating(SelectedLines()); }, selected);
  c.Bind("GroupNew", [this] { NewGroup(); }, selected);
  c.Bind("GroupNone", [this] { m_document.SetGroup(SelectedLines(), QString()); }, [this] {
    for (const TColLine* line : SelectedLines())
      if (!line->Group().isEmpty()) return true;
    return false;
  });
  c.Bind("MoveToNewCollection", [this] {
    if (auto* target = static_cast<TColDocument*>(m_context.documents->New(ftCollection, false)))
      m_document.MoveTo(*target, SelectedLines());
  }, selected);
  c.Bind("CopyToNewCollection", [this] {
    if (auto* target = static_cast<TColDocument*>(m_context.documents->New(ftCollection, false)))
      m_document.CopyTo(*target, SelectedLines());
  }, selected);
  c.Bind("DocumentHint", [this] { EditHint(); }, focused);
  c.Bind("DocumentProperties", [this] { EditProperties(); });
}

void TColDoc::BuildMenus() {
  TCommands& c = *m_commands;
  m_menu = new QMenu(QStringLiteral("&Document"), this);
  SetLangId(m_menu, 3000);
  auto* rating = new QMenu(QStringLiteral("&Rating"), m_menu);
  SetLangId(rating, 3106);
  for (const char* name : {"RatingNone", "Rating1", "Rating2", "Rating3", "Rating4", "Rating5"}) rating->addAction(c[name]);
  auto* group = new QMenu(QStringLiteral("&Group"), m_menu);
  SetLangId(group, 3114);
  connect(group, &QMenu::aboutToShow, this, [this, group] { FillGroupMenu(group); });
  auto* moveTo = new QMenu(QStringLiteral("&Move To"), m_menu);
  SetLangId(moveTo, 3118);
  connect(moveTo, &QMenu::aboutToShow, this, [this, moveTo] { FillTransferMenu(moveTo, true); });
  auto* copyTo = new QMenu(QStringLiteral("&Copy To"), m_menu);
  SetLangId(copyTo, 3119);
  connect(copyTo, &QMenu::aboutToShow, this, [this, copyTo] { FillTransferMenu(copyTo, false); });
  // The group menus are filled when they open; until then they hold their fixed items.
  FillGroupMenu(group);
  FillTransferMenu(moveTo, true);
  FillTransferMenu(copyTo, false);
  m_menu->addAction(c["DocumentAddLine"]);
  m_menu->addSeparator();
  m_menu->addAction(c["DocumentUsed"]);
  m_menu->addMenu(rating);
  m_menu->addMenu(group);
  m_menu->addSeparator();
  m_menu->addMenu(moveTo);
  m_menu->addMenu(copyTo);
  m_menu->addSeparator();
  m_menu->addAction(c["DocumentRemoveDuplicates"]);
  m_menu->addAction(c["DocumentImport"]);
  m_menu->addAction(c["DocumentExport"]);
  m_menu->addSeparator();
  m_menu->addAction(c["DocumentHint"]);
  m_menu->addAction(c["DocumentProperties"]);
  connect(m_menu, &QMenu::aboutToShow, this, [this] { m_commands->Update(); });

  m_popup = new QMenu(this);
  m_popup->addAction(c["DocumentAddLine"]);
  m_popup->addSeparator();
  m_popup->addAction(c["DocumentUsed"]);
  m_popup->addMenu(rating);
  m_popup->addMenu(group);
  m_popup->addSeparator();
  m_popup->addMenu(moveTo);
  m_popup->addMenu(copyTo);
  m_popup->addSeparator();
  m_popup->addAction(c["DocumentHint"]);
  connect(m_popup, &QMenu::aboutToShow, this, [this] { m_commands->Update(); });
}

void TColDoc::BuildToolbar() {
  TCommands& c = *m_commands;
  m_toolbar->addAction(c["DocumentAddLine"]);
  m_toolbar->addSeparator();
  m_toolbar->addAction(c["DocumentUsed"]);
  m_toolbar->addAction(c["RatingIncrease"]);
  m_toolbar->addSeparator();
  m_toolbar->addAction(c["DocumentImport"]);
  m_toolbar->addAction(c["DocumentExport"]);
  m_toolbar->addSeparator();
  m_toolbar->addAction(c["DocumentProperties"]);
}

void TColDoc::FillGroupMenu(QMenu* menu) {
  menu->clear();
  menu->addAction((*m_commands)["GroupNew"]);
  menu->addAction((*m_commands)["GroupNone"]);
  menu->addSeparator();
  m_document.Collection().RebuildGroups();
  const TGroupTable& groups = m_document.Collection().Groups();
  bool any = false;
  for (int i = 0; i < groups.Count(); ++i) {
    if (groups[i].isEmpty()) continue;
    any = true;
    const QString name = groups[i];
    QAction* item = menu->addAction(name, this, [this, name] { m_document.SetGroup(SelectedLines(), name); });
    item->setEnabled(!SelectedLines().empty());
  }
  if (!any) menu->addAction(LangCaption(3117, u"No Groups in Collection"))->setEnabled(false);
  m_commands->Update();
}

void TColDoc::FillTransferMenu(QMenu* menu, bool move) {
  menu->clear();
  menu->addAction((*m_commands)[move ? "MoveToNewCollection" : "CopyToNewCollection"]);
  menu->addSeparator();
  bool any = false;
  TDocuments* documents = m_context.documents;
  for (int i = 0; documents && i < documents->Count(); ++i) {
    TDocument& d = documents->Item(i);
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
  if (m_selectionValid) return m_selection;
  // From the selection's ranges, not row by row: a million selected rows are a few ranges.
  std::vector<std::pair<int, int>> ranges;
  for (const QItemSelectionRange& range : m_list->selectionModel()->selection())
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
  const QModelIndex current = m_list->currentIndex();
  return current.isValid() && current.row() < m_model->rowCount() ? m_model->LineAt(current.row()) : nullptr;
}

// ---- The document's view

void TColDoc::BeginViewUpdate() {
  if (m_updateDepth++ > 0) return;
  m_keptSelection = SelectedLines();
  m_inserted.clear();
  m_gone.clear();
  m_selectionCleared = false;
  m_model->BeginUpdate();
}

void TColDoc::EndViewUpdate() {
  if (m_updateDepth == 0 || --m_updateDepth > 0) return;
  m_model->EndUpdate();
  std::vector<TColLine*> select;
  // New lines become the selection; otherwise what was selected and still exists.
  for (TColLine* line : m_inserted.empty() ? m_keptSelection : m_inserted)
    if (!m_gone.count(line) || !m_inserted.empty()) select.push_back(line);
  if (m_selectionCleared && m_inserted.empty()) select.clear();
  SelectLines(select);
  m_inserted.clear();
  m_keptSelection.clear();
  m_gone.clear();
  m_commands->Update();
}

void TColDoc::SelectLines(const std::vector<TColLine*>& lines) {
  QItemSelection selection;
  std::vector<int> rows;
  if (lines.size() == 1) {
    rows.push_back(m_model->RowOf(lines.front()));
  } else if (!lines.empty()) {
    const std::unordered_set<const TColLine*> wanted(lines.begin(), lines.end());
    for (int r = 0; r < m_model->rowCount(); ++r)
      if (wanted.count(m_model->LineAt(r))) rows.push_back(r);
  }
  // Runs of neighbouring rows make one range each.
  for (size_t i = 0; i < rows.size();) {
    if (rows[i] < 0) { ++i; continue; }
    size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
    selection.select(m_model->index(rows[i], 0), m_model->index(rows[j], TColModel::colCount - 1));
    i = j + 1;
  }
  m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (!rows.empty() && rows.back() >= 0) {
    const QModelIndex focus = m_model->index(rows.back(), 0);
    m_list->selectionModel()->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
    m_list->scrollTo(focus);
  }
}

void TColDoc::UpdateView() {
  if (!m_context.settings) return;
  const TSettings& s = *m_context.settings;
  m_toolbar->setVisible(s.colShowToolbar);
  m_model->ShowGraphics = s.colShowGraphics;
  m_list->setStyleSheet(ItemStyleSheet(s.colShowGrid));
  m_list->viewport()->update();
}

void TColDoc::LineInserted(TColLine& line) {
  m_model->LineInserted(line);
  // Lines that an edit, an undo or a redo brings become the selection; loading selects nothing.
  if (!m_document.History().Recording() && !m_document.History().Busy()) return;
  if (m_updateDepth > 0) {
    m_inserted.push_back(&line);
    return;
  }
  SelectLines({&line});
}

void TColDoc::LineDeleting(TColLine& line) {
  if (m_updateDepth > 0) m_gone.insert(&line);
  if (m_updateDepth == 0) {
    // The focus moves to the row after, or before when it was the last.
    const int row = m_model->RowOf(&line);
    m_model->LineDeleting(line);
    if (row >= 0 && m_model->rowCount() > 0)
      m_list->selectionModel()->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), 0),
                                                QItemSelectionModel::NoUpdate);
    return;
  }
  m_model->LineDeleting(line);
  std::erase(m_inserted, &line);
}

void TColDoc::LineChanged(TColLine& line) {
  m_model->LineChanged(line);
}

void TColDoc::ClearSelection() {
  m_selectionCleared = true;
  m_keptSelection.clear();
  if (m_updateDepth == 0) m_list->clearSelection();
}

// ---- Edit commands

bool TColDoc::CanRun(TEditCommand command) const {
  const bool editing = m_list->Editing();
  switch (command) {
  case TEditCommand::Undo: return !editing && m_document.History().CanUndo();
  case TEditCommand::Redo: return !editing && m_document.History().CanRedo();
  case TEditCommand::Edit:
  case TEditCommand::EditWindow: return !editing && FocusedLine() != nullptr;
  case TEditCommand::Cut:
  case TEditCommand::Copy:
  case TEditCommand::Delete: return !editing && !SelectedLines().empty();
  case TEditCommand::Paste: return !editing && (!ColBuffer().IsEmpty() || !QApplication::clipboard()->text().isEmpty());
  case TEditCommand::SelectAll: return m_model->rowCount() > 0;
  case TEditCommand::CopyAsLine: return false;
  }
  return false;
}

void TColDoc::Run(TEditCommand command) {
  switch (command) {
  case TEditCommand::Undo: m_document.Undo(); break;
  case TEditCommand::Redo: m_document.Redo(); break;
  case TEditCommand::Edit:
    if (FocusedLine()) m_list->edit(m_list->currentIndex().siblingAtColumn(TColModel::colLine));
    break;
  case TEditCommand::EditWindow: EditLineWindow(); break;
  case TEditCommand::Copy: QApplication::clipboard()->setText(TColDocument::CopyLines(SelectedLines())); break;
  case TEditCommand::Cut: {
    const TLineList lines = SelectedLines();
    QApplication::clipboard()->setText(TColDocument::CopyLines(lines));
    m_document.DeleteLines(lines);
    break;
  }
  case TEditCommand::Paste: m_document.Paste(QApplication::clipboard()->text()); break;
  case TEditCommand::Delete: m_document.DeleteLines(SelectedLines()); break;
  case TEditCommand::SelectAll: m_list->selectAll(); break;
  case TEditCommand::CopyAsLine: break;
  }
  m_commands->Update();
}

void TColDoc::AddLine() {
  TColLine* line = m_document.BeginAddLine();
  const int row = m_model->RowOf(line);
  if (row < 0) return;
  const QModelIndex index = m_model->index(row, TColModel::colLine);
  m_list->setCurrentIndex(index);
  m_list->edit(index);
}

void TColDoc::EditLineWindow() {
  TColLine* line = FocusedLine();
  if (!line) return;
  m_document.Collection().RebuildGroups();
  TLineDialog dialog(this, *line, m_document.Collection().Groups());
  if (dialog.exec() == QDialog::Accepted) m_document.AssignLine(*line, dialog.Result());
}

void TColDoc::EditHint() {
  TColLine* line = FocusedLine();
  if (!line) return;
  THintDialog dialog(this, line->Hint(), m_context.ini);
  if (dialog.exec() == QDialog::Accepted) m_document.SetHint(*line, dialog.Result());
}

void TColDoc::EditProperties() {
  TColDialog dialog(this, m_document.DisplayName(), m_document.Collection().Info(), m_context.recent,
                    m_context.settings ? m_context.settings->iconDir : QString());
  if (dialog.exec() == QDialog::Accepted) m_document.AssignHeader(dialog.Result());
}

void TColDoc::NewGroup() {
  const QString list = QStringLiteral("Group");
  TGroupDialog dialog(this, m_context.recent ? m_context.recent->Values(list) : QStringList());
  if (dialog.exec() != QDialog::Accepted || dialog.Name().isEmpty()) return;
  if (m_context.recent) m_context.recent->Add(list, dialog.Name());
  m_document.SetGroup(SelectedLines(), dialog.Name());
}

void TColDoc::Import() {
  QString* folder = m_context.settings ? &m_context.settings->importDir : nullptr;
  const QStringList files = FileDialogs().OpenFiles(this, LangCaption(3140, u"Import"), folder ? *folder : QString(),
                                                    QStringLiteral("Text files (*.txt);;All files (*)"), true);
  if (files.isEmpty()) return;
  // All files in one step, so that one undo takes the whole import back.
  m_document.History().BeginGroup();
  for (const QString& file : files) {
    if (folder) *folder = QFileInfo(file).absolutePath();
    try {
      m_document.ImportFile(file);
    } catch (const std::exception&) {
      ShowLangMessage(msgFileReadLocked, {ExtractFileName(file)});
    }
  }
  m_document.History().EndGroup();
}

void TColDoc::Export() {
  QString* folder = m_context.settings ? &m_context.settings->exportDir : nullptr;
  const QString file = FileDialogs().SaveFile(this, LangCaption(3141, u"Export"), folder ? *folder : QString(),
                                              QStringLiteral("Text files (*.txt);;All files (*)"), QStringLiteral(".txt"));
  if (file.isEmpty()) return;
  if (folder) *folder = QFileInfo(file).absolutePath();
  if (!TColDocument::ExportFile(file, SelectedLines())) ShowLangMessage(msgFileWriteLocked, {ExtractFileName(file)});
}

void TColDoc::Translate() {
  m_commands->Translate();
  TranslateForm(this);
  m_model->Retranslate();
}

void TColDoc::RestoreColumns() {
  if (m_context.ini) ReadColumnLayout(*m_context.ini, kColumnLayout, *m_list->header());
  else ApplyDefaultLayout(kColumnLayout, *m_list->header());
}

void TColDoc::SaveColumns() const {
  if (m_context.ini) WriteColumnLayout(*m_context.ini, kColumnLayout, *m_list->header());
}

bool TColDoc::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::KeyPress && !m_list->Editing()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Run(key->modifiers() & Qt::ShiftModifier ? TEditCommand::EditWindow : TEditCommand::Edit);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace gs
