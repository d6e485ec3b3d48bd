// SPDX-License-Identifier: GPL-3.0-or-later
// TParseModel: the generator panel's Parse page. One top row per named parse group with its
// elements as children; the elements of the unnamed group are top rows themselves, after the
// groups. The model keeps its own copy of the figures, taken under the session's lock, so that
// painting never waits for the job; the parse only grows during a run, so a refresh appends
// what is new and updates the figures.
#pragma once

#include "shell/ParseBlock.h"
#include "ui/controls/ModelReorder.h"

#include <QAbstractItemModel>
#include <optional>
#include <vector>

namespace gs {

class TSession;

enum TParseColumn { pcValue, pcSize, pcLength, pcCount, pcPercent, pcRatio, pcColumnCount };

// The order of parse values: whole numbers first by value, then texts without regard to case
// (ties by code, so the order is total).
bool ParseValueLess(const QString& a, const QString& b);

class TParseModel : public TReorderable<QAbstractItemModel> {
  Q_OBJECT
public:
  explicit TParseModel(TSession& session, QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  void sort(int column, Qt::SortOrder order) override;

  // Takes the whole parse again.
  void Reload();
  // Appends what the parse gained since the last call and takes the new figures; a parse
  // that shrank (a new session) is taken again whole.
  void Refresh();
  void Clear();

  bool IsGroup(const QModelIndex& index) const;
  // The group key or element value of a row.
  QString Value(const QModelIndex& index) const;
  // An element's row as it goes into a dictionary; nothing for a group's row.
  std::optional<TParseChoice> Choice(const QModelIndex& index) const;
  int SortColumn() const { return m_sortColumn; }
  Qt::SortOrder SortOrder() const { return m_order; }

private:
  struct TElement {
    QString value;
    quint32 count = 0;
    double percent = 0, ratio = 0;
  };
  struct TGroup {
    QString key;
    quint32 count = 0;
    std::vector<TElement> elements;
    std::vector<int> order;  // display row -> element
  };
  // A row: the group and, for an element, its index (-1 for the group row).
  struct TNode {
    int group;
    int element;
  };

  TNode NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(TNode node, int column) const;
  int TopGroups() const { return int(m_top.size()); }
  QModelIndex GroupIndex(int group) const;
  bool Less(const TGroup& group, int a, int b) const;
  void SortRows();
  // Copies the group's figures; false when they were the same.
  bool TakeFigures(int group);

  TSession& m_session;
  std::vector<TGroup> m_groups;  // in the parse's order
  std::vector<int> m_top;        // display row -> named group
  std::vector<int> m_topRow;     // group -> display row (-1 for the unnamed group)
  int m_unnamed = -1;
  int m_sortColumn = -1;
  Qt::SortOrder m_order = Qt::AscendingOrder;
};

} // namespace gs
