// SPDX-License-Identifier: GPL-3.0-or-later
// TSummaryModel: the generator panel's Summary page: five groups of figures of the session.
// A collapsed group shows in its own row what its last row shows.
#pragma once

#include "shell/Summary.h"

#include <QAbstractItemModel>
#include <functional>

namespace gs {

class TSession;

class TSummaryModel : public QAbstractItemModel {
  Q_OBJECT
public:
  // tryCount: the try count setting, read at every refresh.
  TSummaryModel(TSession& session, std::function<quint32()> tryCount, QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Takes the session's figures again and repaints them.
  void Refresh();
  void SetExpanded(int group, bool expanded);
  // The distinct lines the master dictionary can make, read at every refresh (empty: unknown).
  void SetPossible(std::function<QString()> possible) { m_possible = std::move(possible); }

private:
  TSession& m_session;
  std::function<quint32()> m_tryCount;
  std::function<QString()> m_possible;
  std::vector<TSummaryGroup> m_groups;
  std::vector<bool> m_collapsed;
};

} // namespace gs
