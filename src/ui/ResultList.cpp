/*
 * Shows a TResultModel as a flat, read-only, single-column list with multiple selection. Double
 * click, Return and Enter call OnSend when it is set. Copy and Select All arrive through the
 * TEditTarget interface, and Copy hands the selected rows to the model.
 */
#include "ui/ResultList.h"

#include "ui/ResultModel.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace gs {

TResultList::TResultList(TResultModel& model, QWidget* parent) : QTreeView(parent), m_model(model) {
  setObjectName(QStringLiteral("Results"));
  setModel(&model);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAlternatingRowColors(true);
  connect(this, &QTreeView::doubleClicked, this, [this] { if (OnSend) OnSend(); });
}

std::vector<int> TResultList::SelectedRows() const {
  std::vector<int> rows;
  // A selection may hold several ranges; their rows are gathered, sorted and made unique, so
  // ranges 5–7 and 2–3 give 2, 3, 5, 6, 7.
  for (const QItemSelectionRange& range : selectionModel()->selection())
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

bool TResultList::CanRun(TEditCommand command) const {
  switch (command) {
  case TEditCommand::Copy: return selectionModel()->hasSelection();
  case TEditCommand::SelectAll: return m_model.rowCount() > 0;
  // Any other edit command is disabled in this list.
  default: return false;
  }
}

void TResultList::Run(TEditCommand command) {
  if (command == TEditCommand::Copy) QApplication::clipboard()->setText(m_model.Copy(SelectedRows()));
  else if (command == TEditCommand::SelectAll) selectAll();
}

void TResultList::keyPressEvent(QKeyEvent* event) {
  // Enter is consumed when OnSend is set and is not handed on; without OnSend the view keeps its
  // own handling.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OnSend) return OnSend();
  QTreeView::keyPressEvent(event);
}

} // namespace gs
