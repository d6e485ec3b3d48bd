// SPDX-License-Identifier: GPL-3.0-or-later
// THintMarkDelegate: paints a grey "*" after the text of a first-column item that has a hint
// (the model's HintRole), so that hints can be found without pointing at every row.
#pragma once

#include <QStyledItemDelegate>

namespace gs {

class THintMarkDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace gs
