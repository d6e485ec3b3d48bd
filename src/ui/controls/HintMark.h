// SPDX-License-Identifier: GPL-3.0-or-later
// Hints in lists: the role that carries an item's hint, the tooltip made of it, and
// THintMarkDelegate, which paints a grey "*" after the text of a first-column item that has a
// hint, so that hints can be found without pointing at every row.
#pragma once

#include <QString>
#include <QStyledItemDelegate>

namespace gs {

// The role that carries an item's hint text (empty without a hint), in every model that shows
// hints.
constexpr int kHintRole = Qt::UserRole + 1;

// The hint as a tooltip: word-wrapped at 45 characters.
QString WrapHint(const QString& text, int width = 45);

class THintMarkDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace gs
