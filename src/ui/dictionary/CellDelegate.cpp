// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/CellDelegate.h"

#include "ui/dictionary/CellEditors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <exception>

namespace gs {

// The owner is held by reference, so it must outlive the delegate.
TCellDelegate::TCellDelegate(TCellEditing& owner, QObject* parent) : THintMarkDelegate(parent), m_owner(owner) {}

QWidget* TCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  // When the owner returns null, the view gets no editor and the edit does not start.
  TCellEditor* editor = m_owner.CreateCellEditor(parent, index);
  if (!editor) return nullptr;
  // createEditor is const, but the editor's signals need a non-const delegate, both as the
  // receiver of the connections and as the sender of commitData and closeEditor.
  auto* self = const_cast<TCellDelegate*>(this);
  connect(editor, &TCellEditor::Accepted, self, [self, editor] {
    // commitData comes first because it leads to setModelData reading the editor's result; the
    // editor is closed only after that.
    Q_EMIT self->commitData(editor);
    Q_EMIT self->closeEditor(editor, QAbstractItemDelegate::NoHint);
  });
  connect(editor, &TCellEditor::Cancelled, self,
          [self, editor] { Q_EMIT self->closeEditor(editor, QAbstractItemDelegate::RevertModelCache); });
  return editor;
}

void TCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
  auto* cell = qobject_cast<TCellEditor*>(editor);
  if (!cell) return;
  const std::optional<QString> result = cell->Result();
  // No result means no change, and CommitCell is not called; CellEditEnded still follows from
  // destroyEditor.
  if (!result) return;
  // Any exception from CommitCell is caught here, so it never crosses Qt's signal and event code;
  // one that is not a std::exception reports an empty message.
  try {
    m_owner.CommitCell(index, *result);
  } catch (const std::exception& e) {
    m_owner.CellEditFailed(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    m_owner.CellEditFailed(QString());
  }
}

void TCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const {
  // The whole width of the column, whatever the cell's image and indentation.
  QRect rect = option.rect;
  // The list editor is inset by one pixel at the top and bottom; other editors take the whole cell
  // rectangle.
  if (qobject_cast<TListCellEditor*>(editor)) rect.adjust(0, 1, 0, -1);
  editor->setGeometry(rect);
}

void TCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // However the view closes it, the editor says nothing more (its focus leaving, say).
  if (auto* cell = qobject_cast<TCellEditor*>(editor)) {
    // Disconnecting first means a last Accepted or Cancelled, sent while the editor is shut down,
    // can no longer emit commitData or closeEditor.
    QObject::disconnect(cell, nullptr, this, nullptr);
    cell->Stop();
  }
  THintMarkDelegate::destroyEditor(editor, index);
  // This runs on every close, whether accepted, cancelled or left unchanged by an empty result,
  // and only after the editor is handed to the base class.
  m_owner.CellEditEnded();
}

void TCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Only a cell that is both focused and selected gets the frame; every other cell paints as
  // usual.
  const bool focusedInSelection = (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Selected);
  if (!focusedInSelection) return THintMarkDelegate::paint(painter, option, index);
  QStyleOptionViewItem plain(option);
  plain.state &= ~QStyle::State_Selected;
  THintMarkDelegate::paint(painter, plain, index);
  painter->save();
  painter->setPen(QPen(option.palette.color(QPalette::Active, QPalette::Highlight), 2));
  // The two-pixel pen is drawn one pixel inside the cell, so the frame stays within the cell's own
  // rectangle.
  painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
  painter->restore();
}

bool TCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip || !index.isValid()) return THintMarkDelegate::helpEvent(event, view, option, index);
  QStyleOptionViewItem item(option);
  // initStyleOption fills in the text, font and icon the view would paint, so the width measured
  // is the width drawn.
  initStyleOption(&item, index);
  const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
  const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
  // Four pixels of slack count text near the edge as cut: with room 100 wide, text 97 wide shows
  // in the tooltip.
  const bool cut = QFontMetrics(item.font).horizontalAdvance(item.text) > room.width() - 4;
  const QString hint = index.data(Qt::ToolTipRole).toString();
  QString tip = cut ? item.text : QString();
  // The cut value comes first, and the hint follows on its own line.
  if (!hint.isEmpty()) tip = tip.isEmpty() ? hint : tip + u'\n' + hint;
  if (tip.isEmpty()) {
    // Returning true with the tip hidden keeps an old tip from staying up and keeps the base class
    // from showing one.
    QToolTip::hideText();
    return true;
  }
  QToolTip::showText(event->globalPos(), tip, view);
  return true;
}

bool TCellDelegate::eventFilter(QObject* watched, QEvent* event) {
  // Returning false lets each key and focus event reach the editor, which ends the edit by itself.
  if (qobject_cast<TCellEditor*>(watched)) return false;
  return THintMarkDelegate::eventFilter(watched, event);
}

} // namespace gs
