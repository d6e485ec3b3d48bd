// SPDX-License-Identifier: GPL-3.0-or-later
// TReorderable: a model base that changes the order of its rows and carries the persistent
// indexes (the selection, the current row) along with what they show.
#pragma once

#include <QAbstractItemModel>
#include <vector>

namespace gs {

template <class TBase>
class TReorderable : public TBase {
public:
  using TBase::TBase;

protected:
  // keyOf names what a persistent index shows; reorder changes the rows; place gives, for the
  // keys and the indexes as they were, the indexes afterwards.
  template <class TKeyOf, class TReorder, class TPlace>
  void Reorder(TKeyOf keyOf, TReorder reorder, TPlace place) {
    Q_EMIT this->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = this->persistentIndexList();
    std::vector<decltype(keyOf(QModelIndex()))> keys;
    keys.reserve(size_t(before.size()));
    for (const QModelIndex& index : before) keys.push_back(keyOf(index));
    reorder();
    if (!before.isEmpty()) this->changePersistentIndexList(before, place(keys, before));
    Q_EMIT this->layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }
};

} // namespace gs
