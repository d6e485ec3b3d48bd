// SPDX-License-Identifier: GPL-3.0-or-later
// TParseList: the list of the generator panel's Parse page. A header click sorts by that
// column and flips the direction; Copy gives the rows as text, Copy as Line the values alone;
// Add to Collection (also Enter, and a double click on an element) sends the selected elements
// on (OnSend).
#pragma once

#include "shell/ParseBlock.h"
#include "ui/base/CommandContext.h"

#include <QModelIndexList>
#include <QTreeView>
#include <functional>
#include <vector>

namespace gs {

class TParseModel;

class TParseList : public QTreeView {
  Q_OBJECT
public:
  TParseList(TParseModel& model, QWidget* parent);

  TParseModel& Model() { return m_model; }
  // The selected rows in display order (each once), groups before their elements.
  QModelIndexList SelectedRows() const;
  // One row a line, its cells separated by tabs.
  QString RowsText() const;
  // The values of the selected rows with nothing between them.
  QString ValuesLine() const;
  // The selected elements in display order; the groups' rows are left out.
  std::vector<TParseChoice> SelectedChoices() const;
  // Sorts by column as a header click does: that column, the direction flipped.
  void SortBy(int column);

  // Copy, Copy as Line, Select All and Add to Collection; the other edit commands stop here.
  TCommandContext& Context() { return m_commands; }

  std::function<void()> OnSend;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool ElementSelected() const;

  TParseModel& m_model;
  TCommandContext m_commands;
};

} // namespace gs
