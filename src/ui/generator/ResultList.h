// SPDX-License-Identifier: GPL-3.0-or-later
// TResultList: the list of the generator panel's Result page. It copies (the routed edit
// command) and sends the selected lines to a collection with Enter or a double click. A list
// view of rows of one size keeps a number a row where a tree view keeps a record of 40 bytes:
// 40 MB for a million lines. The seed column, hidden unless shown, lies at the right of each
// row under a header of its own; the rows stay the list's.
#pragma once

#include "ui/base/CommandContext.h"

#include <QListView>
#include <functional>
#include <vector>

class QHeaderView;

namespace gs {

class TResultModel;

class TResultList : public QListView {
  Q_OBJECT
public:
  // Rows laid out between two events: a few ms.
  static constexpr int kLayoutBatch = 40000;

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

  // The column of the seed each line was drawn from; hidden at first.
  void SetSeedsShown(bool shown);
  bool SeedsShown() const { return m_seedsShown; }
  QHeaderView& Header() const { return *m_header; }

  std::function<void()> OnSend;
  // The context menu of a line, at a global position: the line under the mouse (or the focused
  // one, from the keyboard) is selected first. Elsewhere the menu is the panel's.
  std::function<void(const QPoint&)> OnLineMenu;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void updateGeometries() override;

private:
  void BindCommands();
  void PaintProgress();
  // Lays out at once the rows the batches have not reached yet.
  void FinishLayout();

  TResultModel& m_model;
  TCommandContext m_commands;
  QHeaderView* m_header;
  bool m_seedsShown = false;
  int m_progress = -1;  // percent; -1 while the rows are shown
  QString m_status;
};

} // namespace gs
