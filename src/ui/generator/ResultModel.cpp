// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/ResultModel.h"

#include "engine/Session.h"
#include "formats/LangFrm.h"
#include "shell/Buffers.h"
#include "ui/generator/ResultSort.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <numeric>

namespace gs {

bool IsSent(const TResultStore& results, int line) {
  return results.Checked(line);
}

void MarkSent(TResultStore& results, int line) {
  results.SetChecked(line, true);
}

// The sorter is created as the model's child, and Reload fills the rows at once, so rowCount is
// already right when a view attaches.
TResultModel::TResultModel(TSession& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session), m_sorter(new TResultSorter(session.Results(), this)) {
  Reload();
}

// Bumping the generation makes a pending SortLater callback drop its result. Reset stops the
// worker and waits for it before the rows are replaced. Under the lock the rows become 0..n-1, for
// example {0,1,2} for three lines. They are sorted in place if a sort was asked, and all of them
// are shown.
void TResultModel::Reload() {
  ++m_generation;
  m_sorter->Reset();
  beginResetModel();
  {
    const auto lock = m_session.Lock();
    m_rows.resize(size_t(m_session.Results().Count()));
    std::iota(m_rows.begin(), m_rows.end(), 0u);
    if (m_sorted) SortRows();
    m_shown = m_rows.size();
  }
  endResetModel();
}

void TResultModel::SortRows() {
  SortResultLines(m_session.Results(), m_rows, m_order);
}

void TResultModel::SetPresort(bool on) {
  // Runs already sorted stay: the rows only grow until the next reload or clear drops them.
  m_presort = on;
}

// The new generation is recorded as the one the sort works for. Until it changes, ShowHeldRows
// keeps back the rows that arrive, so they come in with the sorted reset. Presorting stops here
// because the merge takes over.
void TResultModel::SortLater(Qt::SortOrder order) {
  m_sorted = true;
  m_order = order;
  m_presort = false;
  const quint64 generation = ++m_generation;
  m_sortGeneration = generation;
  m_sorter->SortAll(m_rows, order, [this, generation](std::vector<quint32> lines) {
    // If rows were added or the page was reloaded since, the generations differ: for example a
    // sort started at generation 5 and a Refresh that moved it to 6. The sorted order is then
    // thrown away.
    if (generation != m_generation || lines.size() != m_rows.size()) return;
    beginResetModel();
    m_rows = std::move(lines);
    m_shown = m_rows.size();
    endResetModel();
    if (OnSorted) OnSorted();
  });
}

// Joins the sorter's worker, which reads the lines' texts; call it before those texts change.
void TResultModel::WaitForSorter() {
  m_sorter->Wait();
}

// Stops the worker at its next run and waits for it before the model's members go.
TResultModel::~TResultModel() {
  m_sorter->Reset();
}

void TResultModel::Refresh() {
  const auto lock = m_session.Lock();
  const int count = m_session.Results().Count();
  // Fewer lines than rows means the session's results were replaced, so everything is taken again.
  if (count < int(m_rows.size())) return Reload();
  if (count == int(m_rows.size())) return;
  ++m_generation;
  for (int i = int(m_rows.size()); i < count; ++i) m_rows.push_back(quint32(i));
  // Rows are shown when nothing holds them and either no run is on, there are few rows, or the
  // rows have doubled since the last showing. For example, with 30000 shown, 50000 rows stay held
  // and 60000 are shown.
  if (!m_hold && (!m_running || m_rows.size() <= kFewRows || m_rows.size() >= 2 * m_shown)) ShowHeldRows();
  // All rows are passed, and the sorter takes only those past the ones it already has.
  if (m_presort) m_sorter->Feed(m_rows);
}

void TResultModel::ShowHeldRows() {
  // Rows a sort under way will bring come with it, laid out once.
  if (m_shown == m_rows.size() || m_sortGeneration == m_generation) return;
  // Announces just the held tail: with 30000 shown and 60000 rows, rows 30000..59999.
  beginInsertRows({}, int(m_shown), int(m_rows.size()) - 1);
  m_shown = m_rows.size();
  endInsertRows();
}

void TResultModel::Hold(bool on) {
  m_hold = on;
  if (!on) ShowHeldRows();
}

void TResultModel::SetRunning(bool on) {
  m_running = on;
  if (!on && !m_hold) ShowHeldRows();
}

void TResultModel::Clear() {
  ++m_generation;
  m_sorter->Reset();  // the worker reads the lines that are about to go
  beginResetModel();
  m_rows.clear();
  m_shown = 0;
  endResetModel();
}

int TResultModel::rowCount(const QModelIndex& parent) const {
  // Only the first m_shown rows exist for the view; the rest stay held.
  return parent.isValid() ? 0 : int(m_shown);
}

int TResultModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colCount;
}

QVariant TResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= colCount) return {};
  // The text column gets one language string and the seed column another.
  return LangString(TLangSection::Strings, section == colText ? 135 : 136);
}

QVariant TResultModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const int line = LineAt(index.row());
  if (index.column() == colSeed) {
    if (role == Qt::DisplayRole) {
      const auto lock = m_session.Lock();
      const std::optional<quint32> seed = m_session.Origins().SeedOf(line);
      return seed ? QString::number(*seed) : QString();
    }
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  // The text and the sent mark are read without the lock, which the session's writer may hold
  // for a while: a line the page knows stays where it is until the page is cleared, and only
  // this thread changes it (sending, re-rolling).
  switch (role) {
  // Tabs are taken out of the shown text, as they are in Copy.
  case Qt::DisplayRole: return m_session.Results().Text(line).toString().remove(u'\t');
  case Qt::ForegroundRole:
    // A sent line is drawn in the palette's disabled text colour.
    if (IsSent(m_session.Results(), line)) return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    break;
  }
  return {};
}

Qt::ItemFlags TResultModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

void TResultModel::sort(int column, Qt::SortOrder order) {
  // Only the text column sorts; the sort runs at once, inside Reload, under the session's lock.
  if (column != colText) return;
  m_sorted = true;
  m_order = order;
  Reload();
}

QString TResultModel::Copy(const std::vector<int>& rows) const {
  const auto lock = m_session.Lock();
  const TResultStore& results = m_session.Results();
  // The collection buffer is cleared first, so it ends up holding copies of exactly these lines.
  // Empty rows leave it empty and return an empty string.
  ColBuffer().Clear();
  QString text;
  for (int row : rows) {
    ColBuffer().AddCopy(*results.MakeLine(LineAt(row)));
    text += results.Text(LineAt(row)).toString().remove(u'\t');
    text += u'\n';
  }
  return text;
}

std::vector<std::unique_ptr<TColLine>> TResultModel::LinesToSend(const std::vector<int>& rows) const {
  const auto lock = m_session.Lock();
  std::vector<std::unique_ptr<TColLine>> lines;
  lines.reserve(rows.size());
  for (int row : rows) {
    lines.push_back(m_session.Results().MakeLine(LineAt(row)));
    lines.back()->SetChecked(false);  // the sent mark is the result's own
  }
  return lines;
}

void TResultModel::MarkRowsSent(const std::vector<int>& rows) {
  {
    const auto lock = m_session.Lock();
    // The lock is released before dataChanged is sent, so views that repaint do not wait on it.
    for (int row : rows) MarkSent(m_session.Results(), LineAt(row));
  }
  for (int row : rows) Q_EMIT dataChanged(index(row, colText), index(row, colSeed));
}

std::vector<int> TResultModel::RowsOf(const std::vector<int>& lines) const {
  // A byte map indexed by line, as long as the largest line plus one. For lines {5,2} it has six
  // entries, with 2 and 5 set. Held rows are not searched.
  std::vector<char> wanted;
  for (int line : lines) {
    if (size_t(line) >= wanted.size()) wanted.resize(size_t(line) + 1);
    wanted[size_t(line)] = 1;
  }
  std::vector<int> rows;
  for (size_t row = 0; row < m_shown; ++row)
    if (m_rows[row] < wanted.size() && wanted[m_rows[row]]) rows.push_back(int(row));
  return rows;
}

void TResultModel::LinesChanged(const std::vector<int>& lines) {
  for (int row : RowsOf(lines)) Q_EMIT dataChanged(index(row, colText), index(row, colSeed));
}

} // namespace gs
