// SPDX-License-Identifier: GPL-3.0-or-later
// TPkgModel: the installed packages as a sortable table (title, author, created, installed),
// kept in step with the store's add and delete notifications while it exists.
#pragma once

#include "ui/controls/ModelReorder.h"

#include <QAbstractTableModel>
#include <vector>

namespace gs {

class TPackage;
class TPackages;

class TPkgModel : public TReorderable<QAbstractTableModel> {
  Q_OBJECT
public:
  enum TColumn { colTitle, colAuthor, colCreated, colInstalled, colCount };

  explicit TPkgModel(TPackages& packages, QObject* parent = nullptr);
  // Unhooks the store's notifications.
  ~TPkgModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  void sort(int column, Qt::SortOrder order) override;

  TPackage* PackageAt(const QModelIndex& index) const;
  QModelIndex IndexOf(const TPackage* package) const;
  void Retranslate();
  // After an installation changed the packages' fields: rows shown and sorted again.
  void Refresh();

private:
  bool Less(const TPackage* a, const TPackage* b) const;
  void Add(TPackage& package);
  void Remove(TPackage& package);

  TPackages& m_packages;
  std::vector<TPackage*> m_rows;
  int m_sortColumn = colTitle;
  Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace gs
