// SPDX-License-Identifier: GPL-3.0-or-later
// TVarListModel: the variables of a dictionary's header as the rows of the properties dialog:
// "Name" (grey for a variable that is no parameter) and "Value" (the default as shown, grey
// when it is a placeholder), with the hint and the raw default as tooltips.
#pragma once

#include <QAbstractTableModel>

namespace gs {

class TVariables;

class TVarListModel : public QAbstractTableModel {
public:
  enum { colName, colValue, colCount };

  explicit TVarListModel(TVariables& variables, QObject* parent = nullptr);  // not owned

  // After the table changed: the rows are read again.
  void Reset();
  // A row shows something else.
  void RowChanged(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The text of the Value column: the default as its options show it, a blank one bracketed.
  QString ValueText(int row) const;
  bool IsPlaceholder(int row) const;

private:
  TVariables& m_variables;
};

} // namespace gs
