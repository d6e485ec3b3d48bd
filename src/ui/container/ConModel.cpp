// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/container/ConModel.h"

#include "formats/FileFunctions.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "shell/ConDocument.h"
#include "shell/Library.h"
#include "ui/controls/HintMark.h"
#include "ui/controls/IconList.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QPalette>
#include <QTimer>

namespace gs {

// The library may be null: then no file is ever looked up or registered, and each file entry shows
// its file name.
TConModel::TConModel(TConDocument& document, TLibrary* library, QObject* parent)
    : QAbstractItemModel(parent), m_document(document), m_library(library) {}

bool TConModel::Blocked() const {
  return m_document.Blocked();
}

// In an unblocked container every item gets a row, hidden ones included. Only a blocked container
// leaves its hidden items out.
bool TConModel::Shown(const TItem& item) const {
  return !item.Hidden() || !Blocked();
}

// When the container is unblocked, the row is the child's index. When it is blocked, the row
// counts shown children only. Example: children A (shown), B (hidden), C (shown) and row 1: A
// brings the row to 0, B is skipped, and C is returned.
TItem* TConModel::ChildAt(const TItem& parent, int row) const {
  if (!Blocked()) return row < parent.ChildCount() ? &parent.Child(row) : nullptr;
  for (int i = 0; i < parent.ChildCount(); ++i)
    if (Shown(parent.Child(i)) && row-- == 0) return &parent.Child(i);
  return nullptr;
}

// The root has no parent and so no row (-1). In a blocked container the row is the number of shown
// siblings before the item.
int TConModel::RowOf(const TItem& item) const {
  const TItem* parent = item.ParentItem();
  if (!parent) return -1;
  if (!Blocked()) return item.Index();
  int row = 0;
  for (int i = 0; i < parent->ChildCount(); ++i) {
    if (&parent->Child(i) == &item) return row;
    if (Shown(parent->Child(i))) ++row;
  }
  return -1;
}

// One walk over the children instead of a RowOf call per child. In a blocked container, hidden
// children have no entry.
std::unordered_map<const TItem*, int> TConModel::RowsOf(const TItem& parent) const {
  std::unordered_map<const TItem*, int> rows;
  rows.reserve(size_t(parent.ChildCount()));
  int row = 0;
  for (int i = 0; i < parent.ChildCount(); ++i)
    if (Shown(parent.Child(i))) rows.emplace(&parent.Child(i), row++);
  return rows;
}

// The pointer is the TItem that index() or IndexOf passed to createIndex.
TItem* TConModel::ItemAt(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TItem*>(index.internalPointer()) : nullptr;
}

QModelIndex TConModel::IndexOf(const TItem* item) const {
  // The root and any item without a row map to the invalid index, so the root's children sit at
  // the top level.
  if (!item || item == &m_document.Container().Root() || !Shown(*item)) return {};
  const int row = RowOf(*item);
  return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<TItem*>(item));
}

QModelIndex TConModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column != 0) return {};
  // An invalid parent stands for the container's root.
  const TItem& p = parent.isValid() ? *ItemAt(parent) : m_document.Container().Root();
  TItem* child = ChildAt(p, row);
  return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex TConModel::parent(const QModelIndex& child) const {
  const TItem* item = ItemAt(child);
  return item ? IndexOf(item->ParentItem()) : QModelIndex();
}

int TConModel::rowCount(const QModelIndex& parent) const {
  // Only column 0 has children. In a blocked container the count has to agree with the shown
  // children that ChildAt and RowOf count.
  if (parent.column() > 0) return 0;
  const TItem& p = parent.isValid() ? *ItemAt(parent) : m_document.Container().Root();
  return Blocked() ? p.VisibleChildCount() : p.ChildCount();
}

int TConModel::columnCount(const QModelIndex&) const {
  return 1;
}

// Lookups are cached per file name. A file the library does not know yet is cached as unknown, and
// its row shows the file name. If the file exists, it is queued for registration, which runs on a
// zero-delay timer once the current paint is over. A missing file, or a model without a library,
// stays unknown until the next reset.
const TConModel::TEntry& TConModel::EntryOf(const TItem& item) const {
  const auto it = m_entries.constFind(item.FileName());
  if (it != m_entries.constEnd()) return *it;
  TEntry entry;
  if (const TLibItem* known = m_library ? m_library->FindEntry(item.FileName()) : nullptr) {
    entry = {known->DisplayTitle(), known->Hint.DisplayText(), known->Icon, true};
  } else if (m_library && QFileInfo(item.FileName()).isFile()) {
    // Registering may ask the user (an unreadable file): not while painting.
    m_pending.insert(item.FileName(), !item.Hidden());
    // One timer serves every file met in one paint. m_pending holds each name once, and the last
    // visibility wins.
    if (!m_registerQueued) {
      m_registerQueued = true;
      QTimer::singleShot(0, const_cast<TConModel*>(this), [this] { const_cast<TConModel*>(this)->RegisterPending(); });
    }
  }
  return *m_entries.insert(item.FileName(), entry);
}

void TConModel::RegisterPending() {
  m_registerQueued = false;
  if (m_pending.isEmpty() || !m_library) return;
  // The queue is taken before registering, so files met while the library asks the user go to a
  // new round.
  const auto pending = std::exchange(m_pending, {});
  m_library->BeginUpdate(0);
  for (auto it = pending.begin(); it != pending.end(); ++it) m_library->RegisterFile(it.key(), it.value());
  m_library->EndUpdate();
  // What the library now knows shows in place: the tree stays as it is.
  m_entries.clear();
  RefreshRows(m_document.Container().Root());
}

void TConModel::RefreshRows(const TItem& parent) {
  // An empty parent has no range to report, and index(rows - 1) would be invalid.
  const int rows = rowCount(IndexOf(&parent));
  if (rows == 0) return;
  const QModelIndex p = IndexOf(&parent);
  Q_EMIT dataChanged(index(0, 0, p), index(rows - 1, 0, p));
  // The recursion skips childless items and folders without rows.
  for (int i = 0; i < parent.ChildCount(); ++i)
    if (parent.Child(i).ChildCount() > 0 && Shown(parent.Child(i))) RefreshRows(parent.Child(i));
}

QString TConModel::DisplayText(const TItem& item) const {
  // A name wins. A folder without a name shows nothing, and a file shows the library's title or
  // else its file name.
  if (!item.Name().IsEmpty()) return item.Name().DisplayText();
  if (item.Kind() != ikFile) return QString();
  const TEntry& entry = EntryOf(item);
  return entry.known ? entry.title : ExtractFileName(item.FileName());
}

QVariant TConModel::data(const QModelIndex& index, int role) const {
  const TItem* item = ItemAt(index);
  if (!item) return {};
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    return DisplayText(*item);
  case Qt::DecorationRole:
    if (item->Kind() == ikFolder) return QIcon::fromTheme(QStringLiteral("folder"), KindIcon(ftNone));
    return IconList().IconOr(EntryOf(*item).icon, FileTypeOf(item->FileName()));
  case Qt::ForegroundRole:
    // Hidden items reach the view only in an unblocked container, where they are greyed.
    if (item->Hidden()) return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    break;
  case Qt::FontRole: {
    if (item->Kind() != ikFile) break;
    // Either callback may be unset, and an empty result underlines nothing.
    const QString master = MasterFile ? MasterFile() : QString();
    const QString list = ListFile ? ListFile() : QString();
    if ((!master.isEmpty() && SameText(master, item->FileName())) || (!list.isEmpty() && SameText(list, item->FileName()))) {
      QFont underlined;
      underlined.setUnderline(true);
      return underlined;
    }
    break;
  }
  case Qt::ToolTipRole: {
    // The item's own hint comes first, and a file without one borrows the library's. The tooltip
    // puts the file name on the first line, then the wrapped hint. With neither, there is no
    // tooltip.
    QString hint = item->Hint().DisplayText();
    if (hint.isEmpty() && item->Kind() == ikFile) hint = EntryOf(*item).hint;
    hint.replace(u'\t', u' ');
    const QString file = item->FileName();
    if (hint.isEmpty()) return file.isEmpty() ? QVariant() : QVariant(file);
    return file.isEmpty() ? WrapHint(hint) : file + u'\n' + WrapHint(hint);
  }
  case kHintRole:
    // Only the item's own hint, never the library's.
    return item->Hint().IsEmpty() ? QString() : item->Hint().DisplayText();
  }
  return {};
}

bool TConModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TItem* item = ItemAt(index);
  // The model changes nothing itself, so without OnRename the edit is refused.
  if (!item || role != Qt::EditRole || !OnRename) return false;
  OnRename(*item, value.toString());
  return true;
}

Qt::ItemFlags TConModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // A blocked container allows no renaming in place. A file never has children, so the view draws
  // no expand mark for it.
  if (!Blocked()) f |= Qt::ItemIsEditable;
  if (ItemAt(index)->Kind() == ikFile) f |= Qt::ItemNeverHasChildren;
  return f;
}

void TConModel::BeginUpdate() {
  // Updates nest through m_depth. Only the outermost one in a blocked container starts a reset,
  // and m_resetting then mutes every single-row notice until EndUpdate.
  if (m_depth++ > 0 || !Blocked()) return;
  m_resetting = true;
  beginResetModel();
}

void TConModel::EndUpdate() {
  // An unmatched call is ignored. The reset closing a blocked update also covers any Reset asked
  // for meanwhile, while a Reset asked for during an unblocked update runs now.
  if (m_depth == 0 || --m_depth > 0) return;
  if (std::exchange(m_resetting, false)) {
    m_resetPending = false;
    m_entries.clear();
    endResetModel();
  } else if (std::exchange(m_resetPending, false)) {
    Reset();
  }
}

void TConModel::ItemInserting(TItem& parent, int index) {
  if (m_resetting) return;
  // A blocked change outside an update becomes a reset of its own, and m_single makes ItemInserted
  // end that reset.
  if (Blocked()) {
    m_single = true;
    return beginResetModel();
  }
  // This must come before the item enters the tree. In an unblocked container, index is also the
  // row.
  beginInsertRows(IndexOf(&parent), index, index);
}

void TConModel::ItemInserted() {
  if (m_resetting) return;
  if (std::exchange(m_single, false)) return endResetModel();
  endInsertRows();
}

void TConModel::ItemDeleting(TItem& item) {
  if (m_resetting) return;
  if (Blocked()) {
    m_single = true;
    return beginResetModel();
  }
  // item.Index() is the row only because an unblocked container shows every child.
  const int row = item.Index();
  beginRemoveRows(IndexOf(item.ParentItem()), row, row);
}

void TConModel::ItemDeleted() {
  if (m_resetting) return;
  if (std::exchange(m_single, false)) return endResetModel();
  endRemoveRows();
}

void TConModel::ItemChanged(TItem& item) {
  if (m_resetting) return;
  // An item without a row, such as a hidden one in a blocked container, sends no signal.
  const QModelIndex index = IndexOf(&item);
  if (index.isValid()) Q_EMIT dataChanged(index, index);
}

void TConModel::Reset() {
  // Inside an update the rows are being told of one by one: the reset waits for its end.
  if (m_depth > 0) {
    m_resetPending = true;
    return;
  }
  beginResetModel();
  m_entries.clear();
  endResetModel();
}

} // namespace gs
