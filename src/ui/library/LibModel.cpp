// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/LibModel.h"

#include "formats/FileFunctions.h"
#include "formats/LangFrm.h"
#include "platform/FileTimes.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/controls/HintMark.h"
#include "ui/controls/IconList.h"
#include "ui/controls/TreeColumns.h"

#include <QFont>
#include <algorithm>

namespace gs {
namespace {

// Group rows have no parent and carry this id; an entry's internal id is its group.
constexpr quintptr kGroupRow = quintptr(-1);
// Indexed by TGroup in the same order as kGroupKinds: the Strings-section id of each group row's
// caption.
const std::uint16_t kGroupStrings[TLibModel::grCount] = {302, 301, 300};
// The file kind each group lists, by TGroup index; GroupOf searches this table, so an item of any
// other kind is never listed.
const TFileType kGroupKinds[TLibModel::grCount] = {ftContainer, ftDictionary, ftCollection};
// Ids 2301 to 2304 in "Captions".
const TColumnCaption kColumns[TLibModel::colCount] = {{2301, u"Title"}, {2302, u"Author"}, {2303, u"Added"}, {2304, u"Changed"}};

} // namespace

// Hooks the library's notifications and then fills the groups from the items already there; no
// reset is signalled because no view can be attached to the model yet.
TLibModel::TLibModel(TLibrary& library, QObject* parent) : TReorderable(parent), m_library(library) {
  Subscribe();
  Rebuild();
}

// Every callback set in Subscribe captures this, so all of them are cleared before the model goes
// away.
TLibModel::~TLibModel() {
  m_library.OnItemAdd = nullptr;
  m_library.OnItemShow = nullptr;
  m_library.OnItemChange = nullptr;
  m_library.OnItemDelete = nullptr;
  m_library.OnItemHide = nullptr;
  m_library.OnShowRequest = nullptr;
  m_library.OnBeginUpdate = nullptr;
  m_library.OnEndUpdate = nullptr;
}

void TLibModel::Subscribe() {
  // Adding and showing both go through AddRow, which ignores items already listed, hidden or of a
  // kind no group takes.
  m_library.OnItemAdd = [this](TLibrary&, TLibItem& item) { AddRow(item); };
  m_library.OnItemShow = [this](TLibrary&, TLibItem& item) { AddRow(item); };
  m_library.OnItemChange = [this](TLibrary&, TLibItem& item) { ChangeRow(item); };
  m_library.OnItemDelete = [this](TLibrary&, TLibItem& item) { RemoveRow(item); };
  // Hiding removes only the row; the item itself stays in the library.
  m_library.OnItemHide = [this](TLibrary&, TLibItem& item) { RemoveRow(item); };
  // Only an item that currently has a row can be shown; for a hidden or unlisted one nothing is
  // emitted.
  m_library.OnShowRequest = [this](TLibrary&, TLibItem& item) {
    const QModelIndex at = IndexOf(&item);
    if (at.isValid()) Q_EMIT EntryShown(at);
  };
  // Library updates may nest: the depth counter makes only the outermost begin start a model reset
  // and only the outermost end rebuild.
  m_library.OnBeginUpdate = [this](TLibrary&, int) { BeginUpdate(); };
  m_library.OnEndUpdate = [this](TLibrary&) { EndUpdate(); };
}

void TLibModel::BeginUpdate() {
  // Example: depth 0 to 1 calls beginResetModel; 1 to 2 only counts.
  if (m_updateDepth++ == 0) beginResetModel();
}

void TLibModel::EndUpdate() {
  // An end with depth already 0 is ignored; an inner end only counts down. Example: depth 2 goes
  // to 1 and returns, 1 goes to 0 and rebuilds.
  if (m_updateDepth == 0 || --m_updateDepth > 0) return;
  // The groups are rebuilt before endResetModel so that views querying after the reset see the new
  // rows.
  Rebuild();
  endResetModel();
}

// Rebuilds from nothing: each visible item of a listed kind goes to its group, then every group is
// sorted by the current column and order.
void TLibModel::Rebuild() {
  for (auto& group : m_groups) group.clear();
  for (int i = 0; i < m_library.Count(); ++i) {
    TLibItem& item = m_library.Item(i);
    const int g = GroupOf(item);
    if (g >= 0 && item.Visible()) m_groups[size_t(g)].push_back(&item);
  }
  SortGroups();
}

// A stable sort leaves items with equal keys in library order.
void TLibModel::SortGroups() {
  for (auto& group : m_groups)
    std::stable_sort(group.begin(), group.end(), [this](const TLibItem* a, const TLibItem* b) { return Less(a, b); });
}

int TLibModel::GroupOf(const TLibItem& item) {
  const TFileType kind = FileTypeOf(item.FileName);
  for (int g = 0; g < grCount; ++g)
    if (kGroupKinds[g] == kind) return g;
  return -1;
}

// Group rows are top-level with internal id kGroupRow; entries are children of a group's column 0
// and carry the group number as their internal id, which lets parent() rebuild the group index
// without stored pointers.
QModelIndex TLibModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= colCount) return {};
  // The top level always has grCount rows, even for empty groups.
  if (!parent.isValid()) return row < grCount ? createIndex(row, column, kGroupRow) : QModelIndex();
  // Only column 0 of a group row has children; entries and other columns have none.
  if (parent.internalId() != kGroupRow || parent.column() != 0) return {};
  const auto& group = m_groups[size_t(parent.row())];
  return row < int(group.size()) ? createIndex(row, column, quintptr(parent.row())) : QModelIndex();
}

QModelIndex TLibModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kGroupRow) return {};
  // The parent of an entry is its group row, always in column 0.
  return createIndex(int(child.internalId()), 0, kGroupRow);
}

int TLibModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return grCount;
  if (parent.internalId() != kGroupRow || parent.column() != 0) return 0;
  return int(m_groups[size_t(parent.row())].size());
}

int TLibModel::columnCount(const QModelIndex&) const {
  return colCount;
}

// Null for an invalid index, a group row or a row past the group's end, such as a stale index
// after a removal.
TLibItem* TLibModel::ItemAt(const QModelIndex& index) const {
  if (!index.isValid() || index.internalId() == kGroupRow) return nullptr;
  const auto& group = m_groups[size_t(index.internalId())];
  return index.row() < int(group.size()) ? group[size_t(index.row())] : nullptr;
}

// Linear search through all groups; the result is in column 0, and invalid when the item has no
// row.
QModelIndex TLibModel::IndexOf(const TLibItem* item) const {
  for (int g = 0; g < grCount; ++g) {
    const auto& group = m_groups[size_t(g)];
    const auto it = std::find(group.begin(), group.end(), item);
    if (it != group.end()) return createIndex(int(it - group.begin()), 0, quintptr(g));
  }
  return {};
}

QVariant TLibModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  // Group rows show only a caption and a bold font, and only in column 0.
  if (index.internalId() == kGroupRow) {
    if (index.column() != 0) return {};
    if (role == Qt::DisplayRole) return LangString(TLangSection::Strings, kGroupStrings[index.row()]);
    if (role == Qt::FontRole) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    return {};
  }
  const TLibItem* item = ItemAt(index);
  if (!item) return {};
  switch (role) {
  case Qt::DisplayRole:
    switch (index.column()) {
    case colTitle: return item->DisplayTitle();
    case colAuthor: return item->Author;
    case colAdded: return MomentText(item->Added);
    case colChanged: return MomentText(item->ContentStamp);
    }
    break;
  case Qt::DecorationRole:
    if (index.column() == colTitle) return IconList().IconOr(item->Icon, FileTypeOf(item->FileName));
    break;
  case Qt::ToolTipRole: {
    // Tabs become spaces; with an empty hint the tool tip is the file name alone, otherwise the
    // file name, a line break and the wrapped hint.
    QString hint = item->Hint.DisplayText();
    hint.replace(u'\t', u' ');
    return hint.isEmpty() ? item->FileName : item->FileName + u'\n' + WrapHint(hint);
  }
  case Qt::FontRole:
    // Only the title cell of the entry whose path matches the master file is underlined; an empty
    // master file underlines nothing.
    if (index.column() == colTitle && !m_masterFile.isEmpty() && SamePath(item->FileName, m_masterFile)) {
      QFont underlined;
      underlined.setUnderline(true);
      return underlined;
    }
    break;
  }
  return {};
}

QVariant TLibModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return ColumnHeader(kColumns, colCount, section, orientation, role);
}

Qt::ItemFlags TLibModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Group rows are enabled but not selectable, so a selection only ever holds entries.
  if (index.internalId() == kGroupRow) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool TLibModel::Less(const TLibItem* a, const TLibItem* b) const {
  // Swapping the operands for descending order lets one strict comparator serve both orders; any
  // column not matched below sorts by title.
  if (m_sortOrder == Qt::DescendingOrder) std::swap(a, b);
  switch (m_sortColumn) {
  case colAuthor: return CompareText(a->Author, b->Author) < 0;
  case colAdded: return a->Added < b->Added;
  case colChanged: return a->ContentStamp < b->ContentStamp;
  default: return CompareText(a->DisplayTitle(), b->DisplayTitle()) < 0;
  }
}

void TLibModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= colCount) return;
  // The first lambda gives the item behind an index (null for a group row), the second re-sorts,
  // and the third maps the items recorded for the old indexes to their new indexes in the same
  // order.
  Reorder([this](const QModelIndex& index) { return ItemAt(index); },
          [&] {
            m_sortColumn = column;
            m_sortOrder = order;
            SortGroups();
          },
          [this](const std::vector<TLibItem*>& items, const QModelIndexList& before) {
            // Group rows keep their places.
            QModelIndexList after;
            for (int i = 0; i < before.size(); ++i) {
              // A group row has no item and keeps its old index; an entry is looked up again in
              // the re-sorted groups.
              const QModelIndex entry = items[size_t(i)] ? IndexOf(items[size_t(i)]) : before[i];
              // The old column is kept; an entry that no longer has a row maps to an invalid
              // index.
              after.push_back(entry.isValid() ? entry.siblingAtColumn(before[i].column()) : QModelIndex());
            }
            return after;
          });
}

void TLibModel::AddRow(TLibItem& item) {
  // During an update the rebuild at its end picks the item up, so nothing is inserted now.
  if (m_updateDepth > 0) return;
  const int g = GroupOf(item);
  // The IndexOf check keeps an item from being listed twice when it is both added and shown.
  if (g < 0 || !item.Visible() || IndexOf(&item).isValid()) return;
  auto& group = m_groups[size_t(g)];
  // upper_bound with the sorting comparator keeps the group in order; among equal keys the new row
  // goes last.
  const auto at = std::upper_bound(group.begin(), group.end(), &item,
                                   [this](const TLibItem* a, const TLibItem* b) { return Less(a, b); });
  const int row = int(at - group.begin());
  // The parent is the group row's column 0 index, the same one index() gives as an entry's parent.
  beginInsertRows(index(g, 0), row, row);
  group.insert(group.begin() + row, &item);
  endInsertRows();
}

void TLibModel::RemoveRow(TLibItem& item) {
  const QModelIndex at = IndexOf(&item);
  if (!at.isValid()) return;
  // For an entry the internal id is its group number.
  auto& group = m_groups[at.internalId()];
  if (m_updateDepth > 0) {
    // The entry may be freed before the rebuild: no pointer to it may stay.
    group.erase(group.begin() + at.row());
    return;
  }
  beginRemoveRows(at.parent(), at.row(), at.row());
  group.erase(group.begin() + at.row());
  endRemoveRows();
}

void TLibModel::ChangeRow(TLibItem& item) {
  if (m_updateDepth > 0) return;
  const QModelIndex at = IndexOf(&item);
  // An item with no row is passed to AddRow, which still skips hidden items and unlisted kinds.
  if (!at.isValid()) return AddRow(item);
  // The whole row is repainted, then the groups are re-sorted because the change may have touched
  // the sort key.
  Q_EMIT dataChanged(at, at.siblingAtColumn(colCount - 1));
  sort(m_sortColumn, m_sortOrder);
}

// A name equal to the current one is ignored; otherwise every entry row of each non-empty group is
// repainted, so the old master loses its underline and the new one gains it.
void TLibModel::SetMasterFile(const QString& fileName) {
  if (fileName == m_masterFile) return;
  m_masterFile = fileName;
  for (int g = 0; g < grCount; ++g)
    if (rowCount(index(g, 0)) > 0)
      Q_EMIT dataChanged(index(0, 0, index(g, 0)), index(rowCount(index(g, 0)) - 1, colCount - 1, index(g, 0)));
}

// Column captions and group captions are looked up in the language strings again on the next
// query.
void TLibModel::Retranslate() {
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, colCount - 1);
  Q_EMIT dataChanged(index(0, 0), index(grCount - 1, 0));
}

} // namespace gs
