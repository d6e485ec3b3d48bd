// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/PkgModel.h"

#include "formats/FileFunctions.h"
#include "formats/LangFrm.h"
#include "platform/FileTimes.h"
#include "platform/Text.h"
#include "ui/controls/TreeColumns.h"
#include "shell/Packages.h"
#include "ui/controls/IconList.h"

#include <algorithm>

namespace gs {
namespace {

// Caption ids and English defaults of the columns, in TColumn order.
const TColumnCaption kColumns[TPkgModel::colCount] = {{2403, u"Title"}, {2404, u"Author"}, {2405, u"Created"}, {2406, u"Installed"}};

} // namespace

// Takes a snapshot of the store's packages sorted by the default column and order, then hooks the
// add and delete notifications.
TPkgModel::TPkgModel(TPackages& packages, QObject* parent) : TReorderable(parent), m_packages(packages) {
  for (int i = 0; i < packages.Count(); ++i) m_rows.push_back(&packages.Package(i));
  std::stable_sort(m_rows.begin(), m_rows.end(), [this](const TPackage* a, const TPackage* b) { return Less(a, b); });
  m_packages.OnPackageAdd = [this](TPackages&, TPackage& p) { Add(p); };
  m_packages.OnPackageDelete = [this](TPackages&, TPackage& p) { Remove(p); };
}

TPkgModel::~TPkgModel() {
  m_packages.OnPackageAdd = nullptr;
  m_packages.OnPackageDelete = nullptr;
}

// A flat table: only the root has rows, so any valid parent has no children.
int TPkgModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.size());
}

int TPkgModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colCount;
}

TPackage* TPkgModel::PackageAt(const QModelIndex& index) const {
  // Null for an invalid index or a row past the end.
  if (!index.isValid() || index.row() >= int(m_rows.size())) return nullptr;
  return m_rows[size_t(index.row())];
}

QModelIndex TPkgModel::IndexOf(const TPackage* package) const {
  const auto it = std::find(m_rows.begin(), m_rows.end(), package);
  // The index is always in column 0; invalid when the package has no row.
  return it == m_rows.end() ? QModelIndex() : index(int(it - m_rows.begin()), 0);
}

QVariant TPkgModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  // checkIndex has made sure the row lies within rowCount, so the dereference stays in range.
  const TPackage& p = *m_rows[size_t(index.row())];
  switch (role) {
  case Qt::DisplayRole:
    switch (index.column()) {
    case colTitle: return p.Title.DisplayText();
    case colAuthor: return p.Author;
    case colCreated: return MomentText(p.Created);
    case colInstalled: return MomentText(p.Installed);
    }
    break;
  case Qt::DecorationRole:
    if (index.column() == colTitle) return KindIcon(ftInstaller);
    break;
  case Qt::ToolTipRole:
    if (index.column() == colTitle) return p.Folder;
    break;
  }
  return {};
}

QVariant TPkgModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return ColumnHeader(kColumns, colCount, section, orientation, role);
}

Qt::ItemFlags TPkgModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool TPkgModel::Less(const TPackage* a, const TPackage* b) const {
  // Descending order swaps the operands; any column not matched below sorts by title.
  if (m_sortOrder == Qt::DescendingOrder) std::swap(a, b);
  switch (m_sortColumn) {
  case colAuthor: return CompareText(a->Author, b->Author) < 0;
  case colCreated: return a->Created < b->Created;
  case colInstalled: return a->Installed < b->Installed;
  default: return CompareText(a->Title.DisplayText(), b->Title.DisplayText()) < 0;
  }
}

void TPkgModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= colCount) return;
  Reorder([this](const QModelIndex& index) { return PackageAt(index); },
          [&] {
            m_sortColumn = column;
            m_sortOrder = order;
            std::stable_sort(m_rows.begin(), m_rows.end(), [this](const TPackage* a, const TPackage* b) { return Less(a, b); });
          },
          [this](const std::vector<TPackage*>& packages, const QModelIndexList& before) {
            QModelIndexList after;
            for (int i = 0; i < before.size(); ++i) {
              // The package recorded for each old index is looked up again after the sort; the old
              // column is kept.
              const QModelIndex row = IndexOf(packages[size_t(i)]);
              after.push_back(row.isValid() ? row.siblingAtColumn(before[i].column()) : QModelIndex());
            }
            return after;
          });
}

void TPkgModel::Add(TPackage& package) {
  // upper_bound with the sorting comparator keeps the rows in order; among equal keys the new row
  // goes last.
  const auto at = std::upper_bound(m_rows.begin(), m_rows.end(), &package,
                                   [this](const TPackage* a, const TPackage* b) { return Less(a, b); });
  const int row = int(at - m_rows.begin());
  beginInsertRows({}, row, row);
  m_rows.insert(m_rows.begin() + row, &package);
  endInsertRows();
}

void TPkgModel::Remove(TPackage& package) {
  const QModelIndex at = IndexOf(&package);
  // A package with no row is ignored.
  if (!at.isValid()) return;
  beginRemoveRows({}, at.row(), at.row());
  m_rows.erase(m_rows.begin() + at.row());
  endRemoveRows();
}

void TPkgModel::Refresh() {
  // The re-sort moves rows that changed their sort key; dataChanged then repaints every cell,
  // since fields may change without the row moving. An empty table emits nothing.
  sort(m_sortColumn, m_sortOrder);
  if (!m_rows.empty()) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, colCount - 1));
}

void TPkgModel::Retranslate() {
  // Only the headers are signalled, because no cell text comes from language strings.
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, colCount - 1);
}

} // namespace gs
