// SPDX-License-Identifier: GPL-3.0-or-later
// TLinkListModel: the links of a dictionary as the rows of the properties dialog: "Name" (the
// title) and "Filename" (relative to the dictionary's folder), sorted by either column without
// regard to case.
#pragma once

#include <QAbstractTableModel>
#include <vector>

namespace gs {

class TLink;
class TLinks;

class TLinkListModel : public QAbstractTableModel {
public:
  enum { colName, colFileName, colCount };

  // links: not owned; baseFolder: the dictionary's folder.
  TLinkListModel(TLinks& links, const QString& baseFolder, QObject* parent = nullptr);

  // After links were added or deleted: the rows are read again, in the sort order.
  void Reset();
  TLink* LinkAt(int row) const;
  int RowOf(const TLink* link) const;

  int SortColumn() const { return m_sortColumn; }
  Qt::SortOrder SortOrder() const { return m_order; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
  void Order();

  TLinks& m_links;
  QString m_baseFolder;
  std::vector<TLink*> m_rows;
  int m_sortColumn = colName;
  Qt::SortOrder m_order = Qt::AscendingOrder;
};

} // namespace gs
