// SPDX-License-Identifier: GPL-3.0-or-later
// The two dockable panels of the main window: the settings panel (master dictionary
// parameters, list file) and the generator panel (result, parse, summary). Each has a title
// and a stack of pages; what the pages show is filled in by the generation windows.
#pragma once

#include <QDockWidget>
#include <functional>

class QLabel;
class QStackedWidget;
class QAbstractItemView;

namespace gs {

class TTitle;

class TPanel : public QDockWidget {
  Q_OBJECT
public:
  // pages: the language id and English caption of each page's placeholder text.
  TPanel(const QString& objectName, quint16 titleId, const char16_t* title, QWidget* parent);

  int Page() const;
  void SetPage(int page);
  // A page that shows list, or the text while the list is empty (a plain list when none).
  QAbstractItemView* AddPage(quint16 emptyId, const char16_t* emptyText, QAbstractItemView* list = nullptr);
  // Another text for the page's empty list (translated, and again when the language changes).
  void SetEmptyText(int page, quint16 id, const char16_t* english);
  // The side as the settings keep it: 0 left, 1 right, 2 top, 3 bottom.
  static Qt::DockWidgetArea AreaOf(int side);
  static int SideOf(Qt::DockWidgetArea area);
  QStackedWidget& Pages() { return *m_pages; }
  TTitle& Title() { return *m_title; }

  // The panel's popup menu, for a right click on its title or its pages.
  std::function<void(const QPoint& global)> OnMenu;

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  QStackedWidget* m_pages;
  TTitle* m_title;
};

} // namespace gs
