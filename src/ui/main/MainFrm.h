// SPDX-License-Identifier: GPL-3.0-or-later
// TMainForm: the program's main window. Two dockable panels (settings and generator), the
// document area with its tab bar (the library tab first), the menus and toolbar built from the
// command registry, the open documents carried over by "Docs.db", and the files a second start
// hands over.
#pragma once

#include <vector>

#include "engine/LineOrigins.h"
#include "shell/Docs.h"
#include "ui/base/UiContext.h"
#include "ui/controls/LangForm.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>

class QTabBar;
class QToolBar;

namespace gs {

struct TAnalysis;
class TCharForm;
class TCommands;
class TDocFrame;
class TDocsJournal;
class TDocumentArea;
class TLibForm;
class TMainMenus;
class TPanel;
class TParseList;
class TResultList;
class TRunControl;
class TSetPanel;
class TShell;
class TSummaryModel;
class TGenRun;

class TMainForm : public QMainWindow, public TLangForm {
  Q_OBJECT
public:
  explicit TMainForm(TShell& shell, QWidget* parent = nullptr);
  ~TMainForm() override;

  TDocuments& Documents() { return m_documents; }
  TCommands& Commands() { return *m_commands; }
  TMainMenus& Menus() { return *m_menus; }
  TPanel& SetPanel() { return *m_setPanel; }
  TPanel& GenPanel() { return *m_genPanel; }
  QTabBar& Tabs();
  QToolBar& ToolBar();
  TLibForm& LibraryPane();
  TResultList& Results();
  TParseList& Parse();
  TSummaryModel& Summary();
  TSetPanel& Settings() { return *m_setView; }
  TGenRun& Run();
  TRunControl& Runs() { return *m_runs; }
  TDocumentArea& Area() { return *m_area; }
  TCharForm& Chars() { return *m_chars; }
  // The frame that shows a document; null for none.
  TDocFrame* FrameOf(const TDocument* document) const;
  // Opens a dictionary and selects the node at the child indexes from the top.
  void LocateNode(const QString& file, const std::vector<int>& indexes);
  // Opens the master dictionary with the reach of its nodes from the analysis.
  void ShowReach(const TAnalysis& analysis);
  // Opens the dictionary a result line came from and selects the answers that made it, unless
  // the dictionary changed since (the status bar says so).
  void ShowOrigin(const TLineOrigins::TOrigin& origin);

  // Opens files as the open dialog does.
  void OpenFiles(const QStringList& files);
  // Files a second start handed over: they open from the event loop once no dialog is open
  // and no document is being opened.
  void ReceiveFiles(const QStringList& files);
  // Moves a panel to a side (0 left, 1 right, 2 top, 3 bottom), keeping its extent.
  void AlignPanel(TPanel& panel, int side);
  void ApplyView();
  void Translate() override;
  void UpdateActions();

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void BuildPanels();
  void BindViewCommands();
  void BindToolCommands();
  void BindShell();
  void UpdateCaption();
  void FlushReceived();
  bool CloseDocuments();
  void RestoreDocuments();
  void RestorePlacement();
  void SavePlacement();

  TShell& m_shell;
  TUiContext m_context;
  TDocuments m_documents;
  std::unique_ptr<TCommands> m_commands;
  TMainMenus* m_menus = nullptr;
  TDocumentArea* m_area = nullptr;
  TRunControl* m_runs = nullptr;
  TPanel* m_setPanel = nullptr;
  TPanel* m_genPanel = nullptr;
  TSetPanel* m_setView = nullptr;
  TCharForm* m_chars = nullptr;
  TDocsJournal* m_journal = nullptr;  // a tool window of its own, freed before the commands
  QStringList m_received;  // files handed over while the window was busy
  int m_languageToken = -1;
  bool m_closing = false;
  bool m_shownOnce = false;
};

} // namespace gs
