// SPDX-License-Identifier: GPL-3.0-or-later
// TParamList: the settings panel's parameter list. A click on a value edits it in place with
// the editor its options call for (a two-entry fixed list switches instead); Enter edits, the
// right and left arrows step to the next and previous value, Delete empties. The edit commands
// act on the focused row while no editor is open.
#pragma once

#include "ui/base/CommandContext.h"

#include <QStyledItemDelegate>
#include <QTreeView>
#include <climits>

namespace gs {

class TParamModel;
class TShell;

// Opens a TEditor on a value cell and writes what it holds when the edit is confirmed.
class TParamDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  TParamDelegate(TShell& shell, TParamModel& model, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Finish(QWidget* editor, bool commit);

  TShell& m_shell;
  TParamModel& m_model;
  bool m_finishing = false;
};

class TParamList : public QTreeView {
  Q_OBJECT
public:
  TParamList(TShell& shell, TParamModel& model, QWidget* parent);

  TParamModel& Model() { return m_model; }
  bool Editing() const { return state() == QAbstractItemView::EditingState; }
  // Confirms an open editor and closes it.
  void EndEdit();
  int FocusedRow() const;
  // A click on a value: switches a two-entry list, else opens the editor.
  void ActivateValue(int row);
  // The name column as wide as the widest caption.
  void FitNames();

  // The edit commands on the focused row (while no editor is open).
  TCommandContext& Context() { return m_commands; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void BindCommands();
  bool OnBoundary(const QPoint& at) const;
  void SetNameWidth(int width);
  static constexpr int kNoDrag = INT_MIN;

  TShell& m_shell;
  TParamModel& m_model;
  TCommandContext m_commands;
  int m_dragOffset = kNoDrag;  // from the pointer to the boundary, while it is dragged
  int m_wantedWidth = 0;       // of the names: fitted to them, or as the user dragged it
};

} // namespace gs
