// SPDX-License-Identifier: GPL-3.0-or-later
// TConModel: the container's tree of folders and file entries. File entries show the title
// and icon the library knows for their file; a blocked container hides its hidden items. The
// model tells the view of each row that comes, goes or changes, so that the expanded folders,
// the selection and the scroll position survive an edit; a blocked container, whose rows skip
// its hidden items, is reset around a change instead.
#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <functional>
#include <unordered_map>

namespace gs {

class TConDocument;
class TItem;
class TLibrary;

class TConModel : public QAbstractItemModel {
  Q_OBJECT
public:
  TConModel(TConDocument& document, TLibrary* library, QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  TItem* ItemAt(const QModelIndex& index) const;
  // The row of every shown child of parent, in one pass.
  std::unordered_map<const TItem*, int> RowsOf(const TItem& parent) const;
  QModelIndex IndexOf(const TItem* item) const;
  // The document's notifications, forwarded by the frame.
  void BeginUpdate();
  void EndUpdate();
  void ItemInserting(TItem& parent, int index);
  void ItemInserted();
  void ItemDeleting(TItem& item);
  void ItemDeleted();
  void ItemChanged(TItem& item);
  // Everything shown again (the blocked state changed).
  void Reset();
  // The text a node shows: its name, else the library's title of the file, else the file name.
  QString DisplayText(const TItem& item) const;

  // The files shown underlined (the master dictionary and the list file).
  std::function<QString()> MasterFile, ListFile;
  // An in-place edit of a name.
  std::function<void(TItem&, const QString&)> OnRename;

private:
  struct TEntry {
    QString title, hint, icon;
    bool known = false;
  };
  bool Blocked() const;
  bool Shown(const TItem& item) const;
  TItem* ChildAt(const TItem& parent, int row) const;
  int RowOf(const TItem& item) const;
  const TEntry& EntryOf(const TItem& item) const;
  void RegisterPending();
  // Each row's texts and images again, row by row.
  void RefreshRows(const TItem& parent);

  TConDocument& m_document;
  TLibrary* m_library;
  // What the library said of each file, until the next reset.
  mutable QHash<QString, TEntry> m_entries;
  // Files met for the first time: entered in the library once painting is over.
  mutable QHash<QString, bool> m_pending;  // file -> visible entry
  mutable bool m_registerQueued = false;
  int m_depth = 0;
  bool m_resetting = false;  // a blocked container's update
  bool m_single = false;     // a blocked container's change outside an update
  bool m_resetPending = false;
};

} // namespace gs
