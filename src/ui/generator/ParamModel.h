// SPDX-License-Identifier: GPL-3.0-or-later
// TParamModel: the rows of the settings panel's parameter list: one a parameter of the master
// dictionary with its caption and shown value, then the generation count (unless a parameter
// "String" takes the list). Values live in "Dictionaries.ini"; writes go there and the count
// to the program's fields.
#pragma once

#include "shell/ParamTable.h"
#include "ui/generator/ShownValue.h"

#include <QAbstractTableModel>
#include <functional>
#include <optional>

namespace gs {

class TShell;

class TParamModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum { colName, colValue, colCount };

  explicit TParamModel(TShell& shell, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Takes the master dictionary's parameters again (not during a run: the job walks it).
  void Rebuild();
  // The stored values, the count or the list changed: every row is shown again. The window
  // calls it when "Dictionaries.ini" or the count tells of a change, so writes here need not.
  void Repaint();
  const TParamTable& Table() const { return m_table; }

  bool IsCountRow(int row) const { return row == m_table.Count(); }
  const TEditorOptions& OptionsOf(int row) const;
  // The stored value, or the dictionary default; the count on the count row.
  QString Value(int row) const;
  TShownValue Shown(int row) const;
  // Two entries of a fixed pick list: a click switches between them.
  bool Toggles(int row) const;

  // Writes text as its options normalise it (the count through the fields).
  void Write(int row, const QString& text);
  // One step to the next (+1) or previous (-1) value; false when there is none.
  bool Step(int row, int delta);
  // The dictionary default again; the count's default on the count row.
  void ResetValue(int row);
  // Whether Cut and Delete would change the value: the count always can, a parameter when its
  // value differs from the empty value's normalisation and its pick list is not fixed.
  bool CanClear(int row) const;
  void ClearValue(int row);

  // Whether a path fits the value column; set by the list.
  std::function<bool(const QString& path)> Fits;

private:
  TShownContext Context() const;

  TShell& m_shell;
  TParamTable m_table;
};

} // namespace gs
