// SPDX-License-Identifier: GPL-3.0-or-later
// TRowSync: keeps two lists on the same row while a condition holds: focusing or scrolling a
// row of one focuses or scrolls the same row of the other. The Result page and the List page
// use it when the last run made exactly one line per list line.
#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;

namespace gs {

class TRowSync : public QObject {
  Q_OBJECT
public:
  TRowSync(QAbstractItemView& a, QAbstractItemView& b, std::function<bool()> active, QObject* parent);

private:
  void Link(QAbstractItemView& from, QAbstractItemView& to);

  std::function<bool()> m_active;
  bool m_busy = false;  // a move made here is not echoed back
};

} // namespace gs
