// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/LinkListModel.h"

#include "model/Links.h"
#include "platform/Paths.h"
#include "ui/controls/TreeColumns.h"

#include <algorithm>

namespace gs {
namespace {

// The captions are in column enum order: colName first, then colFileName. Each has its language id
// and a fallback text.
const TColumnCaption kCaptions[] = {{3323, u"Name"}, {3325, u"Filename"}};

} // namespace

TLinkListModel::TLinkListModel(TLinks& links, const QString& baseFolder, QObject* parent)
    : QAbstractTableModel(parent), m_links(links), m_baseFolder(baseFolder) {
  Reset();
}

// The rows are pointers into links, rebuilt and sorted inside a model reset. Views drop every
// index they hold, so call this after links were added or removed.
void TLinkListModel::Reset() {
  beginResetModel();
  m_rows.clear();
  for (int i = 0; i < m_links.Count(); ++i) m_rows.push_back(m_links.Link(i));
  Order();
  endResetModel();
}

// The key is the title for colName and the full file name otherwise, compared without regard to
// case. The sort is stable, so rows with equal keys keep their previous relative order. Descending
// order only flips the sign of the comparison.
void TLinkListModel::Order() {
  const auto key = [this](const TLink* link) { return m_sortColumn == colName ? link->Title().DisplayText() : link->FileName(); };
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](const TLink* a, const TLink* b) {
    const int c = key(a).compare(key(b), Qt::CaseInsensitive);
    return m_order == Qt::AscendingOrder ? c < 0 : c > 0;
  });
}

// Out-of-range columns are ignored. Each persistent index is remapped by the link it pointed to.
// The links under the indices are recorded before Order runs, then found again with RowOf, so a
// view's current row follows its link.
void TLinkListModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= colCount) return;
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  std::vector<TLink*> links;
  for (const QModelIndex& index : before) links.push_back(m_rows[size_t(index.row())]);
  m_sortColumn = column;
  m_order = order;
  Order();
  QModelIndexList after;
  // Each remapped index keeps its original column and changes only its row.
  for (size_t i = 0; i < links.size(); ++i) after.push_back(index(RowOf(links[i]), before[int(i)].column()));
  changePersistentIndexList(before, after);
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Returns null for any row outside 0..count-1.
TLink* TLinkListModel::LinkAt(int row) const {
  return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : nullptr;
}

// A linear search over the rows, returning -1 when the link is not in the model.
int TLinkListModel::RowOf(const TLink* link) const {
  const auto it = std::find(m_rows.begin(), m_rows.end(), link);
  return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

int TLinkListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.size());
}

int TLinkListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colCount;
}

// Only the display and tooltip roles give data. The Filename column shows the name relative to the
// base folder and gives the full path as its tooltip.
QVariant TLinkListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid) || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
  const TLink& link = *m_rows[size_t(index.row())];
  if (index.column() == colName) return link.Title().DisplayText();
  return role == Qt::ToolTipRole ? link.FileName() : MakeRelative(m_baseFolder, link.FileName());
}

QVariant TLinkListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return ColumnHeader(kCaptions, colCount, section, orientation, role);
}

} // namespace gs
