// SPDX-License-Identifier: GPL-3.0-or-later
// TResultList: the list of the generator panel's Result page. It copies (the routed edit
// command) and sends the selected lines to a collection with Enter or a double click. A list
// view of rows of one size keeps a number a row where a tree view keeps a record of 40 bytes:
// 40 MB for a million lines.
#pragma once

#include "ui/base/CommandContext.h"

#include <QListView>
#include <functional>
#include <vector>

namespace gs {

class TResultModel;

class TResultList : public QListView {
  Q_OBJECT
public:
  TResultList(TResultModel& model, QWidget* parent);

  TResultModel& Model() { return m_model; }
  // The selected rows, in display order.
  std::vector<int> SelectedRows() const;

  // Copy, Select All and Add to Collection; the other edit commands stop here.
  TCommandContext& Context() { return m_commands; }

  // The progress display stands in for the rows during a long run: the status above a bar,
  // the percentage below it. The rows coming meanwhile reach the view when it goes.
  void ShowProgress(int percent, const QString& status);
  void HideProgress();
  bool ProgressShown() const { return m_progress >= 0; }

  std::function<void()> OnSend;
  // The context menu of a line, at a global position: the line under the mouse (or the focused
  // one, from the keyboard) is selected first. Elsewhere the menu is the panel's.
  std::function<void(const QPoint&)> OnLineMenu;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void BindCommands();
  void PaintProgress();

  TResultModel& m_model;
  TCommandContext m_commands;
  int m_progress = -1;  // percent; -1 while the rows are shown
  QString m_status;
};

} // namespace gs
