// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/CellDelegate.h"

#include "ui/dictionary/CellEditors.h"

#include <exception>

namespace gs {

TCellDelegate::TCellDelegate(TCellEditing& owner, QObject* parent) : THintMarkDelegate(parent), m_owner(owner) {}

QWidget* TCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  TCellEditor* editor = m_owner.CreateCellEditor(parent, index);
  if (!editor) return nullptr;
  auto* self = const_cast<TCellDelegate*>(this);
  connect(editor, &TCellEditor::Accepted, self, [self, editor] {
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
  if (!result) return;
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
  if (qobject_cast<TListCellEditor*>(editor)) rect.adjust(0, 1, 0, -1);
  editor->setGeometry(rect);
}

void TCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // However the view closes it, the editor says nothing more (its focus leaving, say).
  if (auto* cell = qobject_cast<TCellEditor*>(editor)) {
    QObject::disconnect(cell, nullptr, this, nullptr);
    cell->Stop();
  }
  THintMarkDelegate::destroyEditor(editor, index);
  m_owner.CellEditEnded();
}

bool TCellDelegate::eventFilter(QObject* watched, QEvent* event) {
  if (qobject_cast<TCellEditor*>(watched)) return false;
  return THintMarkDelegate::eventFilter(watched, event);
}

} // namespace gs
