// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/base/Panels.h"

#include "ui/controls/LangForm.h"
#include "ui/controls/Title.h"

#include <QContextMenuEvent>

#include <QLabel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace gs {

// SetLangId registers the title's language id, which a language switch translates from. The panel
// can be moved and floated but has no close button.
TPanel::TPanel(const QString& objectName, quint16 titleId, const char16_t* title, QWidget* parent)
    : QDockWidget(QString::fromUtf16(title), parent) {
  setObjectName(objectName);
  SetLangId(this, titleId);
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  setAllowedAreas(Qt::AllDockWidgetAreas);
  m_pages = new QStackedWidget(this);
  m_pages->setMinimumSize(120, 40);
  setWidget(m_pages);
  m_title = new TTitle(this);
  m_title->SetText(windowTitle());
  // The forwarding lambda reads OnMenu when called, so OnMenu can be set after construction.
  m_title->OnMenu = [this](const QPoint& at) { if (OnMenu) OnMenu(at); };
  // A panel dragged off the window comes back by a double click on its title.
  m_title->OnDoubleClickFirst = [this] {
    // Returns false for a docked panel, so the double click is not treated as handled.
    if (!isFloating()) return false;
    setFloating(false);
    return true;
  };
  setTitleBarWidget(m_title);
}

void TPanel::contextMenuEvent(QContextMenuEvent* event) {
  if (OnMenu) OnMenu(event->globalPos());
}

int TPanel::Page() const {
  return m_pages->currentIndex();
}

// An out-of-range page is ignored.
void TPanel::SetPage(int page) {
  if (page >= 0 && page < m_pages->count()) m_pages->setCurrentIndex(page);
}

// A given list is reparented into the page. Without one, a headerless one-column tree is made with
// its own empty model, which the tree owns.
QAbstractItemView* TPanel::AddPage(quint16 emptyId, const char16_t* emptyText, QAbstractItemView* list) {
  auto* page = new QWidget(m_pages);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  if (list) {
    list->setParent(page);
  } else {
    auto* tree = new QTreeView(page);
    tree->setRootIsDecorated(false);
    tree->setModel(new QStandardItemModel(0, 1, tree));
    tree->setHeaderHidden(true);
    list = tree;
  }
  auto* empty = new QLabel(QString::fromUtf16(emptyText), page);
  empty->setAlignment(Qt::AlignCenter);
  empty->setWordWrap(true);
  empty->setEnabled(false);
  SetLangId(empty, emptyId);
  layout->addWidget(empty);
  layout->addWidget(list);
  // The text stands in for the list while it has no rows.
  QAbstractItemModel* model = list->model();
  const auto update = [list, empty, model] {
    const bool rows = model->rowCount() > 0;
    list->setVisible(rows);
    empty->setVisible(!rows);
  };
  connect(model, &QAbstractItemModel::modelReset, page, update);
  connect(model, &QAbstractItemModel::rowsInserted, page, update);
  connect(model, &QAbstractItemModel::rowsRemoved, page, update);
  update();
  m_pages->addWidget(page);
  return list;
}

void TPanel::SetEmptyText(int page, quint16 id, const char16_t* english) {
  QWidget* widget = m_pages->widget(page);
  // The label is found as a direct child of the page widget; a page without one is left unchanged.
  auto* empty = widget ? widget->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!empty) return;
  // The English text is what a language switch translates from.
  empty->setText(QString::fromUtf16(english));
  SetLangId(empty, id);
  empty->setText(LangCaption(id, english));
}

// Side numbers other than 1–3 give the left area; SideOf maps left, and any area other than those
// three, to 0.
Qt::DockWidgetArea TPanel::AreaOf(int side) {
  switch (side) {
  case 1: return Qt::RightDockWidgetArea;
  case 2: return Qt::TopDockWidgetArea;
  case 3: return Qt::BottomDockWidgetArea;
  default: return Qt::LeftDockWidgetArea;
  }
}

int TPanel::SideOf(Qt::DockWidgetArea area) {
  switch (area) {
  case Qt::RightDockWidgetArea: return 1;
  case Qt::TopDockWidgetArea: return 2;
  case Qt::BottomDockWidgetArea: return 3;
  default: return 0;
  }
}

} // namespace gs
