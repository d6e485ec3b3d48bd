// SPDX-License-Identifier: GPL-3.0-or-later
// TSetPanel: what the settings panel shows and does: the master dictionary's parameters with
// the generation count (page 0) and the lines of the list file (page 1), the title with the
// file's title and icon, its previous-page and drop-down buttons, and the commands that choose,
// open, describe and reset the master dictionary and the list file.
#pragma once

#include "ui/base/CommandContext.h"

#include <QObject>
#include <QString>
#include <functional>

class QMenu;
class QStringListModel;
class QTreeView;
class QWidget;

namespace gs {

class TCommands;
class TPanel;
class TParamList;
class TParamModel;
class TShell;

class TSetPanel : public QObject {
  Q_OBJECT
public:
  // running: whether a generation is under way (the master dictionary and the list then stay).
  TSetPanel(TShell& shell, TPanel& panel, std::function<bool()> running, QWidget* window);

  TParamList& Params() { return *m_params; }
  TParamModel& ParamModel() { return *m_model; }
  QTreeView& ListView() { return *m_listView; }
  void Bind(TCommands& commands);
  // The main window's menus, reused for the panel's popup menu.
  void SetMenus(QMenu* selectDictionary, QMenu* dictionary, QMenu* selectList, QMenu* list, QMenu* panel);
  // Items for the recent files of page 0 or 1, without the current file.
  void FillRecent(QMenu* menu, int page);

  // The master dictionary changed: its parameters are taken again (after a run ends).
  void MasterChanged();
  void RunEnded();
  // Title and rows shown again.
  void Refresh();
  void ListLoaded();

  std::function<void(int page)> OnPage;
  std::function<void(const QString& file)> OnOpenDocument;

private:
  int Page() const;
  void RefreshTitle();
  void ShowDropDown();
  void SelectDictionary(const QString& file);
  void SelectList(const QString& file);
  void BrowseDictionary();
  void BrowseList();
  void NewList();
  void Describe(const QString& file);
  QString TitleOf(const QString& file) const;

  TShell& m_shell;
  TPanel& m_panel;
  std::function<bool()> m_running;
  QWidget* m_window;
  TParamModel* m_model;
  TParamList* m_params;
  QStringListModel* m_lines;
  QTreeView* m_listView;
  TCommands* m_commands = nullptr;
  QMenu* m_dicMenu = nullptr;
  QMenu* m_listMenu = nullptr;
  QMenu* m_panelMenu = nullptr;
  TCommandContext m_listCommands;
  bool m_masterPending = false;
};

} // namespace gs
