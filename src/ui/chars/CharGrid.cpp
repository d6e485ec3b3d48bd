// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chars/CharGrid.h"

#include "ui/chars/CharModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

namespace gs {
namespace {

// The focused cell in the selection colour, the others in the list's own; the character
// centred on one line.
class TCharDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto* view = static_cast<const QAbstractItemView*>(parent());
    const bool focused = index == view->currentIndex();
    const QPalette& palette = option.palette;
    painter->save();
    // The active colours even for the empty cells past the end, which are not enabled.
    const auto colour = [&palette](QPalette::ColorRole role) { return palette.color(QPalette::Active, role); };
    painter->fillRect(option.rect, colour(focused ? QPalette::Highlight : QPalette::Base));
    painter->setPen(colour(focused ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, index.data().toString());
    painter->restore();
  }
};

} // namespace

TCharGrid::TCharGrid(TCharModel& model, QWidget* parent) : QTableView(parent), m_model(model) {
  setObjectName(QStringLiteral("Grid"));
  setModel(&model);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->hide();
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(kCellSize);
    header->setSectionResizeMode(QHeaderView::Fixed);
  }
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid for the edit field; the arrows move between cells.
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setItemDelegate(new TCharDelegate(this));
  connect(&model, &TCharModel::Reshaping, this, [this] { m_reshaping = true; });
  connect(&model, &TCharModel::Reshaped, this, [this] {
    m_reshaping = false;
    KeepFocus();
    // More or fewer rows may bring or take the scroll bar, and with it a column.
    Refit();
  });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (!m_reshaping) m_focused = m_model.PositionOf(current);
    viewport()->update();
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (m_model.PositionOf(index) >= 0) Q_EMIT SendRequested();
  });
}

int TCharGrid::FocusedPosition() const {
  return m_model.PositionOf(currentIndex());
}

void TCharGrid::FocusPosition(int position) {
  const int count = m_model.Count();
  const QModelIndex index = position < 0 || count == 0 ? QModelIndex() : m_model.IndexOf(std::min(position, count - 1));
  m_focused = m_model.PositionOf(index);
  if (index.isValid()) {
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
  } else {
    selectionModel()->clear();
  }
  viewport()->update();
}

void TCharGrid::SetShowGrid(bool show) {
  setShowGrid(show);
}

int TCharGrid::FittingColumns() const {
  // Within the frame, as the viewport is without a scroll bar; never less than one column, so
  // that a window narrower than a cell still has its characters in one column.
  const QRect room = contentsRect();
  const int count = m_model.Count();
  int columns = std::max(1, room.width() / kCellSize);
  const int shown = std::min(columns, count);
  const int rows = shown == 0 ? 0 : (count + shown - 1) / shown;
  if (rows * kCellSize > room.height()) {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    columns = std::max(1, (room.width() - bar) / kCellSize);
  }
  return columns;
}

void TCharGrid::Refit() {
  m_model.SetFit(FittingColumns());
}

void TCharGrid::KeepFocus() {
  FocusPosition(m_focused);
}

void TCharGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  Refit();
}

void TCharGrid::keyPressEvent(QKeyEvent* event) {
  const int position = FocusedPosition();
  const int column = currentIndex().column();
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (position >= 0) Q_EMIT SendRequested();
    return;
  case Qt::Key_Delete:
    if (position >= 0) Q_EMIT DeleteRequested();
    return;
  // Left and right stay in the row.
  case Qt::Key_Left:
    if (position > 0 && column > 0) FocusPosition(position - 1);
    return;
  case Qt::Key_Right:
    if (position >= 0 && column + 1 < m_model.Columns() && position + 1 < m_model.Count()) FocusPosition(position + 1);
    return;
  default:
    QTableView::keyPressEvent(event);
  }
}

} // namespace gs
