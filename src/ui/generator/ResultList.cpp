// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/ResultList.h"

#include "ui/controls/Clipboard.h"

#include "ui/generator/ResultModel.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace gs {

TResultList::TResultList(TResultModel& model, QWidget* parent) : QListView(parent), m_model(model) {
  setObjectName(QStringLiteral("Results"));
  setModel(&model);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAlternatingRowColors(true);
  connect(this, &QListView::doubleClicked, this, [this] { if (OnSend) OnSend(); });
  BindCommands();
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
  QListView::keyPressEvent(event);
}

} // namespace gs
