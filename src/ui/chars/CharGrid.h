// SPDX-License-Identifier: GPL-3.0-or-later
// TCharGrid: the characters window's grid of square cells over a TCharModel. It gives the model
// the number of columns that fit its width, paints the focused cell in the selection colour,
// keeps the focus on the same place of the set while the cells flow, and turns Enter and a
// double click into Send and Delete into Delete; the arrows left and right stay in their row.
#pragma once

#include <QTableView>

namespace gs {

class TCharModel;

class TCharGrid : public QTableView {
  Q_OBJECT
public:
  static constexpr int kCellSize = 29;

  TCharGrid(TCharModel& model, QWidget* parent = nullptr);

  // The place in the set of the focused cell; -1 when no character is focused.
  int FocusedPosition() const;
  // Focuses the cell of the character at position (the last one past the end).
  void FocusPosition(int position);
  void SetShowGrid(bool show);
  // The columns that a view of this size shows, at least one.
  int FittingColumns() const;

Q_SIGNALS:
  void SendRequested();
  void DeleteRequested();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void Refit();
  void KeepFocus();

  TCharModel& m_model;
  int m_focused = -1;     // the focused place in the set, kept while the cells flow
  bool m_reshaping = false;
};

} // namespace gs
