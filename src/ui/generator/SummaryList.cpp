// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/SummaryList.h"

#include "ui/generator/SummaryModel.h"

#include <QHeaderView>

namespace gs {

TSummaryList::TSummaryList(TSummaryModel& model, QWidget* parent) : QTreeView(parent) {
  setObjectName(QStringLiteral("Summary"));
  setModel(&model);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  header()->setSectionsMovable(true);
  header()->setFirstSectionMovable(false);
  header()->setStretchLastSection(false);  // the figures stay together in a wide panel
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);  // a few fixed rows
  // The width of a time-shaped sample plus 8 pixels of padding is given to every figure column, so
  // all figure columns share one width.
  const int figure = fontMetrics().horizontalAdvance(QStringLiteral("00:00:00:000")) + 8;
  for (int column = 1; column < model.columnCount(); ++column) header()->resizeSection(column, figure);
  expandAll();
  // Edit commands reaching the list stop at this context.
  m_commands.Attach(this);
  // These connections mirror the view's expansion into the model, which shows a collapsed group's
  // figures in the group's own row.
  connect(this, &QTreeView::expanded, this, [&model](const QModelIndex& index) { model.SetExpanded(index.row(), true); });
  connect(this, &QTreeView::collapsed, this, [&model](const QModelIndex& index) { model.SetExpanded(index.row(), false); });
}

} // namespace gs
