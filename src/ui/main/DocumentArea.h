// SPDX-License-Identifier: GPL-3.0-or-later
// TDocumentArea: the main window's document area: the tab bar with the library tab first, the
// frames of the open documents behind it, the Tabs menu's items, and the file commands (new,
// open, close, save, select as the master dictionary, add to the library, describe). It binds
// itself to the events of the open documents and switches the commands' document context as
// the active document changes.
#pragma once

#include "ui/base/DocumentHost.h"
#include "ui/base/UiContext.h"

#include <QObject>
#include <QStringList>
#include <vector>

class QAction;
class QMenu;
class QStackedWidget;
class QTabBar;
class QWidget;

namespace gs {

class TDocFrame;
class TDocument;
class TDocuments;
class TLibForm;
class TMainMenus;
class TShell;

class TDocumentArea : public QObject, public TDocumentHost {
  Q_OBJECT
public:
  // Builds the tab bar and the stack into area; the frames and the library pane are given this
  // area in their context.
  TDocumentArea(TShell& shell, const TUiContext& context, TMainMenus& menus, QWidget* area);
  ~TDocumentArea() override;

  QTabBar& Tabs() const { return *m_tabs; }
  QWidget& Widget() const { return *m_area; }
  TLibForm& LibraryPane() const { return *m_library; }
  TDocFrame* FrameOf(const TDocument* document) const override;
  TDocFrame* ActiveFrame() const;
  void SetTabsMenu(QMenu* menu, QAction* noDocuments);

  void OpenFiles(const QStringList& files) override;
  void ShowLibrary() override;
  void NextTab();
  void Translate();
  void SaveColumns() const;
  void UpdateViews();
  // The window is closing: nothing but the frames' removal happens any more.
  void SetClosing() { m_closing = true; }
  // The frames go before the documents they show.
  void DeleteFrames();
  // The window caption's document part; empty with the library shown.
  QString Caption() const;

private:
  void BuildTabs();
  void BindDocuments();
  void BindCommands();
  void Added(TDocument& document);
  void Activated(TDocument& document);
  void Removed(int index);
  void UpdateTab(TDocument& document);
  void Open();
  void LearnFromExamples();
  void Assign(TDocument& document);
  void Describe(TDocument& document);
  QString AskSaveName(TDocument& document);
  void ShowTabMenu(const QPoint& at);
  void Changed();

  TShell& m_shell;
  TUiContext m_context;
  TDocuments& m_documents;
  TMainMenus& m_menus;
  QWidget* m_area;
  QTabBar* m_tabs = nullptr;
  QStackedWidget* m_stack = nullptr;
  TLibForm* m_library = nullptr;
  QMenu* m_tabsMenu = nullptr;
  QAction* m_noDocuments = nullptr;
  std::vector<QAction*> m_tabItems;
  std::vector<std::pair<TDocument*, TDocFrame*>> m_frames;
  bool m_closing = false;

Q_SIGNALS:
  // The caption, the commands or the library's state may have changed.
  void StateChanged();
};

} // namespace gs
