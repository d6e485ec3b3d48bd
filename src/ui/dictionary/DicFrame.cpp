// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/DicFrame.h"

#include "formats/IniFilesEx.h"
#include "formats/LangFrm.h"
#include "platform/FlagGuard.h"
#include "ui/controls/LangForm.h"
#include "shell/Buffers.h"
#include "platform/Paths.h"
#include "shell/Settings.h"
#include "ui/controls/Clipboard.h"
#include "ui/controls/TreeColumns.h"
#include "ui/dictionary/CellDelegate.h"
#include "ui/dictionary/DicDialog.h"
#include "ui/dictionary/DicEditing.h"
#include "ui/dictionary/DicModel.h"
#include "ui/dictionary/PreviewPane.h"
#include "ui/base/Commands.h"
#include "model/AnswerIndex.h"
#include "engine/ErrorReport.h"

#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

namespace gs {
namespace {

// Pairs an Insert command's name with the node kind it adds as a child; BindInsertCommands binds
// one command for each entry.
struct TInsertKind {
  const char* command;
  quint8 kind;
};
const TInsertKind kInsertKinds[] = {{"InsertOrder", nkOrder},
                                    {"InsertSelector", nkSelector},
                                    {"InsertLogic", nkLogic},
                                    {"InsertRequisite", nkRequisite},
                                    {"InsertCommand", nkCommand}};

// Adds a submenu with the given caption and tags it with the language id, so the caption can be
// replaced by its language string.
QMenu* SubMenu(QMenu* menu, quint16 id, const char16_t* caption) {
  QMenu* sub = menu->addMenu(QString::fromUtf16(caption));
  SetLangId(sub, id);
  return sub;
}

} // namespace

// The order of construction matters: the editing object needs the model and the tree, and the
// delegate needs the editing object. The empty-hint label must exist before the model's signals
// can reach UpdateEmptyHint. The commands are bound before the popup and toolbar are built from
// them. The document learns of this view only once the view is complete.
TDicDoc::TDicDoc(TDicDocument& document, TShell& shell, const TUiContext& context, QWidget* parent)
    : TDocFrame(document, context, csDictionary, parent), m_document(document), m_shell(shell) {
  m_model = new TDicModel(document, this);
  auto* tree = new TDocTree(this);
  tree->setObjectName(QStringLiteral("Tree"));
  tree->setUniformRowHeights(true);
  // Deep trees keep their values readable in the default column width; a double click edits
  // (Right and the arrow open a row).
  tree->setIndentation(12);
  tree->setExpandsOnDoubleClick(false);
  // Nodes are dragged to move them (Ctrl: to copy them), also into another dictionary.
  tree->setDragEnabled(true);
  tree->setAcceptDrops(true);
  tree->setDropIndicatorShown(true);
  tree->setDragDropMode(QAbstractItemView::DragDrop);
  tree->setDefaultDropAction(Qt::MoveAction);
  tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree->setAllColumnsShowFocus(false);
  tree->setModel(m_model);
  m_editing = new TDicEditing(document, *m_model, *tree, this);
  m_editing->SetSettings(context.ini, context.settings);
  tree->setItemDelegate(new TCellDelegate(*m_editing, tree));
  // The built-in column widths apply first, and an ini file, when present, then overrides them.
  ApplyDefaultLayout(TDicModel::ColumnLayout(), *tree->header());
  if (context.ini) ReadColumnLayout(*context.ini, TDicModel::ColumnLayout(), *tree->header());
  // Before the frame's own connection, which updates the commands from the selection.
  connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    m_selectionValid = false;
    KeepSelectionAmongSiblings();
  });
  SetTree(tree);
  BuildPreview();
  tree->installEventFilter(this);
  tree->header()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tree->header(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowColumnMenu(*Tree().header(), at); });
  connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { KeepFocusAllowed(current); });
  connect(tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowPopup(m_popup, at); });
  connect(this, &TDocFrame::StateChanged, this, [this] {
    ShowRoomReason();
    UpdateInsertTips();
  });
  // The hint is a child of the viewport, so it lies over the rows. It ignores the mouse so that
  // clicks still reach the tree. eventFilter keeps it the viewport's size.
  m_emptyHint = new QLabel(tree->viewport());
  m_emptyHint->setObjectName(QStringLiteral("EmptyHint"));
  m_emptyHint->setAlignment(Qt::AlignCenter);
  m_emptyHint->setForegroundRole(QPalette::PlaceholderText);
  m_emptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
  tree->viewport()->installEventFilter(this);
  // Any change in the rows can make the tree empty or not empty, so the hint is checked on each
  // one.
  for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(m_model, signal, this, [this] { UpdateEmptyHint(); });
  connect(m_model, &QAbstractItemModel::modelReset, this, [this] { UpdateEmptyHint(); });
  connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { UpdateEmptyHint(); });
  // The cached selection holds node pointers, so every change in the rows drops it; SelectedNodes
  // rebuilds it on its next call.
  const auto invalidate = [this] { m_selectionValid = false; };
  connect(m_model, &QAbstractItemModel::modelReset, this, invalidate);
  connect(m_model, &QAbstractItemModel::layoutChanged, this, invalidate);
  connect(m_model, &QAbstractItemModel::rowsInserted, this, invalidate);
  connect(m_model, &QAbstractItemModel::rowsRemoved, this, invalidate);
  BindCommands();
  BindInsertCommands();
  BindEditCommands();
  BuildPopup();
  // The destructor clears this registration, so the document never calls a view that has gone.
  document.SetDicView(this);
  UpdateView();
}

TDicDoc::~TDicDoc() {
  m_document.SetDicView(nullptr);
}

// ---- Commands

void TDicDoc::EditProperties() {
  // The links page changes the dictionary's links at once: the whole dialog is one step, and
  // Cancel takes back the links with the rest.
  m_document.BeginEdit();
  // An unsaved document has no file name, so the dialog gets an empty directory.
  const QString fileName = m_document.FileName();
  // Its caption names the document by its title, as the tab does.
  const QString title = m_document.Title().isEmpty() ? m_document.DisplayName() : m_document.Title();
  TDicDialog dialog(this, title, fileName.isEmpty() ? QString() : ExtractFileDir(fileName),
                    m_document.Dictionary().Links(), m_document.Dictionary().Info(), m_shell);
  if (Ui().documents) dialog.OnVisitWebSite = Ui().documents->OnVisitWebSite;
  // Only an accepted dialog writes its working header; EndEdit then closes the step that BeginEdit
  // opened.
  if (dialog.exec() == QDialog::Accepted) {
    m_document.AssignHeader(dialog.Working());
    m_document.EndEdit();
  } else {
    m_document.CancelEdit();
  }
}

// Each Bind takes the action and its enabling test, and optionally a checked state. "open" means
// the dictionary is not blocked and no in-place editor is active; "focused" adds that a node has
// the focus.
void TDicDoc::BindCommands() {
  TCommandContext& c = Context();
  const auto open = [this] { return !m_document.Blocked() && !Tree().Editing(); };
  const auto focused = [this, open] { return open() && FocusedNode(); };
  c.Bind("DocumentMoveUp", [this] { m_document.MoveUp(*FocusedNode()); },
         [this, focused] { return focused() && FocusedNode()->Index() > 0; });
  // Move Down is enabled only below the last sibling: for the third of three children, 2 + 1 < 3
  // is false.
  c.Bind("DocumentMoveDown", [this] { m_document.MoveDown(*FocusedNode()); }, [this, focused] {
    const TDicNode* node = FocusedNode();
    return focused() && node->Index() + 1 < node->Parent()->Count();
  });
  // Toggles the whole selection as one. When DisabledState reports the nodes disabled, they are
  // all enabled, and the other way round. The third lambda shows that same state as the command's
  // check mark.
  c.Bind("DocumentDisabled", [this] {
    const TNodeList nodes = SelectedNodes();
    m_document.SetDisabled(nodes, !TDicDocument::DisabledState(nodes));
  }, [this, open] { return open() && !SelectedNodes().empty(); },
         [this] { return TDicDocument::DisabledState(SelectedNodes()); });
  c.Bind("DocumentHint", [this] {
    // The callback captures the node pointer and writes the edited hint back through the document,
    // so the change enters the history.
    if (TDicNode* node = FocusedNode()) EditHint(node->Hint(), [this, node](const TLangStr& hint) { m_document.SetHint(*node, hint); });
  }, focused);
  c.Bind("DocumentProperties", [this] { EditProperties(); }, [this] { return !Tree().Editing(); });
  const std::pair<const char*, TNodeSort> sorts[] = {
      {"SortByValue", TNodeSort::Value}, {"SortByLength", TNodeSort::Length}, {"SortByType", TNodeSort::Type}};
  // Each sort command captures its own TNodeSort by value.
  for (const auto& sort : sorts) {
    const TNodeSort by = sort.second;
    c.Bind(sort.first, [this, by] { m_document.Sort(*FocusedNode(), by); }, focused);
  }
  const auto valueCell = [this, open] { return open() && FocusedValue(); };
  // Passing true gives the same editing call as Shift+Enter in EnterPressed.
  c.Bind("ValueChangeType", [this] { m_editing->EditCell(Tree().currentIndex(), true); }, [this, valueCell] {
    return valueCell() && m_document.CanEdit(*FocusedNode(), FocusedColumn());
  });
  // Copying a value needs only a value in the focused cell, so it works in a blocked dictionary
  // and while an editor is open.
  c.Bind("ValueCopy", [this] { TDicDocument::CopyValue(*FocusedValue()); }, [this] { return FocusedValue() != nullptr; });
  c.Bind("ValuePaste", [this] { m_document.PasteValue(*FocusedValue()); }, valueCell);
}

void TDicDoc::BindInsertCommands() {
  TCommandContext& c = Context();
  // Insert Sibling can work without a focused node, because CanInsertSibling decides from a
  // possibly null pointer. Insert Child always needs a focused node.
  c.Bind("InsertSibling", [this] { m_document.InsertSibling(FocusedNode()); },
         [this] { return !Tree().Editing() && m_document.CanInsertSibling(FocusedNode()); });
  c.Bind("InsertChild", [this] { m_document.InsertChild(*FocusedNode()); },
         [this] { return !Tree().Editing() && FocusedNode() && m_document.CanInsertChild(*FocusedNode()); });
  for (const TInsertKind& k : kInsertKinds) {
    // Each command captures its table entry's kind, and its enabling test asks CanInsertChild
    // about that same kind.
    const quint8 kind = k.kind;
    c.Bind(k.command, [this, kind] { m_document.InsertChild(*FocusedNode(), kind); },
           [this, kind] { return !Tree().Editing() && FocusedNode() && m_document.CanInsertChild(*FocusedNode(), kind); });
  }
}

void TDicDoc::BindEditCommands() {
  TCommandContext& c = Context();
  // "idle" lets Copy run in a blocked dictionary. Cut, Paste and Delete use "open" because they
  // change the tree.
  const auto idle = [this] { return !Tree().Editing(); };
  const auto open = [this] { return !Tree().Editing() && !m_document.Blocked(); };
  c.Bind("EditEdit", [this] { m_editing->EditCell(Tree().currentIndex(), false); },
         [this, open] { return open() && FocusedNode() && m_document.CanEdit(*FocusedNode(), FocusedColumn()); });
  c.Bind("EditEditWindow", [this] { m_editing->EditInWindow(*FocusedNode(), FocusedColumn()); },
         [this, open] { return open() && FocusedValue(); });
  // Copying does two things: the nodes go to the document's own node buffer, and the clipboard
  // gets their column-0 text, one line per node.
  const auto copy = [this] {
    const TNodeList nodes = SelectedNodes();
    TDicDocument::CopyNodes(nodes);
    QStringList lines;
    for (const TDicNode* node : nodes) lines << m_model->CellTextOf(*node, 0);
    SetClipboardText(lines.join(u'\n'));
  };
  c.Bind("EditCopy", copy, [this, idle] { return idle() && !SelectedNodes().empty(); });
  c.Bind("EditCut", [this, copy] {
    // The selection is read again after the copy. The copy leaves it unchanged, so the same nodes
    // that were copied are deleted.
    copy();
    m_document.DeleteNodes(SelectedNodes());
  }, [this, open] { return open() && !SelectedNodes().empty(); });
  // The buffer's nodes while the clipboard still holds their copy; text copied elsewhere is no
  // dictionary node.
  c.Bind("EditPaste", [this] { m_document.Paste(FocusedNode()); },
         [this, open] { return open() && ClipboardIsOwn() && m_document.CanPaste(FocusedNode()); });
  c.Bind("EditDelete", [this] { m_document.DeleteNodes(SelectedNodes()); },
         [this, open] { return open() && !SelectedNodes().empty(); });
  c.Bind("EditSelectAll", [this] {
    // Siblings only: the rows beside the focused one.
    const QModelIndex current = Tree().currentIndex();
    const QModelIndex parent = current.parent();
    const int rows = m_model->rowCount(parent);
    if (rows > 0)
      Tree().selectionModel()->select(QItemSelection(m_model->index(0, 0, parent), m_model->index(rows - 1, 2, parent)),
                                      QItemSelectionModel::ClearAndSelect);
  }, [this] { return m_model->rowCount() > 0; });
}

// Builds the Document menu from the same command names that the popup uses; "-" adds a separator.
void TDicDoc::BuildDocumentMenu(TCommands& c, QMenu* menu) {
  QMenu* insert = SubMenu(menu, 3216, u"&Insert");
  c.AddItems(insert, {"InsertSibling", "InsertChild", "-", "InsertOrder", "InsertSelector", "InsertLogic", "InsertRequisite",
                      "InsertCommand"});
  QMenu* value = SubMenu(menu, 3520, u"&Value");
  c.AddItems(value, {"ValueChangeType", "-", "ValueCopy", "ValuePaste"});
  c.AddItems(menu, {"-", "DocumentMoveUp", "DocumentMoveDown"});
  QMenu* sort = SubMenu(menu, 3217, u"&Sort");
  c.AddItems(sort, {"SortByValue", "SortByLength", "SortByType"});
  c.AddItems(menu, {"-", "DocumentDisabled", "DocumentHint", "-", "DocumentProperties", "-", "PreviewNewSamples"});
}

// The popup's default action, Edit, is the one shown as the default. The toolbar is built from the
// same registry, and "-" adds a separator there too.
void TDicDoc::BuildPopup() {
  TCommands& c = Registry();
  m_popup = new QMenu(this);
  c.AddItems(m_popup, {"EditEdit", "EditEditWindow", "-"});
  QMenu* insert = SubMenu(m_popup, 3216, u"&Insert");
  c.AddItems(insert, {"InsertSibling", "InsertChild", "-", "InsertOrder", "InsertSelector", "InsertLogic", "InsertRequisite",
                      "InsertCommand"});
  QMenu* value = SubMenu(m_popup, 3520, u"&Value");
  c.AddItems(value, {"ValueChangeType", "-", "ValueCopy", "ValuePaste"});
  QMenu* sort = SubMenu(m_popup, 3217, u"&Sort");
  c.AddItems(sort, {"SortByValue", "SortByLength", "SortByType"});
  c.AddItems(m_popup, {"-", "EditCut", "EditCopy", "EditPaste", "EditDelete", "-", "DocumentDisabled", "DocumentHint"});
  m_popup->setDefaultAction(c["EditEdit"]);
  for (const char* name : {"InsertSibling", "InsertChild", "-", "DocumentMoveUp", "DocumentMoveDown", "-", "DocumentDisabled",
                           "-", "DocumentProperties"})
    if (name[0] == '-') ToolBar().addSeparator();
    else ToolBar().addAction(c[name]);
}

// ---- Nodes and cells

namespace {

// The rows from the top down to index.
std::vector<int> RowPath(QModelIndex index) {
  // Collects the rows from the index up to the top and then reverses them. A row 2 under row 0
  // under top row 1 gives {1, 0, 2}. Comparing these vectors sorts a parent before its children,
  // because {1} < {1, 0}.
  std::vector<int> rows;
  for (; index.isValid(); index = index.parent()) rows.push_back(index.row());
  std::reverse(rows.begin(), rows.end());
  return rows;
}

} // namespace

TNodeList TDicDoc::SelectedNodes() const {
  // The cache lasts until a selection change, a change in the rows, or NodeChanged clears
  // m_selectionValid.
  if (m_selectionValid) return m_selection;
  m_selection.clear();
  // The selected rows, taken once each (a range spans the columns of its rows).
  std::vector<QModelIndex> rows;
  bool oneParent = true;
  for (const QItemSelectionRange& range : Tree().selectionModel()->selection()) {
    if (!range.isValid()) continue;
    // "oneParent" compares each range against the first row's parent only.
    oneParent = oneParent && (rows.empty() || rows.front().parent() == range.parent());
    // Each row is stored as its column-0 index, so two ranges over different columns of one row
    // give equal indexes.
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(m_model->index(row, 0, range.parent()));
  }
  // Siblings sort by row; a spread selection by the rows from the top.
  if (oneParent) {
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  } else {
    std::vector<std::pair<std::vector<int>, QModelIndex>> paths;
    for (const QModelIndex& index : rows) paths.emplace_back(RowPath(index), index);
    std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < paths.size(); ++i) rows[i] = paths[i].second;
  }
  // The sort above puts equal indexes side by side, which is what lets unique drop each row's
  // duplicates.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (const QModelIndex& index : rows)
    if (TDicNode* node = m_model->NodeAt(index)) m_selection.push_back(node);
  m_selectionValid = true;
  return m_selection;
}

void TDicDoc::SelectNodes(const std::vector<const TDicNode*>& nodes) {
  if (nodes.empty()) return;
  {
    // While the guard holds m_spreading, KeepSelectionAmongSiblings leaves alone the ranges under
    // other parents. Once it is released, the next change made by the user trims the selection to
    // siblings again.
    const TFlagGuard spreading(m_spreading);
    SelectObjects(std::vector<const void*>(nodes.begin(), nodes.end()));
  }
  FocusCell(*nodes.front(), 0);
  Tree().scrollTo(Tree().currentIndex());
}

TDicNode* TDicDoc::FocusedNode() const {
  // A row can still stand for a node that is no longer attached, for example during a view update;
  // such a node counts as no focus.
  TDicNode* node = m_model->NodeAt(Tree().currentIndex());
  return node && m_model->Attached(*node) ? node : nullptr;
}

int TDicDoc::FocusedColumn() const {
  // An invalid current index has column -1, which is raised to 0.
  return std::max(0, Tree().currentIndex().column());
}

TValue* TDicDoc::FocusedValue() const {
  const TDicNode* node = FocusedNode();
  return node ? TDicDocument::ValueOfCell(*node, FocusedColumn()) : nullptr;
}

bool TDicDoc::CanFocus(const TDicNode& node, int column) {
  if (column == 0) return true;
  // Column 1 is allowed for selectors and conditions, and column 2 only for conditions. For a
  // selector in column 2 the answer is false.
  if (column == 1) return node.Kind() == nkSelector || node.Kind() == nkCondition;
  return column == 2 && node.Kind() == nkCondition;
}

void TDicDoc::KeepFocusAllowed(const QModelIndex& current) {
  const TDicNode* node = m_model->NodeAt(current);
  if (!node || CanFocus(*node, current.column())) return;
  // Moves only the current index to column 0 of the same row. NoUpdate leaves the selection as it
  // was.
  Tree().selectionModel()->setCurrentIndex(current.siblingAtColumn(0), QItemSelectionModel::NoUpdate);
}

void TDicDoc::KeepSelectionAmongSiblings() {
  // Deselects every range whose parent differs from the parent of the current row, unless
  // SelectNodes is spreading the selection.
  if (m_spreading) return;
  const QModelIndex parent = Tree().currentIndex().parent();
  QItemSelection foreign;
  for (const QItemSelectionRange& range : Tree().selectionModel()->selection())
    if (range.isValid() && range.parent() != parent) foreign.append(range);
  if (!foreign.isEmpty()) Tree().selectionModel()->select(foreign, QItemSelectionModel::Deselect);
}

void TDicDoc::FocusCell(const TDicNode& node, int column) {
  // A cell that cannot take the focus falls back to column 0. A node with no row gives an invalid
  // index and is ignored.
  const QModelIndex index = m_model->IndexOf(&node, CanFocus(node, column) ? column : 0);
  if (index.isValid()) Tree().selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void TDicDoc::ShowRoomReason() {
  const TDicNode* node = FocusedNode();
  if (!node || m_document.Blocked()) return;
  // The reason comes from the node itself or, if it has none, from its parent. It shows for 5000
  // ms in the status bar, and only when the frame sits in a QMainWindow.
  QString reason = TDicDocument::NoRoomReason(*node);
  if (reason.isEmpty() && node->Parent()) reason = TDicDocument::NoRoomReason(*node->Parent());
  if (reason.isEmpty()) return;
  if (auto* main = qobject_cast<QMainWindow*>(window())) main->statusBar()->showMessage(reason, 5000);
}

void TDicDoc::EnterPressed(bool shift) {
  m_editing->EditCell(Tree().currentIndex(), shift);
}

bool TDicDoc::eventFilter(QObject* watched, QEvent* event) {
  // The hint follows the viewport's size.
  if (watched == Tree().viewport() && event->type() == QEvent::Resize) m_emptyHint->resize(Tree().viewport()->size());
  if (watched == &Tree() && event->type() == QEvent::KeyPress && !Tree().Editing()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex current = Tree().currentIndex();
    const TDicNode* node = m_model->NodeAt(current);
    // Only unmodified keys outside an editor are handled here; all others go to the base class.
    if (node && key->modifiers() == Qt::NoModifier) {
      // Left and Right walk the cells of a row; the tree's own handling folds and unfolds.
      int column = current.column();
      // Left skips the cells that cannot take the focus and stops at column 0. A condition in
      // column 2 moves to 1, and a selector in column 1 moves to 0. At column 0, Left goes to the
      // tree, which folds the row.
      if (key->key() == Qt::Key_Left && column > 0) {
        while (--column > 0 && !CanFocus(*node, column)) {}
        FocusCell(*node, column);
        return true;
      }
      // Right walks the cells only on rows without children; on a parent row it goes to the tree
      // to unfold. When no later cell can take the focus, the key is still consumed and the focus
      // stays.
      if (key->key() == Qt::Key_Right && node->Count() == 0) {
        while (++column < TDicModel::ColumnCount && !CanFocus(*node, column)) {}
        if (column < TDicModel::ColumnCount) FocusCell(*node, column);
        return true;
      }
    }
  }
  return TDocFrame::eventFilter(watched, event);
}

// ---- The document's view

void TDicDoc::BeginViewUpdate() {
  // The selection update opens before the model's and closes after it in EndViewUpdate. Nested
  // updates keep m_model->Updating() true until the outermost one ends.
  BeginSelectionUpdate();
  m_model->BeginUpdate();
}

void TDicDoc::EndViewUpdate() {
  m_model->EndUpdate();
  // Only the outermost end moves a focus that is still pending from a delete.
  if (!m_model->Updating()) {
    m_focusGone = nullptr;
    if (const TDicNode* next = std::exchange(m_focusAfterDelete, nullptr)) FocusCell(*next, 0);
  }
  EndSelectionUpdate();
  // Everything below waits for the outermost end, so it sees the final rows.
  if (m_model->Updating()) return;
  // The cell the step changed keeps the focus within the row it selected.
  if (const auto [node, column] = std::exchange(m_stepFocus, {}); node && m_model->Attached(*node) && FocusedNode() == node)
    FocusCell(*node, column);
  m_movedSelected.clear();
  QItemSelection reselect;
  for (const TDicNode* node : std::exchange(m_reselect, {}))
    if (m_model->Attached(*node)) reselect.select(m_model->IndexOf(node, 0), m_model->IndexOf(node, TDicModel::ColumnCount - 1));
  if (!reselect.isEmpty()) Tree().selectionModel()->select(reselect, QItemSelectionModel::Select);
}

QModelIndex TDicDoc::IndexOfObject(const void* object) const {
  return m_model->IndexOf(static_cast<const TDicNode*>(object));
}

void TDicDoc::UpdateView() {
  // Without settings the preview and the toolbar show. A blocked dictionary hides the toolbar and
  // has no edit triggers.
  const bool blocked = m_document.Blocked();
  const TSettings* s = Ui().settings;
  if (m_preview) m_preview->setVisible(!s || s->dicShowPreview);
  if (m_emptyHint) UpdateEmptyHint();
  ToolBar().setVisible(!blocked && (!s || s->dicShowToolbar));
  // F2, Enter and a double click edit; a single click only selects (it never opens a dialog).
  Tree().setEditTriggers(blocked ? QAbstractItemView::NoEditTriggers
                                 : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  // A read-only dictionary shows no focused cell.
  QString style = ItemStyleSheet(s && s->dicShowGrid);
  if (blocked) style += QStringLiteral("QTreeView { outline: 0; }");
  Tree().setStyleSheet(style);
  UpdateCommands();
}

void TDicDoc::NodeInserting(TDicNode& parent, int index) {
  // NodeChanged ignores changes while m_inserting is set, that is, between this call and
  // NodeInserted.
  m_inserting = true;
  m_model->NodeInserting(parent, index);
}

void TDicDoc::NodeInserted(TDicNode& node) {
  m_inserting = false;
  m_model->NodeInserted();
  NoteArrival(node);
  // A focused node that comes back (a move) keeps the focus.
  if (&node == m_focusGone) {
    m_focusGone = nullptr;
    m_focusAfterDelete = &node;
  }
}

// An edit's new node is selected, and so is what an undo or a redo brings back; a node an edit
// moves (a sort, Move Up) keeps the selection it had.
void TDicDoc::NoteArrival(const TDicNode& node) {
  // Nodes that arrive while the dictionary loads are not selected.
  if (m_document.Dictionary().Loading()) return;
  const bool moved = NotedGone(&node);
  if (moved && m_document.History().Recording()) {
    // A moved node is put back into the selection only if it was selected when the recorded edit
    // took it out.
    if (m_movedSelected.erase(&node) > 0) m_reselect.push_back(&node);
    return;
  }
  // Within a change told as one layout a moved node keeps its selection by itself.
  if (!(moved && m_model->TellsLayout())) NoteInserted(&node);
}

namespace {

bool Within(const TDicNode* inner, const TDicNode& outer) {
  // True when inner is outer or lies beneath it; a null inner gives false.
  for (; inner; inner = inner->Parent())
    if (inner == &outer) return true;
  return false;
}

} // namespace

void TDicDoc::NodeDeleting(TDicNode& node) {
  NoteGone(&node);
  // Only recorded edits remember selected nodes; NoteArrival uses this set to select them again.
  if (m_document.History().Recording() && Tree().selectionModel()->isSelected(m_model->IndexOf(&node)))
    m_movedSelected.insert(&node);
  // When the focus goes with the node, the row that takes its place gets it: the parent when
  // it keeps no child, else the next sibling, or the previous one after the last.
  if (Within(FocusedNode(), node) || Within(m_focusAfterDelete, node)) {
    const TDicNode* parent = node.Parent();
    const int index = node.Index();
    m_focusGone = &node;
    // For example, with three children, deleting index 0 hands the focus to index 1, and deleting
    // index 2 hands it to index 1. An only child hands it to its parent, unless the parent is the
    // root, which gives no focus.
    if (parent->Count() < 2) m_focusAfterDelete = parent->Parent() ? parent : nullptr;
    else m_focusAfterDelete = &parent->Child(index + 1 < parent->Count() ? index + 1 : index - 1);
  }
  // The model is told last, while the node still stands in the tree for the lookups above.
  m_model->NodeDeleting(node);
}

void TDicDoc::NodeDeleted(TDicNode&, int) {
  m_model->NodeDeleted();
  // Inside a selection update the focus waits for EndViewUpdate.
  if (!SelectionUpdating() && m_focusAfterDelete) FocusCell(*std::exchange(m_focusAfterDelete, nullptr), 0);
}

void TDicDoc::NodeChanged(TDicNode& node, int column) {
  m_model->NodeChanged(node, column);
  // Disabled or enabled: the whole subtree is drawn anew (grey or not).
  if (column < 0 && node.Count() > 0) Tree().viewport()->update();
  m_selectionValid = false;
  // What an edit changed gets the focus (not while the options follow a change elsewhere, nor
  // while a node arriving takes its options).
  if (!m_inserting && !node.Updating() && !m_document.Dictionary().Loading() && node.Parent() && (m_document.History().Recording() ||
                                                                                 m_document.History().Busy())) {
    // A negative column focuses column 0.
    FocusCell(node, std::max(0, column));
    // An undo or a redo also selects what it changed: what the keys act on next (Delete) is
    // what is shown selected, with the focus on it.
    if (m_document.History().Busy() && m_model->Attached(node)) {
      NoteInserted(&node);
      m_stepFocus = {&node, std::max(0, column)};
    }
  }
}

void TDicDoc::ShowReach(const TAnalysis& analysis) {
  // The marks are computed from the analysis against the current root, and the Reach column is
  // unhidden to show them.
  m_model->SetReach(ReachMarks(analysis, m_document.Dictionary().Root()));
  Tree().header()->setSectionHidden(TDicModel::cReach, false);
}

void TDicDoc::HistoryChanged() {
  if (!m_model->Updating()) UpdateCommands();
  // The preview hears of every history change, even inside a view update.
  m_preview->DocumentChanged();
}

// ---- Tips

namespace {

QString KindName(quint8 kind) {
  // Kinds from nkRequest to nkCommand map to consecutive string ids offset by the kind; any other
  // kind gives an empty name.
  return kind >= nkRequest && kind <= nkCommand ? LangString(TLangSection::Strings, quint16(183 + kind)) : QString();
}

QString Plain(QString caption) {
  // Drops the accelerator marker: "&Insert" becomes "Insert".
  return caption.remove(u'&');
}

QString Quoted(const QString& text) {
  // Text over 30 characters is cut to 29 plus an ellipsis: 40 characters become 30.
  return text.size() > 30 ? text.left(29) + QChar(0x2026) : text;
}

} // namespace

void TDicDoc::UpdateInsertTips() {
  // A hidden frame leaves the tips alone, because hideEvent has handed them back to the shared
  // commands.
  if (!isVisible()) return;
  const TDicNode* focused = FocusedNode();
  const QString insert = Plain(LangCaption(3216, u"&Insert"));
  const auto tip = [&](const char* name, quint8 kind, const TDicNode* at, bool child) {
    QAction* action = Registry()[name];
    const QString command = insert + u' ' + Plain(action->text());
    QString text;
    // With no node the tip gives only the command. With a node it also names the kind and the
    // node's text. For nkRoot there is no text, and the previous tip stays.
    if (!at) text = FormatLang(LangString(TLangSection::Strings, 195), {command});
    else if (kind != nkRoot) text = FormatLang(LangString(TLangSection::Strings, child ? 194 : 193),
                                               {command, KindName(kind), Quoted(m_model->CellTextOf(*at, 0))});
    if (text.isEmpty()) return;
    action->setToolTip(text);
    action->setStatusTip(text);
  };
  // Without a focus, or on the root, a sibling is taken to be an nkRequest.
  const quint8 sibling = focused && focused->Parent() ? DefaultSiblingKind(focused->Parent()->Kind()) : quint8(nkRequest);
  tip("InsertSibling", sibling, focused, false);
  if (focused) tip("InsertChild", DefaultChildKind(focused->Kind()), focused, true);
}

void TDicDoc::UpdateEmptyHint() {
  // The text is set again on each call, so it follows the current language.
  m_emptyHint->setText(LangString(TLangSection::Strings, 196));
  m_emptyHint->setVisible(m_model->rowCount() == 0 && !m_document.Blocked());
}

void TDicDoc::hideEvent(QHideEvent* event) {
  TDocFrame::hideEvent(event);
  // The tips of the shared commands go back to their own for the other kinds of document.
  if (Ui().commands) Registry().Translate();
}

// ---- The preview

void TDicDoc::BuildPreview() {
  // replaceWidget puts the splitter into the tree's place in the layout, and addWidget then moves
  // the tree into the splitter. The 3:2 stretch gives the tree three fifths of any growth.
  m_split = new QSplitter(Qt::Horizontal, this);
  m_split->setObjectName(QStringLiteral("PreviewSplit"));
  m_split->setChildrenCollapsible(false);
  // The layout hands back the tree's old item: it is ours to free.
  delete layout()->replaceWidget(&Tree(), m_split);
  m_split->addWidget(&Tree());
  m_preview = new TPreviewPane(m_document, m_shell, m_split);
  m_split->addWidget(m_preview);
  m_split->setStretchFactor(0, 3);
  m_split->setStretchFactor(1, 2);
  m_preview->setVisible(!Ui().settings || Ui().settings->dicShowPreview);
  // Both callbacks carry the revision the preview worked from, so that results from an older tree
  // can be ignored.
  m_preview->OnSampleClicked = [this](const TPreviewSample& sample, quint64 revision) { SelectAnswers(sample.answers, revision); };
  m_preview->OnErrorActivated = [this](const TErrorReport& report, quint64 revision) { LocateFailure(report, revision); };
  TCommandContext& c = Context();
  // Enabled only while the preview is visible.
  c.Bind("PreviewNewSamples", [this] { m_preview->NewSamples(); }, [this] { return m_preview->isVisible(); });
}

void TDicDoc::resizeEvent(QResizeEvent* event) {
  TDocFrame::resizeEvent(event);
  // Beside the tree while its three columns keep room enough, under it otherwise.
  m_split->setOrientation(event->size().width() >= 760 ? Qt::Horizontal : Qt::Vertical);
}

// The answers of a sample, when the tree is still the one the samples came from (else the
// samples of the changed tree are on their way).
void TDicDoc::SelectAnswers(const std::vector<quint32>& numbers, quint64 revision) {
  const TDicNode& root = m_document.Dictionary().Root();
  // A sample from an older revision selects nothing.
  if (revision != m_document.Dictionary().Revision()) return;
  // Sample number n is the n-th answer in the order that AnswersInOrder gives; numbers beyond the
  // list are skipped.
  const std::vector<const TDicNode*> answers = AnswersInOrder(root);
  std::vector<const TDicNode*> nodes;
  for (quint32 n : numbers)
    if (n < answers.size()) nodes.push_back(answers[n]);
  // An empty list leaves the selection as it is.
  SelectNodes(nodes);
}

// The failing node of a sample: in this tree when the failure was this dictionary's, else in
// the linked dictionary's, opened as the error window opens it.
void TDicDoc::LocateFailure(const TErrorReport& report, quint64 revision) {
  // A report without a file belongs here only if this document is unsaved too.
  const bool here = report.file.isEmpty() ? m_document.FileName().isEmpty() : SamePath(report.file, m_document.FileName());
  if (!here) {
    if (Ui().locateNode) Ui().locateNode(report.file, report.indexes);
    return;
  }
  if (revision != m_document.Dictionary().Revision()) return;
  const TDicNode* node = &m_document.Dictionary().Root();
  // The indexes are a path from the root: {1, 0} is the root's child 1, then that node's child 0.
  // Any index out of range ends the search with nothing selected.
  for (int index : report.indexes) {
    if (index < 0 || index >= node->Count()) return;
    node = &node->Child(index);
  }
  // An empty path leaves the root, which is not selected.
  if (node->Parent()) {
    SelectNode(*node);
    Tree().setFocus();
  }
}

void TDicDoc::ExpectChanges(qsizetype count) {
  m_model->ExpectChanges(count);
}

void TDicDoc::LinksChanged() {
  // Only a repaint is needed, because the links change how the rows are drawn, not which rows
  // exist.
  Tree().viewport()->update();
}

void TDicDoc::Translate() {
  TranslateForm(this);
  Tree().viewport()->update();
}

void TDicDoc::SaveColumns() const {
  // Without an ini file nothing is written; the constructor reads the same layout back.
  if (Ui().ini) WriteColumnLayout(*Ui().ini, TDicModel::ColumnLayout(), *Tree().header());
}

} // namespace gs
