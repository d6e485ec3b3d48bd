// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/ParamList.h"

#include "ui/controls/Clipboard.h"

#include "engine/Generator.h"
#include "platform/Paths.h"
#include "shell/DicIniFile.h"
#include "shell/Shell.h"
#include "shell/Recent.h"
#include "ui/controls/CtrlsEx.h"
#include "ui/controls/Editors.h"
#include "ui/generator/ParamModel.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace gs {
namespace {

// SetNameWidth leaves the value column at least this many pixels of the viewport, however wide the
// names want to be.
constexpr int kMinValueWidth = 100;

// Walks up the parents to the nearest TEditor, so a filtered inner field finds the editor it
// belongs to; for the TEditor itself it returns that same object.
TEditor* EditorOf(QObject* object) {
  for (; object; object = object->parent())
    if (auto* editor = qobject_cast<TEditor*>(object)) return editor;
  return nullptr;
}

} // namespace

TParamDelegate::TParamDelegate(TShell& shell, TParamModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_shell(shell), m_model(model) {}

QWidget* TParamDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  const int row = index.row();
  // The recent values offered come from the list named after the parameter's ident, or from
  // "GenCount" for the count row.
  const QString list = m_model.IsCountRow(row) ? QStringLiteral("GenCount") : m_model.Table().Item(row).ident;
  const QString master = m_shell.Generator().DicFile();
  QString folder = master.isEmpty() ? QString() : ExtractFileDir(master);
  // The master dictionary's folder is the editor's base folder, without a trailing slash ("/data/"
  // becomes "/data"), and empty while there is no master.
  if (folder.endsWith(u'/')) folder.chop(1);
  auto* editor = new TEditor(parent, m_shell.Recent().Values(list), folder, m_model.OptionsOf(row));
  editor->setAutoFillBackground(true);
  // Keys and the focus reach the inner field, not the editor itself.
  for (QWidget* inner : editor->findChildren<QWidget*>()) inner->installEventFilter(const_cast<TParamDelegate*>(this));
  // A fixed list has no typed text to confirm, so picking an entry commits and closes at once.
  if (TComboBoxEx* combo = editor->Combo(); combo && !combo->isEditable())
    connect(combo, &QComboBox::activated, this, [self = const_cast<TParamDelegate*>(this), editor] { self->Finish(editor, true); });
  return editor;
}

void TParamDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  static_cast<TEditor*>(editor)->SetText(m_model.Value(index.row()));
}

void TParamDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
  m_model.Write(index.row(), static_cast<TEditor*>(editor)->Text());
}

void TParamDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const {
  QRect r = option.rect;
  // An editor taller than the row keeps its size hint height and reaches below the cell instead of
  // being squashed; width and position stay the cell's.
  r.setHeight(std::max(r.height(), editor->sizeHint().height()));
  editor->setGeometry(r);
}

void TParamDelegate::Finish(QWidget* editor, bool commit) {
  // Writing the count brings the rows anew: the view then closes the editor itself, which
  // takes the focus from it (no second Finish) and hides it (no second close). An editor the
  // view closed (new rows, a new dictionary) is not the view's any more.
  if (m_finishing || editor->isHidden()) return;
  // The flag stops a Finish started from inside commitData, when writing the value resets the rows
  // and focus moves away.
  m_finishing = true;
  if (commit) Q_EMIT commitData(editor);
  // Checked again because the commit may already have made the view close and hide the editor.
  if (!editor->isHidden())
    Q_EMIT closeEditor(editor, commit ? QAbstractItemDelegate::SubmitModelCache : QAbstractItemDelegate::RevertModelCache);
  m_finishing = false;
}

bool TParamDelegate::eventFilter(QObject* watched, QEvent* event) {
  // Events on the TEditor itself keep the base delegate's handling; only its inner widgets get the
  // Enter and Escape handling below.
  TEditor* editor = EditorOf(watched);
  if (!editor || editor == watched) return QStyledItemDelegate::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Finish(editor, true);
      // Returning true swallows the key so the inner field does not act on it as well.
      return true;
    }
    if (key == Qt::Key_Escape) {
      Finish(editor, false);
      return true;
    }
  } else if (event->type() == QEvent::FocusOut) {
    // Leaving the editor confirms it; its own parts, popups and the browse dialog do not.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus moving to the editor or into it keeps it open, as do a popup, a window switch, or an
    // open popup or modal window such as the browse dialog.
    QWidget* to = QApplication::focusWidget();
    const bool inside = to && (to == editor || editor->isAncestorOf(to));
    if (!inside && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
        !QApplication::activePopupWidget() && !QApplication::activeModalWidget())
      Finish(editor, true);
  }
  // Every other event goes on to the watched widget.
  return false;
}

TParamList::TParamList(TShell& shell, TParamModel& model, QWidget* parent)
    : QTreeView(parent), m_shell(shell), m_model(model) {
  setObjectName(QStringLiteral("Parameters"));
  setModel(&model);
  // Only the value column gets the delegate; the name column is not editable (see
  // TParamModel::flags).
  setItemDelegateForColumn(TParamModel::colValue, new TParamDelegate(shell, model, this));
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setHeaderHidden(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The view's own triggers are off: editing starts only from a click in mouseReleaseEvent, Enter,
  // or the EditEdit command.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  header()->setStretchLastSection(true);
  header()->setMinimumSectionSize(24);
  setMouseTracking(true);
  // The model asks through Fits whether a path's text fits the value column with 8 px to spare, to
  // choose how it is shown.
  model.Fits = [this](const QString& path) {
    return fontMetrics().horizontalAdvance(path) + 8 <= columnWidth(TParamModel::colValue);
  };
  connect(&model, &QAbstractItemModel::modelReset, this, [this] { FitNames(); });
  // What a value shows depends on the value column's width (Fits), so any resize repaints the
  // whole viewport.
  connect(header(), &QHeaderView::sectionResized, this, [this] { viewport()->update(); });
  BindCommands();
}

void TParamList::FitNames() {
  int widest = 0;
  for (int row = 0; row < m_model.rowCount(); ++row)
    widest = std::max(widest, fontMetrics().horizontalAdvance(m_model.index(row, TParamModel::colName).data().toString()));
  // 16 px of padding: a widest caption of 120 px asks for 136, which SetNameWidth may still
  // narrow.
  m_wantedWidth = widest + 16;
  SetNameWidth(m_wantedWidth);
}

void TParamList::EndEdit() {
  if (!Editing()) return;
  // The editor is the widget on the current cell; with none there is nothing to commit.
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) return;
  commitData(editor);
  // NoHint closes the editor without moving to another cell.
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

int TParamList::FocusedRow() const {
  return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TParamList::ActivateValue(int row) {
  if (row < 0 || row >= m_model.rowCount()) return;
  const QModelIndex value = m_model.index(row, TParamModel::colValue);
  setCurrentIndex(value);
  // A two-entry fixed list switches to the other entry on a click instead of opening an editor.
  if (m_model.Toggles(row)) m_model.Step(row, 1);
  else edit(value);
}

bool TParamList::OnBoundary(const QPoint& at) const {
  // The boundary is the value column's left edge, with 3 px of slack on each side.
  return std::abs(at.x() - columnViewportPosition(TParamModel::colValue)) <= 3;
}

void TParamList::SetNameWidth(int width) {
  // The width is held between 24 px and the viewport minus 100: with a 300 px viewport, 250
  // becomes 200; with 110 the upper bound falls to 24.
  setColumnWidth(TParamModel::colName, std::clamp(width, 24, std::max(24, viewport()->width() - kMinValueWidth)));
}

// The boundary between the name and the value can be dragged (the header is hidden).
void TParamList::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnBoundary(event->position().toPoint())) {
    // The offset keeps the boundary where the pointer grabbed it: a name width of 136 pressed at x
    // 138 gives -2, so moving to x 200 makes the width 198.
    m_dragOffset = columnWidth(TParamModel::colName) - int(event->position().x());
    // The press goes no further, so the selection does not change while dragging.
    return event->accept();
  }
  QTreeView::mousePressEvent(event);
}

void TParamList::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (m_dragOffset != kNoDrag) {
    m_wantedWidth = at.x() + m_dragOffset;
    SetNameWidth(m_wantedWidth);
    return event->accept();
  }
  // The split cursor is shown only while no button is held, so a drag over the boundary does not
  // flip it.
  if (event->buttons() == Qt::NoButton) viewport()->setCursor(OnBoundary(at) ? Qt::SplitHCursor : Qt::ArrowCursor);
  QTreeView::mouseMoveEvent(event);
}

void TParamList::mouseReleaseEvent(QMouseEvent* event) {
  if (m_dragOffset != kNoDrag) {
    m_dragOffset = kNoDrag;
    return event->accept();
  }
  const QModelIndex at = indexAt(event->position().toPoint());
  QTreeView::mouseReleaseEvent(event);
  // Only a left click on a value cell with no editor open activates it.
  if (event->button() == Qt::LeftButton && at.isValid() && at.column() == TParamModel::colValue && !Editing())
    ActivateValue(at.row());
}

// A wider panel gives the names the width they want (a narrower one takes it from them first).
void TParamList::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  // The wanted width is kept apart from the actual one, so a panel that shrank and grows again
  // gives the names their width back.
  if (m_wantedWidth > 0) SetNameWidth(m_wantedWidth);
}

void TParamList::keyPressEvent(QKeyEvent* event) {
  const int row = FocusedRow();
  // Keys with modifiers go to the tree unchanged.
  if (row >= 0 && event->modifiers() == Qt::NoModifier) {
    switch (event->key()) {
    case Qt::Key_Return:
    // Enter opens the editor even on a two-entry list, where a click would switch it.
    case Qt::Key_Enter: return edit(m_model.index(row, TParamModel::colValue));
    case Qt::Key_Right: m_model.Step(row, 1); return;
    case Qt::Key_Left: m_model.Step(row, -1); return;
    // Delete runs the same EditDelete command the menu does.
    case Qt::Key_Delete: m_commands.Run("EditDelete"); return;
    default: break;
    }
  }
  QTreeView::keyPressEvent(event);
}

void TParamList::BindCommands() {
  m_commands.Attach(this);
  // While an editor is open the row is -1, so each command below that tests row() is disabled
  // then.
  const auto row = [this] { return Editing() ? -1 : FocusedRow(); };
  const auto clearable = [this, row] { return row() >= 0 && m_model.CanClear(row()); };
  // Undo acts on the dictionary ini file's last change, and not while an editor is open.
  m_commands.Bind("EditUndo", [this] { m_shell.DicIniFile().UndoLast(); },
                  [this] { return !Editing() && m_shell.DicIniFile().CanUndo(); });
  m_commands.Bind("EditEdit", [this, row] { edit(m_model.index(row(), TParamModel::colValue)); }, [row] { return row() >= 0; });
  m_commands.Bind("EditCopy", [this, row] { SetClipboardText(m_model.Value(row())); }, [row] { return row() >= 0; });
  // Cut copies the value and then clears it, so it is enabled only where clearing would change
  // something.
  m_commands.Bind("EditCut", [this, row] {
    SetClipboardText(m_model.Value(row()));
    m_model.ClearValue(row());
  }, clearable);
  m_commands.Bind("EditPaste", [this, row] { m_model.Write(row(), QApplication::clipboard()->text()); }, [row] { return row() >= 0; });
  m_commands.Bind("EditDelete", [this, row] { m_model.ClearValue(row()); }, clearable);
}

} // namespace gs
