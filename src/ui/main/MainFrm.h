// TMainForm: the program's main window. Two dockable panels, the document area with its tab
// bar (the library tab first), menus, toolbar and status bar from one command table, the edit
// commands routed to whatever has the focus, and the open documents carried over by "Docs.db".
#pragma once

#include "shell/Docs.h"
#include "ui/controls/LangForm.h"
#include "ui/main/UiContext.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>

class QLabel;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QTabBar;
class QToolBar;

namespace gs {

class TDocFrame;
class TCommands;
class TEditTarget;
class TLibForm;
class TPanel;
class TResultList;
class TParseList;
class TSummaryModel;
class TSetPanel;
class TGenRun;
class TShell;
enum class TEditCommand;

class TMainForm : public QMainWindow, public TLangForm {
  Q_OBJECT
public:
  explicit TMainForm(TShell& shell, QWidget* parent = nullptr);
  ~TMainForm() override;

  TDocuments& Documents() { return m_documents; }
  TCommands& Commands() { return *m_commands; }
  TPanel& SetPanel() { return *m_setPanel; }
  TPanel& GenPanel() { return *m_genPanel; }
  QTabBar& Tabs() { return *m_tabs; }
  QToolBar& ToolBar() { return *m_toolBar; }
  TLibForm& LibraryPane() { return *m_libraryPane; }
  TResultList& Results() { return *m_results; }
  TParseList& Parse() { return *m_parse; }
  TSummaryModel& Summary() { return *m_summary; }
  TSetPanel& Settings() { return *m_setView; }
  TGenRun& Run() { return *m_run; }
  // The frame that shows a document; null for none.
  TDocFrame* FrameOf(const TDocument* document) const;

  // Opens files as the open dialog does; a request that arrives while a dialog is open or a
  // document loads waits until the window is free.
  void OpenFiles(const QStringList& files);
  void ReceiveFile(const QString& file);
  // Moves a panel to a side (0 left, 1 right, 2 top, 3 bottom), keeping its extent.
  void AlignPanel(TPanel& panel, int side);
  void ApplyView();
  // The toolbar's place of a command's button (its own action, so that hiding the button
  // leaves the command in the menus); the button is hidden or shown from the toolbar's menu.
  QAction* ButtonOf(QAction* command) const { return m_buttons.value(command, command); }
  bool ButtonShown(QAction* command) const { return ButtonOf(command)->isVisible(); }
  void ShowButton(QAction* command, bool shown);
  void Translate() override;
  void UpdateActions();

protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void BuildCentral();
  void BuildPanels();
  void BuildMenus();
  void BuildToolBar();
  void BindCommands();
  void BindEdit(const char* name, TEditCommand command);
  void BindDocuments();
  QMenu* AddMenu(QMenu* parent, quint16 id, const char16_t* caption);
  void FillRecentMenu(QMenu* menu);
  void FillLanguageMenu(QMenu* menu);
  void ShowToolBarMenu(const QPoint& at);
  void UpdateSeparators();
  void UpdateCaption();
  void UpdateTab(TDocument& document);
  void ShowLibrary();
  // "Add to Collection" of the Result page: the selected lines go to the active collection, or
  // to a new one, and are marked sent.
  void SendResults();
  void StartRun(bool append);
  void LoadSession();
  void SaveSession();
  void RunRefresh();
  // The parse and summary pages take the session's figures (the parse only when shown, or
  // when always is set: it may be long).
  void RefreshPages(bool always);
  void RunFinished();
  void SetRunButton(QAction* command);
  void BuildGenTitle();
  void UpdateGenTitle();
  void NextTab();
  void Open();
  QString AskSaveName(TDocument& document);
  TEditTarget* EditTarget() const;
  void FlushReceived();
  bool CloseDocuments();
  void RestorePlacement();
  void SavePlacement();

  TShell& m_shell;
  TUiContext m_context;
  TDocuments m_documents;
  std::unique_ptr<TCommands> m_commands;
  TPanel* m_setPanel = nullptr;
  TPanel* m_genPanel = nullptr;
  TResultList* m_results = nullptr;
  TParseList* m_parse = nullptr;
  TSummaryModel* m_summary = nullptr;
  TSetPanel* m_setView = nullptr;
  std::unique_ptr<TGenRun> m_run;
  QProgressBar* m_progress = nullptr;
  QTabBar* m_tabs = nullptr;
  QStackedWidget* m_stack = nullptr;
  TLibForm* m_libraryPane = nullptr;
  QToolBar* m_toolBar = nullptr;
  QMenu* m_recentMenu = nullptr;
  QMenu* m_tabsMenu = nullptr;
  QMenu* m_newMenu = nullptr;
  QMenu* m_setPanelMenu = nullptr;
  QMenu* m_genPanelMenu = nullptr;
  QAction* m_generatorMenu = nullptr;  // the document menu goes before it
  QAction* m_mergedMenu = nullptr;
  QList<QAction*> m_tabItems;
  QHash<QAction*, QAction*> m_buttons;  // command -> its toolbar place
  QAction* m_noDocuments = nullptr;
  std::vector<std::pair<TDocument*, TDocFrame*>> m_frames;
  QStringList m_received;  // files handed over while the window was busy
  int m_languageToken = -1;
  bool m_closing = false;
};

} // namespace gs
