// SPDX-License-Identifier: GPL-3.0-or-later
// TLibModel: the library's visible collections, dictionaries and containers under three group
// rows (Containers, Dictionaries, Collections), each group sorted by the chosen column. The
// library's notifications keep it in step; an empty group has no children (the pane hides it).
#pragma once

#include "shell/Library.h"
#include "ui/controls/ModelReorder.h"

#include <QAbstractItemModel>
#include <array>
#include <vector>

namespace gs {

class TLibModel : public TReorderable<QAbstractItemModel> {
  Q_OBJECT
public:
  enum TColumn { colTitle, colAuthor, colAdded, colChanged, colCount };
  enum TGroup { grContainers, grDictionaries, grCollections, grCount };

  explicit TLibModel(TLibrary& library, QObject* parent = nullptr);
  ~TLibModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  void sort(int column, Qt::SortOrder order) override;

  // The entry of a row; null for a group row.
  TLibItem* ItemAt(const QModelIndex& index) const;
  QModelIndex IndexOf(const TLibItem* item) const;
  // The group an entry is listed under; -1 for a kind the pane does not list.
  static int GroupOf(const TLibItem& item);
  // The file of the master dictionary, underlined.
  void SetMasterFile(const QString& fileName);
  void Retranslate();

Q_SIGNALS:
  // The user asked to see an entry (the library's ShowFile): the pane selects it and comes
  // forward. An entry added or re-read otherwise only takes its row.
  void EntryShown(const QModelIndex& index);

private:
  void Subscribe();
  void BeginUpdate();
  void EndUpdate();
  void Rebuild();
  void SortGroups();
  void AddRow(TLibItem& item);
  void RemoveRow(TLibItem& item);
  void ChangeRow(TLibItem& item);
  bool Less(const TLibItem* a, const TLibItem* b) const;

  TLibrary& m_library;
  std::array<std::vector<TLibItem*>, grCount> m_groups;
  QString m_masterFile;
  int m_sortColumn = colTitle;
  Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
  // While the library is in an update the model is in a reset: single-row changes wait for
  // the rebuild at its end.
  int m_updateDepth = 0;
};

} // namespace gs
