// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/HintMark.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>

namespace gs {

// The delegate paints the item as usual. For a column-0 item whose kHintRole text is non-empty, it
// then draws a grey '*' 4 pixels past the end of the text, measured with the item's font from the
// style's text rectangle. The mark is skipped when it would fall within 4 pixels of the cell's
// right edge. WrapHint splits the text at any line break, then packs each paragraph's words
// greedily up to width characters; a longer word stands alone, and a blank paragraph stays an
// empty line. For example, width 10 and 'aa bbb cccc dd' give 'aa bbb' and then 'cccc dd'.
void THintMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (index.column() != 0 || index.data(kHintRole).toString().isEmpty()) return;
  QStyleOptionViewItem item(option);
  initStyleOption(&item, index);
  const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
  const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
  const QFontMetrics metrics(item.font);
  const int x = text.left() + 4 + metrics.horizontalAdvance(item.text);
  if (x >= option.rect.right() - 4) return;
  painter->save();
  painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
  painter->drawText(QRect(x, option.rect.top(), 12, option.rect.height()), Qt::AlignVCenter, QStringLiteral("*"));
  painter->restore();
}

QString WrapHint(const QString& text, int width) {
  QStringList out;
  for (const QString& paragraph : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    QString line;
    for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
      if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
        out << line;
        line.clear();
      }
      if (!line.isEmpty()) line += u' ';
      line += word;
    }
    out << line;
  }
  return out.join(u'\n');
}

} // namespace gs
