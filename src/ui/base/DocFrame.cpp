// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/base/DocFrame.h"

#include "shell/Docs.h"
#include "ui/base/Commands.h"
#include "ui/controls/HintDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>
#include <map>

namespace gs {

// Does nothing unless the tree is in its editing state, so calling it before a save or a close is
// harmless when no cell is open.
void TDocTree::CommitEdit() {
  if (!Editing()) return;
  // The editor is the focus widget while it is open; committing it writes the model.
  if (QWidget* editor = indexWidget(currentIndex())) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return;
  }
  // When the view does not report an editor for the current index, it climbs from the focus widget
  // to the child of the viewport, which is the open editor holding the focus or containing the
  // focused widget.
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (w->parentWidget() == viewport()) {
      commitData(w);
      closeEditor(w, QAbstractItemDelegate::NoHint);
      return;
    }
}

// Attach ties the context to the frame's widget; AttachScope is skipped when the window has no
// command registry.
TDocFrame::TDocFrame(TDocument& document, const TUiContext& context, quint8 scope, QWidget* parent)
    : QWidget(parent), m_document(document), m_ui(context) {
  m_toolbar = new QToolBar(this);
  m_toolbar->setIconSize(QSize(16, 16));
  m_commands.Attach(this);
  if (m_ui.commands) m_ui.commands->AttachScope(this, scope);
  // Undo and redo are disabled while a cell is being edited. These rules read m_tree, which stays
  // null until SetTree, so they must not be evaluated before the tree is set.
  m_commands.Bind("EditUndo", [this] { m_document.Undo(); },
                  [this] { return !m_tree->Editing() && m_document.History().CanUndo(); });
  m_commands.Bind("EditRedo", [this] { m_document.Redo(); },
                  [this] { return !m_tree->Editing() && m_document.History().CanRedo(); });
}

TDocFrame::~TDocFrame() {
  // The context is detached first, so it no longer serves the frame while the rest of the frame is
  // torn down.
  m_commands.Attach(nullptr);
  // The tree's editor and its delegate go with the children: nothing they say reaches the
  // frame, which is half gone by then.
  if (m_tree) {
    QObject::disconnect(m_tree, nullptr, this, nullptr);
    QObject::disconnect(m_tree->itemDelegate(), nullptr, this, nullptr);
    if (m_tree->selectionModel()) QObject::disconnect(m_tree->selectionModel(), nullptr, this, nullptr);
    if (m_tree->model()) QObject::disconnect(m_tree->model(), nullptr, this, nullptr);
  }
}

// The layout is created here, so SetTree is called once. The tree needs its model already, because
// the connections below use its selection model, which exists only once a model is set.
void TDocFrame::SetTree(TDocTree* tree) {
  m_tree = tree;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_toolbar);
  layout->addWidget(tree);
  // Focusing the frame focuses the tree, and the event filter catches Enter on the tree.
  setFocusProxy(tree);
  tree->installEventFilter(this);
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  // Every change of selection or current row evaluates the command rules again.
  connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateCommands(); });
  connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateCommands(); });
}

// After a successful run the rules are evaluated again, since the command may have changed what
// they read.
bool TDocFrame::Run(const char* name) {
  if (!m_commands.Run(name)) return false;
  UpdateCommands();
  return true;
}

bool TDocFrame::Enabled(const char* name) const {
  return m_commands.Enabled(name);
}

// StateChanged is emitted even when there is no registry to update.
void TDocFrame::UpdateCommands() {
  if (m_ui.commands) m_ui.commands->Update();
  Q_EMIT StateChanged();
}

void TDocFrame::FinishEditing() {
  if (m_tree) m_tree->CommitEdit();
}

void TDocFrame::EnterPressed(bool shift) {
  Run(shift ? "EditEditWindow" : "EditEdit");
}

// The dialog is modal; apply runs only when it is accepted, so Cancel changes nothing.
void TDocFrame::EditHint(const TLangStr& hint, const std::function<void(const TLangStr&)>& apply) {
  THintDialog dialog(this, hint, m_ui.ini);
  if (dialog.exec() == QDialog::Accepted) apply(dialog.Result());
}

// The rules are refreshed first, so the popup's items show the current state; at is in viewport
// coordinates.
void TDocFrame::ShowPopup(QMenu* menu, const QPoint& at) {
  UpdateCommands();
  menu->popup(m_tree->viewport()->mapToGlobal(at));
}

// ---- Selecting what comes in

void TDocFrame::BeginSelectionUpdate() {
  // Updates nest: only the outermost Begin resets the notes, and only the matching outermost End
  // applies them.
  if (m_updateDepth++ > 0) return;
  m_inserted.clear();
  m_gone.clear();
  m_moved.clear();
  m_goneSelected.clear();
  m_goneCurrent = nullptr;
  m_selectionCleared = false;
}

void TDocFrame::EndSelectionUpdate() {
  // An End without a Begin (depth 0) is ignored.
  if (m_updateDepth == 0 || --m_updateDepth > 0) return;
  // An object inserted and then gone again within the update is not selected.
  std::vector<const void*> select;
  for (const void* object : m_inserted)
    if (!m_gone.count(object)) select.push_back(object);
  // What stays keeps its selection by itself; a step that cleared it (an undo or a redo that
  // puts things back) selects what it brought, moved things too.
  if (m_selectionCleared) select.insert(select.end(), m_moved.begin(), m_moved.end());
  // A cleared selection with nothing brought in still goes through SelectObjects, which clears it.
  // Otherwise, when nothing new came in, moved objects get their old selection back.
  if (!select.empty() || m_selectionCleared) SelectObjects(select);
  else KeepMoved();
  m_inserted.clear();
  m_gone.clear();
  m_moved.clear();
  m_goneSelected.clear();
  m_goneCurrent = nullptr;
  // m_selectionCleared is not reset here; only the next outermost Begin resets it.
  UpdateCommands();
}

// Example: a selected current row A is noted gone and then inserted within one update;
// NoteInserted moves it to m_moved, so here A is selected again across all columns and gets the
// focus back.
void TDocFrame::KeepMoved() {
  if (m_moved.empty() || !m_tree) return;
  QItemSelection selection;
  QModelIndex current;
  const int lastColumn = m_tree->model()->columnCount() - 1;
  for (const void* object : m_moved) {
    if (m_gone.count(object)) continue;
    const QModelIndex index = IndexOfObject(object);
    if (!index.isValid()) continue;
    if (m_goneSelected.count(object)) selection.select(index.siblingAtColumn(0), index.siblingAtColumn(lastColumn));
    if (object == m_goneCurrent) current = index;
  }
  // The current index is set with NoUpdate so it does not touch the selection; Select then adds to
  // the existing selection without clearing it.
  if (current.isValid()) m_tree->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  if (!selection.isEmpty()) m_tree->selectionModel()->select(selection, QItemSelectionModel::Select);
  if (current.isValid()) m_tree->scrollTo(current);
}

// Outside an update the object is selected at once. Inside, an object already noted gone in this
// update counts as moved rather than inserted.
void TDocFrame::NoteInserted(const void* object) {
  // Loading selects nothing; an edit, an undo or a redo selects what it brings.
  if (!m_document.History().Recording() && !m_document.History().Busy()) return;
  if (m_updateDepth > 0) {
    if (m_gone.erase(object) > 0) m_moved.push_back(object);
    else m_inserted.push_back(object);
  } else {
    SelectObjects({object});
  }
}

// Outside an update a removal is not recorded.
void TDocFrame::NoteGone(const void* object) {
  if (m_updateDepth > 0) m_gone.insert(object);
}

void TDocFrame::NoteGone(const void* object, const QModelIndex& index) {
  if (m_updateDepth == 0) return;
  m_gone.insert(object);
  if (!index.isValid() || !m_tree) return;
  if (m_tree->selectionModel()->isSelected(index)) m_goneSelected.insert(object);
  const QModelIndex current = m_tree->currentIndex();
  // Comparing column-0 siblings makes the current cell in any column count as the row's focus.
  if (current.isValid() && current.siblingAtColumn(0) == index.siblingAtColumn(0)) m_goneCurrent = object;
}

void TDocFrame::NoteSelectionCleared() {
  m_selectionCleared = true;
  // Outside an update the selection is cleared at once; inside, End does it.
  if (m_updateDepth == 0) m_tree->clearSelection();
}

// Example: rows 3, 4, 5 and 8 under one parent sort into two runs, 3–5 and 8, giving two ranges
// across all columns. Duplicate rows fall into the same run.
void TDocFrame::SelectObjects(const std::vector<const void*>& objects) {
  // Rows by parent; each run of neighbouring rows is one range.
  std::map<QPersistentModelIndex, std::vector<int>> rows;
  QModelIndex last;
  for (const void* object : objects) {
    const QModelIndex index = IndexOfObject(object);
    if (!index.isValid()) continue;
    rows[index.parent()].push_back(index.row());
    // last is the last valid object in the order given, not the highest row.
    last = index;
  }
  QItemSelection selection;
  QAbstractItemModel* model = m_tree->model();
  const int lastColumn = model->columnCount() - 1;
  for (auto& [parent, list] : rows) {
    // Every ancestor is expanded so the selected rows are visible.
    for (QModelIndex p = parent; p.isValid(); p = p.parent()) m_tree->expand(p);
    std::sort(list.begin(), list.end());
    for (size_t i = 0; i < list.size();) {
      size_t j = i;
      while (j + 1 < list.size() && list[j + 1] <= list[j] + 1) ++j;
      selection.select(model->index(list[i], 0, parent), model->index(list[j], lastColumn, parent));
      i = j + 1;
    }
  }
  // The current row first: a frame that keeps its selection beside the current row (siblings
  // only) then keeps these rows.
  if (last.isValid()) m_tree->selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
  // ClearAndSelect replaces the previous selection; an empty list of objects clears it.
  m_tree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (last.isValid()) m_tree->scrollTo(last);
}

bool TDocFrame::eventFilter(QObject* watched, QEvent* event) {
  // Enter and keypad Enter are consumed only while no cell is being edited; during an edit they
  // reach the editor, which commits.
  if (watched == m_tree && event->type() == QEvent::KeyPress && !m_tree->Editing()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      EnterPressed(key->modifiers() & Qt::ShiftModifier);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace gs
