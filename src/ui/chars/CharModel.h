// SPDX-License-Identifier: GPL-3.0-or-later
// TCharModel: the characters window's set as a table of square cells filled row by row. A cell
// holds one whole character as a reader sees it (a grapheme cluster: a letter with its combining
// marks, a character outside the Basic Multilingual Plane, a flag), so no edit ever splits one.
// The set itself is a string owned by the settings; every edit writes it back.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace gs {

// The whole characters of text, in order.
QStringList SplitCharacters(const QString& text);
// The first character of text that may join the set, empty for none: control characters, line
// and paragraph separators, blanks (invisible in a cell, and lost at the ends of the stored
// value) and lone combining marks (they would fuse with the character before them) are passed
// over.
QString FirstSetCharacter(const QString& text);

class TCharModel : public QAbstractTableModel {
  Q_OBJECT
public:
  // chars: the set, kept up to date (not owned).
  explicit TCharModel(QString& chars, QObject* parent = nullptr);

  int Count() const { return int(m_cells.size()); }
  QString Char(int position) const;
  // The columns that fit the view (at least one); the grid has no more columns than characters.
  void SetFit(int columns);
  int Columns() const { return m_columns; }
  // The place of a cell in the set; -1 for a cell past the end or no cell.
  int PositionOf(const QModelIndex& index) const;
  QModelIndex IndexOf(int position) const;

  // Edits of the set; each writes the set back. What lands next to the new character is read
  // again as whole characters, as the stored set will be.
  void Insert(int position, const QString& character);
  void Remove(int position);
  // The set changed outside the model.
  void Reload();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
  // Around every change of the cells or of the grid's shape: the view keeps its focused
  // character through them.
  void Reshaping();
  void Reshaped();

private:
  void SetCells(const QStringList& cells);
  void Reshape(int firstChanged);

  QString& m_chars;
  QStringList m_cells;
  int m_fit = 1;
  int m_columns = 0;
  int m_rows = 0;
};

} // namespace gs
