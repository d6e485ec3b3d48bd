// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/collection/ColModel.h"

#include "formats/LangFrm.h"
#include "platform/FileTimes.h"
#include "platform/Text.h"
#include "ui/controls/TreeColumns.h"

#include <QStringList>
#include <algorithm>
#include <iterator>

namespace gs {
namespace {

// Ids 3130 to 3135 in "Captions".
const TColumnCaption kColumns[TColModel::colCount] = {
    {3130, u"Line"}, {3131, u"Rating"}, {3132, u"Group"}, {3133, u"Checked"}, {3134, u"Length"}, {3135, u"Changed"},
};

} // namespace

TColModel::TColModel(TColFile& file, QObject* parent) : TReorderable(parent), m_file(file) {
  m_rows.reserve(size_t(file.Count()));
  for (int i = 0; i < file.Count(); ++i) m_rows.push_back(&file.Line(i));
  SortRows();
}

int TColModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.size());
}

int TColModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colCount;
}

QVariant TColModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const TColLine& line = *m_rows[size_t(index.row())];
  switch (role) {
  case Qt::DisplayRole:
    switch (index.column()) {
    case colLine: return line.Text();
    case colRating: return ShowGraphics || line.Rating() == 0 ? QString() : QString::number(line.Rating());
    case colGroup: return line.Group();
    case colChecked: return ShowGraphics ? QString() : LangString(TLangSection::Strings, line.Checked() ? 7 : 8);
    case colLength: return QString::number(line.Text().size());
    case colChanged: return MomentText(line.Changed());
    }
    break;
  case Qt::EditRole:
    if (index.column() == colLine) return line.Text();
    break;
  case Qt::ToolTipRole:
    if (!line.Hint().IsEmpty()) return WrapHint(line.Hint().DisplayText());
    break;
  case HintRole:
    return line.Hint().IsEmpty() ? QString() : line.Hint().DisplayText();
  case Qt::UserRole:
    if (index.column() == colRating) return int(line.Rating());
    if (index.column() == colChecked) return line.Checked();
    break;
  case Qt::TextAlignmentRole:
    if (index.column() == colChecked) return int(Qt::AlignCenter);
    if (index.column() == colLength) return int(Qt::AlignRight | Qt::AlignVCenter);
    break;
  }
  return {};
}

QVariant TColModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return ColumnHeader(kColumns, colCount, section, orientation, role);
}

Qt::ItemFlags TColModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  if (index.column() == colLine) f |= Qt::ItemIsEditable;
  return f;
}

bool TColModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.column() != colLine || !checkIndex(index, CheckIndexOption::IndexIsValid)) return false;
  TColLine& line = *m_rows[size_t(index.row())];
  if (OnEditText) OnEditText(line, value.toString());
  else line.SetText(value.toString());
  return true;
}

bool TColModel::Less(const TColLine* a, const TColLine* b) const {
  const bool down = m_sortOrder == Qt::DescendingOrder;
  if (down) std::swap(a, b);
  switch (m_sortColumn) {
  case colRating: return a->Rating() < b->Rating();
  case colGroup: return a->Group() < b->Group();
  case colChecked: return a->Checked() < b->Checked();
  case colLength: return a->Text().size() < b->Text().size();
  case colChanged: return a->Changed() < b->Changed();
  default: return CompareText(a->Text(), b->Text()) < 0;
  }
}

void TColModel::SortRows() {
  const auto less = [this](const TColLine* a, const TColLine* b) { return Less(a, b); };
  if (!std::is_sorted(m_rows.begin(), m_rows.end(), less)) std::stable_sort(m_rows.begin(), m_rows.end(), less);
}

void TColModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= colCount) return;
  ReorderRows([&] {
    m_sortColumn = column;
    m_sortOrder = order;
    SortRows();
  });
}

void TColModel::ReorderRows(const std::function<void()>& reorder) {
  Reorder([this](const QModelIndex& index) { return m_rows[size_t(index.row())]; }, reorder,
          [this](const std::vector<TColLine*>& lines, const QModelIndexList& before) {
            // Where each row went: one pass over the new order.
            QHash<const TColLine*, int> rows;
            rows.reserve(before.size());
            for (const TColLine* line : lines) rows.insert(line, -1);
            for (int r = 0; r < int(m_rows.size()); ++r)
              if (auto it = rows.find(m_rows[size_t(r)]); it != rows.end()) *it = r;
            QModelIndexList after;
            for (int i = 0; i < before.size(); ++i) after.push_back(index(rows.value(lines[size_t(i)]), before[i].column()));
            return after;
          });
}

int TColModel::RowOf(const TColLine* line) const {
  const auto it = std::find(m_rows.begin(), m_rows.end(), line);
  return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

void TColModel::BeginUpdate() {
  if (m_depth++ > 0) return;
  m_coming.clear();
  m_comingSet.clear();
  m_gone.clear();
  m_changed.clear();
  m_changedSet.clear();
  m_tooMany = false;
  m_allChanged = false;
}

void TColModel::EndUpdate() {
  if (m_depth == 0 || --m_depth > 0) return;
  if (m_tooMany) {
    Rebuild();
  } else {
    RemoveGone();
    PlaceChanged();
    InsertComing();
  }
  m_coming.clear();
  m_comingSet.clear();
  m_gone.clear();
  m_changed.clear();
  m_changedSet.clear();
}

void TColModel::Rebuild() {
  beginResetModel();
  m_rows.clear();
  m_rows.reserve(size_t(m_file.Count()));
  for (int i = 0; i < m_file.Count(); ++i) m_rows.push_back(&m_file.Line(i));
  SortRows();
  endResetModel();
}

void TColModel::LineInserted(TColLine& line) {
  const bool alone = !Updating();
  if (alone) BeginUpdate();
  if (m_gone.erase(&line) > 0) {
    // Out and back in within one update: the row stays and shows what the line holds now.
    LineChanged(line);
  } else if (!m_tooMany) {
    m_coming.push_back(&line);
    m_comingSet.insert(&line);
    m_tooMany = m_coming.size() + m_gone.size() > kMostRowChanges;
  }
  if (alone) EndUpdate();
}

void TColModel::LineDeleting(TColLine& line) {
  const bool alone = !Updating();
  if (alone) BeginUpdate();
  if (m_comingSet.erase(&line) > 0) {
    std::erase(m_coming, &line);  // it never became a row
  } else if (!m_tooMany) {
    m_gone.insert(&line);
    m_tooMany = m_coming.size() + m_gone.size() > kMostRowChanges;
  }
  if (alone) EndUpdate();
}

void TColModel::LineChanged(TColLine& line) {
  const bool alone = !Updating();
  if (alone) BeginUpdate();
  if (m_tooMany || m_allChanged || m_comingSet.count(&line)) {
    // Nothing to keep: the end rebuilds, re-sorts everything, or places the new line.
  } else if (m_changed.size() >= kMostRowChanges) {
    m_allChanged = true;
    m_changed.clear();
    m_changedSet.clear();
  } else if (m_changedSet.insert(&line).second) {
    m_changed.push_back(&line);
  }
  if (alone) EndUpdate();
}

// The rows of the lines that went, bottom up, each run of neighbours as one removal.
void TColModel::RemoveGone() {
  if (m_gone.empty()) return;
  std::vector<int> rows;
  rows.reserve(m_gone.size());
  if (m_gone.size() == 1) {
    if (const int row = RowOf(*m_gone.begin()); row >= 0) rows.push_back(row);
  } else {
    for (int r = 0; r < int(m_rows.size()); ++r)
      if (m_gone.count(m_rows[size_t(r)])) rows.push_back(r);
  }
  for (int i = int(rows.size()) - 1; i >= 0;) {
    int j = i;
    while (j > 0 && rows[size_t(j - 1)] == rows[size_t(j)] - 1) --j;
    const int first = rows[size_t(j)], last = rows[size_t(i)];
    beginRemoveRows({}, first, last);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
    endRemoveRows();
    i = j - 1;
  }
  for (const TColLine* line : m_gone) m_changedSet.erase(line);
}

// Changed rows are repainted, then take their places in the sort: one by a move, more by
// merging them into the rest, very many by sorting again.
void TColModel::PlaceChanged() {
  if (m_allChanged) {
    if (!m_rows.empty()) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, colCount - 1));
    return ReorderRows([this] { SortRows(); });
  }
  std::erase_if(m_changed, [this](const TColLine* line) { return !m_changedSet.count(line); });
  if (m_changed.empty()) return;
  if (m_changed.size() == 1) {
    const int row = RowOf(m_changed.front());
    if (row < 0) return;
    Q_EMIT dataChanged(index(row, 0), index(row, colCount - 1));
    return MoveToPlace(row);
  }
  int first = rowCount(), last = -1;
  for (int r = 0; r < rowCount(); ++r)
    if (m_changedSet.count(m_rows[size_t(r)])) {
      first = std::min(first, r);
      last = r;
    }
  if (last < 0) return;
  Q_EMIT dataChanged(index(first, 0), index(last, colCount - 1));
  ReorderRows([this] { MergeChanged(); });
}

// The changed lines leave the rows, sorted among themselves, and are merged back in.
void TColModel::MergeChanged() {
  const auto less = [this](const TColLine* a, const TColLine* b) { return Less(a, b); };
  std::vector<TColLine*> changed;
  std::erase_if(m_rows, [&](TColLine* line) {
    if (!m_changedSet.count(line)) return false;
    changed.push_back(line);
    return true;
  });
  std::stable_sort(changed.begin(), changed.end(), less);
  std::vector<TColLine*> merged;
  merged.reserve(m_rows.size() + changed.size());
  std::merge(m_rows.begin(), m_rows.end(), changed.begin(), changed.end(), std::back_inserter(merged), less);
  m_rows = std::move(merged);
}

// Moves the row whose line changed to where the sort puts it; the rows around it are in order.
void TColModel::MoveToPlace(int row) {
  TColLine* line = m_rows[size_t(row)];
  const auto less = [this](const TColLine* a, const TColLine* b) { return Less(a, b); };
  int target = row;  // the row it goes before, in the rows as they are now
  if (row > 0 && Less(line, m_rows[size_t(row - 1)]))
    target = int(std::upper_bound(m_rows.begin(), m_rows.begin() + row, line, less) - m_rows.begin());
  else if (row + 1 < int(m_rows.size()) && Less(m_rows[size_t(row + 1)], line))
    target = int(std::upper_bound(m_rows.begin() + row + 1, m_rows.end(), line, less) - m_rows.begin());
  if (target == row || target == row + 1) return;
  const int to = target > row ? target - 1 : target;
  // Told as a change of the rows in between, with every persistent index carried to its row's
  // new place: a move or layout signal would make the view lay out every row again (tens of
  // milliseconds for a million lines). The frame carries its selection (RowMoving, RowMoved).
  Q_EMIT RowMoving(row, to);
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& index : before) after.push_back(this->index(MovedRow(index.row(), row, to), index.column()));
  changePersistentIndexList(before, after);
  if (to < row) std::rotate(m_rows.begin() + to, m_rows.begin() + row, m_rows.begin() + row + 1);
  else std::rotate(m_rows.begin() + row, m_rows.begin() + row + 1, m_rows.begin() + to + 1);
  // Every row between changed. A tree view goes through each changed row it is told of (a
  // quarter of a microsecond a row, a tenth of a second over half a million), and it holds no
  // row's texts: the rows it shows are told, the others are read when they come into view.
  int top = std::min(row, to), bottom = std::max(row, to);
  if (ShownRows) {
    const auto [first, last] = ShownRows();
    top = std::max(top, first);
    bottom = std::min(bottom, last);
  }
  if (top <= bottom) Q_EMIT dataChanged(index(top, 0), index(bottom, colCount - 1));
  Q_EMIT RowMoved(row, to);
}

int MovedRow(int r, int from, int to) {
  if (r == from) return to;
  if (from < to && r > from && r <= to) return r - 1;
  if (to < from && r >= to && r < from) return r + 1;
  return r;
}

// The lines that came in, each at its place in the sort; lines that go to one place come as
// one insertion.
void TColModel::InsertComing() {
  if (m_coming.empty()) return;
  const auto less = [this](const TColLine* a, const TColLine* b) { return Less(a, b); };
  std::stable_sort(m_coming.begin(), m_coming.end(), less);
  for (size_t i = 0; i < m_coming.size();) {
    const int row = int(std::upper_bound(m_rows.begin(), m_rows.end(), m_coming[i], less) - m_rows.begin());
    // The following ones that sort before the row after this place come with it.
    size_t j = i + 1;
    while (j < m_coming.size() && (row == int(m_rows.size()) || Less(m_coming[j], m_rows[size_t(row)]))) ++j;
    beginInsertRows({}, row, row + int(j - i) - 1);
    m_rows.insert(m_rows.begin() + row, m_coming.begin() + long(i), m_coming.begin() + long(j));
    endInsertRows();
    i = j;
  }
}

void TColModel::Retranslate() {
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, colCount - 1);
  if (!m_rows.empty()) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, colCount - 1));
}

} // namespace gs
