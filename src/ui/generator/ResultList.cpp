// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/ResultList.h"

#include "ui/controls/Clipboard.h"

#include "ui/generator/ResultModel.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace gs {
namespace {

// With the seed column shown, a row is drawn as the list draws it (its background, selection
// and focus) with its text cut at the header's first section and the seed in the second.
class TSeedDelegate : public QStyledItemDelegate {
public:
  TSeedDelegate(TResultList& list) : QStyledItemDelegate(&list), m_list(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!m_list.SeedsShown()) return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    QStyle* style = m_list.style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, &m_list);
    const QHeaderView& header = m_list.Header();
    const int split = header.sectionViewportPosition(TResultModel::colSeed);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &m_list) + 1;
    const QRect textRect = QRect(opt.rect.left(), opt.rect.top(), split - opt.rect.left(), opt.rect.height()).adjusted(margin, 0, -margin, 0);
    const QRect seedRect = QRect(split, opt.rect.top(), header.sectionSize(TResultModel::colSeed), opt.rect.height()).adjusted(margin, 0, -margin, 0);
    const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    QColor color = opt.palette.color(group, QPalette::Text);
    if (opt.state & QStyle::State_Selected) color = opt.palette.color(group, QPalette::HighlightedText);
    else if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.isValid()) color = foreground.value<QColor>();
    painter->save();
    painter->setPen(color);
    painter->setFont(opt.font);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, opt.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    painter->drawText(seedRect, Qt::AlignRight | Qt::AlignVCenter, index.siblingAtColumn(TResultModel::colSeed).data().toString());
    painter->restore();
  }

private:
  TResultList& m_list;
};

} // namespace

TResultList::TResultList(TResultModel& model, QWidget* parent) : QListView(parent), m_model(model) {
  setObjectName(QStringLiteral("Results"));
  setModel(&model);
  setUniformItemSizes(true);
  // The list lays out every row again whenever rows come or go, at tens of ns a row: in
  // batches between events, so that a million rows never hold the window.
  setLayoutMode(QListView::Batched);
  setBatchSize(kLayoutBatch);
  // Scrolling by item counts the page's items over a copy of every row's position at each
  // change of the scroll range; rows of one height scroll as well by pixel.
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAlternatingRowColors(true);
  connect(this, &QListView::doubleClicked, this, [this] { if (OnSend) OnSend(); });
  setItemDelegate(new TSeedDelegate(*this));
  m_header = new QHeaderView(Qt::Horizontal, this);
  m_header->setObjectName(QStringLiteral("ResultHeader"));
  m_header->setModel(&model);
  m_header->setSectionsClickable(false);
  m_header->setSectionResizeMode(TResultModel::colText, QHeaderView::Stretch);
  m_header->setSectionResizeMode(TResultModel::colSeed, QHeaderView::Fixed);
  // Room for the largest seed.
  m_header->resizeSection(TResultModel::colSeed, fontMetrics().horizontalAdvance(QStringLiteral("4294967295")) + 4 * fontMetrics().averageCharWidth());
  m_header->hide();
  BindCommands();
}

void TResultList::SetSeedsShown(bool shown) {
  if (shown == m_seedsShown) return;
  m_seedsShown = shown;
  // Beside the seeds the text is cut at its column: there is nothing to scroll to.
  setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  m_header->setVisible(shown);
  updateGeometries();
  viewport()->update();
}

void TResultList::updateGeometries() {
  const int height = m_seedsShown ? m_header->sizeHint().height() : 0;
  if (viewportMargins().top() != height) setViewportMargins(0, height, 0, 0);
  QListView::updateGeometries();
  if (!m_seedsShown) return;
  const QRect area = viewport()->geometry();
  m_header->setGeometry(area.left(), area.top() - height, area.width(), height);
}

std::vector<int> TResultList::SelectedRows() const {
  std::vector<int> rows;
  for (const QItemSelectionRange& range : selectionModel()->selection())
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void TResultList::BindCommands() {
  m_commands.Attach(this);
  const auto selected = [this] { return selectionModel()->hasSelection(); };
  m_commands.Bind("EditCopy", [this] { SetClipboardText(m_model.Copy(SelectedRows())); }, selected);
  m_commands.Bind("EditSelectAll", [this] { selectAll(); }, [this] { return m_model.rowCount() > 0; });
  m_commands.Bind("SessionSend", [this] { if (OnSend) OnSend(); }, selected);
}

void TResultList::ShowProgress(int percent, const QString& status) {
  if (m_progress < 0) {
    m_model.Hold(true);
    // The rows under the display do not scroll.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  if (percent == m_progress && status == m_status) return;
  m_progress = std::clamp(percent, 0, 100);
  m_status = status;
  viewport()->update();
}

void TResultList::HideProgress() {
  if (m_progress < 0) return;
  m_model.Hold(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_progress = -1;
  viewport()->update();
}

void TResultList::paintEvent(QPaintEvent* event) {
  if (m_progress < 0) return QListView::paintEvent(event);
  PaintProgress();
}

void TResultList::PaintProgress() {
  constexpr int kWidth = 100, kHeight = 16, kInset = 3;
  QPainter p(viewport());
  const QRect area = viewport()->rect();
  p.fillRect(area, palette().base());
  const int top = area.height() / 2 * 4 / 5;
  const QRect box((area.width() - kWidth) / 2, top, kWidth, kHeight);
  p.setPen(palette().color(QPalette::Text));
  const int line = fontMetrics().height();
  p.drawText(QRect(0, top - line - 4, area.width(), line), Qt::AlignHCenter | Qt::AlignBottom, m_status);
  p.drawText(QRect(0, box.bottom() + 4, area.width(), line), Qt::AlignHCenter | Qt::AlignTop,
             QStringLiteral("%1%").arg(m_progress));
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(palette().color(QPalette::Mid));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
  const QRect inner = box.adjusted(kInset, kInset, -kInset, -kInset);
  p.fillRect(QRect(inner.topLeft(), QSize(inner.width() * m_progress / 100, inner.height())), palette().highlight());
}

void TResultList::contextMenuEvent(QContextMenuEvent* event) {
  const bool mouse = event->reason() == QContextMenuEvent::Mouse;
  const QModelIndex index = mouse ? indexAt(event->pos()) : currentIndex();
  if (!OnLineMenu || !index.isValid() || ProgressShown()) return QListView::contextMenuEvent(event);
  if (!selectionModel()->isSelected(index)) selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  OnLineMenu(mouse ? event->globalPos() : viewport()->mapToGlobal(visualRect(index).center()));
}

void TResultList::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OnSend) return OnSend();
  // A key moves among the rows laid out: End reaches the last row even while the batches are
  // under way.
  FinishLayout();
  QListView::keyPressEvent(event);
}

void TResultList::FinishLayout() {
  const int rows = m_model.rowCount();
  if (rows == 0 || visualRect(m_model.index(rows - 1, 0)).isValid()) return;
  setLayoutMode(QListView::SinglePass);
  doItemsLayout();
  setLayoutMode(QListView::Batched);
}

} // namespace gs
