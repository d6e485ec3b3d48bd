// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chars/CharModel.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace gs {
namespace {

// A set character whose first code point is in one of these three categories is refused.
bool IsMark(QChar::Category category) {
  return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
         category == QChar::Mark_Enclosing;
}

// A character that can stand in a cell and in the one-line stored value.
bool MayJoinSet(const QString& character) {
  // visible becomes true at the first code point that is neither whitespace nor a format
  // character. An empty string, or one of only blanks and format characters, is refused.
  bool visible = false;
  bool first = true;
  for (const char32_t code : character.toUcs4()) {
    const QChar::Category category = QChar::category(code);
    if (category == QChar::Other_Control || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph || category == QChar::Other_Surrogate)
      return false;
    // For example, "e" followed by a combining acute is accepted, while a lone combining acute is
    // refused.
    if (first && IsMark(category)) return false;
    first = false;
    if (!QChar::isSpace(code) && category != QChar::Other_Format) visible = true;
  }
  return visible;
}

QString CodePoints(const QString& character) {
  QStringList codes;
  for (const char32_t code : character.toUcs4())
    codes << QStringLiteral("U+") + QString::number(uint(code), 16).toUpper().rightJustified(4, u'0');
  return codes.join(u' ');
}

} // namespace

QStringList SplitCharacters(const QString& text) {
  QStringList characters;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype start = 0;
  // Each boundary found ends one cluster, and start follows behind it. Empty text yields an empty
  // list.
  while (finder.toNextBoundary() != -1) {
    const qsizetype end = finder.position();
    if (end > start) characters << text.mid(start, end - start);
    start = end;
  }
  return characters;
}

QString FirstSetCharacter(const QString& text) {
  for (const QString& character : SplitCharacters(text))
    if (MayJoinSet(character)) return character;
  return {};
}

TCharModel::TCharModel(QString& chars, QObject* parent) : QAbstractTableModel(parent), m_chars(chars) {
  // One column is used until the grid calls SetFit.
  m_cells = SplitCharacters(chars);
  Reshape(0);
}

QString TCharModel::Char(int position) const {
  return position >= 0 && position < Count() ? m_cells[position] : QString();
}

void TCharModel::SetFit(int columns) {
  m_fit = std::max(1, columns);
  // The model reshapes only when the effective column count changes. For example, with 3
  // characters, a fit going from 5 to 8 keeps 3 columns and emits nothing.
  if (std::min(m_fit, Count()) == m_columns) return;
  Q_EMIT Reshaping();
  Reshape(0);
  Q_EMIT Reshaped();
}

int TCharModel::PositionOf(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this) return -1;
  // Cells are numbered row by row. For example, with 7 characters in 3 columns, row 2 column 1
  // gives 7, which is past the end, so the result is -1.
  const int position = index.row() * m_columns + index.column();
  return position < Count() ? position : -1;
}

QModelIndex TCharModel::IndexOf(int position) const {
  if (position < 0 || position >= Count() || m_columns == 0) return {};
  return index(position / m_columns, position % m_columns);
}

void TCharModel::Insert(int position, const QString& character) {
  QStringList cells = m_cells;
  // An out-of-range position prepends or appends. Splitting the joined text again can fuse the new
  // text with a neighbour, so the count may grow by less than one.
  cells.insert(std::clamp(position, 0, Count()), character);
  SetCells(SplitCharacters(cells.join(QString())));
}

void TCharModel::Remove(int position) {
  if (position < 0 || position >= Count()) return;
  QStringList cells = m_cells;
  cells.removeAt(position);
  SetCells(SplitCharacters(cells.join(QString())));
}

void TCharModel::Reload() {
  SetCells(SplitCharacters(m_chars));
}

void TCharModel::SetCells(const QStringList& cells) {
  int first = 0;
  const int common = int(std::min(cells.size(), m_cells.size()));
  while (first < common && cells[first] == m_cells[first]) ++first;
  // An unchanged list returns without signals and leaves the settings string untouched.
  if (first == common && cells.size() == m_cells.size()) return;
  Q_EMIT Reshaping();
  m_cells = cells;
  // The settings' string is rewritten through the reference.
  m_chars = cells.join(QString());
  Reshape(first);
  Q_EMIT Reshaped();
}

// Brings the rows and columns to what the cells need, then tells which cells show another
// character from firstChanged on.
void TCharModel::Reshape(int firstChanged) {
  const int count = Count();
  const int columns = std::min(m_fit, count);
  const int rows = columns == 0 ? 0 : (count + columns - 1) / columns;
  // A different column count moves every cell to another place, so the whole grid is refreshed.
  if (columns != m_columns) firstChanged = 0;  // the cells flow into other places
  // Removals come before insertions. Each count is updated between begin and end, so rowCount and
  // columnCount always match what the view has been told.
  if (columns < m_columns) {
    beginRemoveColumns({}, columns, m_columns - 1);
    m_columns = columns;
    endRemoveColumns();
  }
  if (rows < m_rows) {
    beginRemoveRows({}, rows, m_rows - 1);
    m_rows = rows;
    endRemoveRows();
  }
  if (columns > m_columns) {
    beginInsertColumns({}, m_columns, columns - 1);
    m_columns = columns;
    endInsertColumns();
  }
  if (rows > m_rows) {
    beginInsertRows({}, m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
  }
  // Refreshes from the row that holds firstChanged to the end. For example, firstChanged 7 with 3
  // columns refreshes rows 2 onward.
  if (m_columns > 0 && firstChanged < m_rows * m_columns)
    Q_EMIT dataChanged(index(firstChanged / m_columns, 0), index(m_rows - 1, m_columns - 1));
}

int TCharModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_rows;
}

int TCharModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_columns;
}

QVariant TCharModel::data(const QModelIndex& index, int role) const {
  const int position = PositionOf(index);
  if (position < 0) return {};
  switch (role) {
  case Qt::DisplayRole: return m_cells[position];
  case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  case Qt::ToolTipRole: return CodePoints(m_cells[position]);
  default: return {};
  }
}

Qt::ItemFlags TCharModel::flags(const QModelIndex& index) const {
  // Cells past the end are neither enabled nor selectable, though the delegate still paints them.
  return PositionOf(index) < 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace gs
