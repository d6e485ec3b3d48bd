// SPDX-License-Identifier: GPL-3.0-or-later
// TMainMenus: the main window's menu bar and toolbar, built from the command registry. Every
// kind's "&Document" menu stands in the menu bar; the active document's kind shows its own.
// The recent-file and language submenus fill themselves when they open; the toolbar's buttons
// can be hidden and shown from its popup menu.
#pragma once

#include "formats/FileFunctions.h"

#include <QAction>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace gs {

class TCommands;
class TSetPanel;
class TShell;

class TMainMenus : public QObject {
  Q_OBJECT
public:
  TMainMenus(TShell& shell, TCommands& commands, QMainWindow& window);

  // The menus; the generator's dictionary and list submenus go to the settings panel too.
  void Build(TSetPanel& setPanel);
  QToolBar& ToolBar() const { return *m_toolBar; }
  QMenu* TabsMenu() const { return m_tabsMenu; }
  QAction* NoDocuments() const { return m_noDocuments; }
  QMenu* GenPanelMenu() const { return m_genPanelMenu; }
  QMenu* DocumentMenu(TFileType kind) const;
  // The "&Document" menu of the kind shows; ftNone hides them all.
  void ShowDocumentMenu(TFileType kind);

  // The toolbar's place of a command's button (its own action, so that hiding the button
  // leaves the command in the menus).
  QAction* ButtonOf(QAction* command) const { return m_buttons.value(command, command); }
  bool ButtonShown(QAction* command) const { return ButtonOf(command)->isVisible(); }
  void ShowButton(QAction* command, bool shown);
  void ShowToolBarMenu(const QPoint& at);
  // The toolbar's shown buttons as the settings keep them ("0, 1, 3"), and back.
  QString ShownButtons() const;
  void SetShownButtons(const QString& shown);
  // The toolbar's Run button stands for Terminate while a run is under way.
  void SetRunButton(QAction* command);
  void SetIconSize(int size);

  // A recent file chosen.
  std::function<void(const QString& file)> OnOpenFile;
  // The active document's file name (not listed among the recent files).
  std::function<QString()> ActiveFile;

private:
  QMenu* AddMenu(QMenu* parent, quint16 id, const char16_t* caption);
  void BuildFileMenu();
  void BuildViewMenu();
  void BuildGeneratorMenu(TSetPanel& setPanel);
  void BuildToolBar();
  void FillRecentMenu(QMenu* menu);
  void FillLanguageMenu(QMenu* menu);
  void UpdateSeparators();

  TShell& m_shell;
  TCommands& m_commands;
  QMainWindow& m_window;
  QAction* m_documentMenuPlace = nullptr;  // the Generator menu, before which the document menu stands
  QToolBar* m_toolBar = nullptr;
  QMenu* m_newMenu = nullptr;
  QMenu* m_tabsMenu = nullptr;
  QMenu* m_setPanelMenu = nullptr;
  QMenu* m_genPanelMenu = nullptr;
  QAction* m_noDocuments = nullptr;
  std::map<TFileType, QMenu*> m_documentMenus;
  QHash<QAction*, QAction*> m_buttons;  // command -> its toolbar place
};

} // namespace gs
