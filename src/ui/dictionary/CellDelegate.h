// SPDX-License-Identifier: GPL-3.0-or-later
// TCellDelegate: the item delegate of the trees that edit values (the dictionary editor and
// the value dialog). It asks its owner for an editor when an edit starts, hands the owner the
// result text when the editor is accepted, and tells it when the edit is over either way. A
// failure while the result is applied never escapes into Qt's event handling: the owner
// reports it once and the edit ends.
#pragma once

#include "ui/controls/HintMark.h"

namespace gs {

class TCellEditor;

class TCellEditing {
public:
  virtual ~TCellEditing() = default;
  // Null: no in-place editor (refused, or the owner edits another way).
  virtual TCellEditor* CreateCellEditor(QWidget* parent, const QModelIndex& index) = 0;
  virtual void CommitCell(const QModelIndex& index, const QString& result) = 0;
  virtual void CellEditEnded() = 0;
  // An exception escaped CommitCell: the owner undoes what it began and says so once.
  virtual void CellEditFailed(const QString& message) = 0;
};

class TCellDelegate : public THintMarkDelegate {
  Q_OBJECT
public:
  TCellDelegate(TCellEditing& owner, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget*, const QModelIndex&) const override {}
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  // The focused cell of a selected row is drawn as an unselected one in a frame: where the
  // keys act stays visible.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // A value cut short in its cell shows whole in its tooltip (above the hint).
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

protected:
  // The editors end themselves (Enter, Escape, leaving): the delegate's own key handling stays out.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TCellEditing& m_owner;
};

} // namespace gs
