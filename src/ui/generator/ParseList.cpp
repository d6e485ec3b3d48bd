// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/ParseList.h"

#include "ui/controls/Clipboard.h"

#include "ui/generator/ParseModel.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace gs {
namespace {

// Display order: a row's place among its ancestors' places.
std::vector<int> PathOf(QModelIndex index) {
  std::vector<int> path;
  // Each step up inserts the row at the front, so the path reads from the top row down: an element
  // at row 2 under top row 1 gives {1, 2}, and top row 3 gives {3}. Compared as vectors, {1} comes
  // before {1, 2}, which comes before {2}, so a group sorts just ahead of its own elements.
  for (; index.isValid(); index = index.parent()) path.insert(path.begin(), index.row());
  return path;
}

} // namespace

TParseList::TParseList(TParseModel& model, QWidget* parent) : QTreeView(parent), m_model(model) {
  setObjectName(QStringLiteral("Parse"));
  setModel(&model);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  header()->setSectionsClickable(true);
  header()->setSortIndicatorShown(true);
  // No column is marked at first, matching a model that has not been sorted yet.
  header()->setSortIndicator(-1, Qt::AscendingOrder);
  // The value takes the room; the figures need only a few digits.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(pcValue, QHeaderView::Stretch);
  // Every column after the value column, from pcSize to the last, gets the width of this sample
  // figure plus 8 pixels.
  const int figure = fontMetrics().horizontalAdvance(QStringLiteral("00000.000")) + 8;
  for (int column = pcSize; column < pcColumnCount; ++column) header()->resizeSection(column, figure);
  header()->setMinimumSectionSize(24);
  // A header click goes through SortBy, which sorts the model and sets the indicator to match.
  connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { SortBy(column); });
  m_commands.Attach(this);
  // Copy, Copy as Line and Select All stay enabled only while their condition holds, so an empty
  // selection disables both copies.
  const auto selected = [this] { return selectionModel()->hasSelection(); };
  m_commands.Bind("EditCopy", [this] { SetClipboardText(RowsText()); }, selected);
  m_commands.Bind("EditCopyAsLine", [this] { SetClipboardText(ValuesLine()); }, selected);
  m_commands.Bind("EditSelectAll", [this] { selectAll(); }, [this] { return m_model.rowCount() > 0; });
  // Only elements make answers: a selection of groups alone sends nothing.
  m_commands.Bind("SessionSend", [this] { if (OnSend) OnSend(); }, [this] { return ElementSelected(); });
  // A group's row opens and closes on a double click, as rows of a tree do.
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    // Only an element's row sends on a double click; a group's row is left to the tree's own
    // handling.
    if (!m_model.IsGroup(index) && OnSend) OnSend();
  });
}

bool TParseList::ElementSelected() const {
  // The loop is true at the first selected row that is not a group, and false for an empty
  // selection.
  for (const QModelIndex& row : selectionModel()->selectedRows())
    if (!m_model.IsGroup(row)) return true;
  return false;
}

void TParseList::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Plain Enter sends when an element is selected. A modified Enter, or a selection of groups
  // alone, falls through to the tree.
  if (enter && event->modifiers() == Qt::NoModifier && ElementSelected() && OnSend) return OnSend();
  QTreeView::keyPressEvent(event);
}

void TParseList::SortBy(int column) {
  // The first click of a column sorts ascending, every further click flips.
  const bool same = column == m_model.SortColumn();
  const Qt::SortOrder order =
      same && m_model.SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  m_model.sort(column, order);
  header()->setSortIndicator(column, order);
}

QModelIndexList TParseList::SelectedRows() const {
  // selectedRows gives one column-0 index per selected row, in no set order. Keying each row by
  // its path and sorting puts them in display order.
  QModelIndexList rows = selectionModel()->selectedRows();
  std::vector<std::pair<std::vector<int>, QModelIndex>> keyed;
  for (const QModelIndex& row : rows) keyed.emplace_back(PathOf(row), row);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  rows.clear();
  for (const auto& k : keyed) rows.push_back(k.second);
  return rows;
}

QString TParseList::RowsText() const {
  QString text;
  for (const QModelIndex& row : SelectedRows()) {
    QStringList cells;
    for (int column = 0; column < m_model.columnCount(); ++column)
      cells << m_model.index(row.row(), column, row.parent()).data().toString();
    text += cells.join(u'\t') + u'\n';
  }
  return text;
}

QString TParseList::ValuesLine() const {
  QString line;
  // Value gives a group's key for a group row, so selected groups add their keys to the line too.
  for (const QModelIndex& row : SelectedRows()) line += m_model.Value(row);
  return line;
}

std::vector<TParseChoice> TParseList::SelectedChoices() const {
  std::vector<TParseChoice> choices;
  for (const QModelIndex& row : SelectedRows())
    if (std::optional<TParseChoice> choice = m_model.Choice(row)) choices.push_back(std::move(*choice));
  return choices;
}

} // namespace gs
