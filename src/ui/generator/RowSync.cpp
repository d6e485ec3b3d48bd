// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/RowSync.h"

#include <QAbstractItemView>
#include <QScrollBar>

namespace gs {

// Each view is linked to the other in turn, so either one can lead and the other follows.
TRowSync::TRowSync(QAbstractItemView& a, QAbstractItemView& b, std::function<bool()> active, QObject* parent)
    : QObject(parent), m_active(std::move(active)) {
  Link(a, b);
  Link(b, a);
}

void TRowSync::Link(QAbstractItemView& from, QAbstractItemView& to) {
  // m_busy stops the echo: selecting or scrolling in to fires to's own connections, which would
  // move from again. Rows outside to's model are ignored, including -1 when no row is under the
  // point. A focus change makes the same row current and selected and only brings it into view; a
  // scroll just puts that row at the top.
  const auto follow = [this, &to](int row, bool focus) {
    if (m_busy || row < 0 || row >= to.model()->rowCount() || !m_active()) return;
    m_busy = true;
    const QModelIndex same = to.model()->index(row, 0);
    if (focus) to.selectionModel()->setCurrentIndex(same, QItemSelectionModel::ClearAndSelect);
    to.scrollTo(same, focus ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtTop);
    m_busy = false;
  };
  connect(from.selectionModel(), &QItemSelectionModel::currentChanged, this,
          [follow](const QModelIndex& current) { follow(current.row(), true); });
  connect(from.verticalScrollBar(), &QScrollBar::valueChanged, this,
          [follow, &from] { follow(from.indexAt(QPoint(1, 1)).row(), false); });
}

} // namespace gs
