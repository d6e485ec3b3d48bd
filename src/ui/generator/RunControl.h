// SPDX-License-Identifier: GPL-3.0-or-later
// TRunControl: what the main window does for generation runs and sessions: Run, Append to
// Session and Terminate, the refresh of the generator panel's pages while a run is under way,
// the progress in the status bar, the generator panel's title and its page arrows, loading and
// saving sessions, sending result lines to a collection and parse elements to a dictionary.
#pragma once

#include "engine/LineOrigins.h"

#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QMainWindow;
class QMenu;
class QProgressBar;

namespace gs {

class TAnalyseRun;
class TCommands;
class TDicDocument;
class TDocuments;
class TGenRun;
class TPanel;
class TParseList;
class TResultList;
class TResultReroll;
class TSetPanel;
class TShell;
class TSummaryModel;
struct TAnalysis;

class TRunControl : public QObject {
  Q_OBJECT
public:
  TRunControl(TShell& shell, TCommands& commands, TDocuments& documents, QMainWindow& window);
  ~TRunControl() override;

  // The generator panel's pages are made here; the settings panel stays still during a run.
  void BuildPages(TPanel& genPanel, TSetPanel& setPanel);
  // The window's parts of a run: the generator panel's menu, whose items join the panel's
  // popup, and the toolbar's Run button, which stands for Terminate while a run is under way.
  void SetWindowParts(QMenu* panelMenu, std::function<void(QAction*)> setRunButton);
  TGenRun& Run() const { return *m_run; }
  TResultList& Results() const { return *m_results; }
  TResultReroll& Reroll() const { return *m_reroll; }
  TParseList& Parse() const { return *m_parse; }
  TSummaryModel& Summary() const { return *m_summary; }
  bool Running() const;
  // The run waits (its time counts as downtime) while the user answers a question.
  void Pause();
  void Resume();
  // Stops the run; the thread is waited for when the run object goes.
  void Terminate();
  void Shutdown();
  void UpdateTitle();
  // The parse and summary pages take the session's figures (the parse only when shown, or
  // when always is set: it may be long).
  void RefreshPages(bool always);

  // Generator, Analyse: the master dictionary as saved, with the current parameters, on a
  // thread of its own (progress, Cancel, a time budget). The distinct lines go to the status
  // bar; OnAnalysed shows the rest once it is done.
  void Analyse();
  TAnalyseRun& AnalyseRun() const { return *m_analyse; }
  std::function<void(const TAnalysis&)> OnAnalysed;
  // Session, Show Origin: the focused result line's origin, kept, for the window to select.
  std::function<void(const TLineOrigins::TOrigin&)> OnShowOrigin;

Q_SIGNALS:
  void StateChanged();

private:
  void BindCommands();
  void BuildTitle();
  void Start(bool append);
  // The dictionary document in front, which Run runs as it stands; null for none.
  TDicDocument* FrontDictionary() const;
  void Refresh();
  void Finished();
  void SortResults();
  void LoadSession();
  void SaveSession();
  // "Add to Collection" of the Result page: the selected lines go to the active collection, or
  // to a new one, and are marked sent.
  void SendResults();
  void ShowSettings();
  // The session's index of the result line that is selected alone and focused; -1 for none.
  int FocusedLine() const;
  TLineOrigins::TState FocusedOriginState() const;
  void ShowOrigin();
  // Why Show Origin is disabled for the focused line; empty when it is not, or no line is.
  QString OriginNote() const;
  void ShowLineMenu(const QPoint& at);
  // Run, Append, Terminate, Settings and the panel's own menu.
  void AddPanelItems(QMenu& menu);

  TShell& m_shell;
  TCommands& m_commands;
  TDocuments& m_documents;
  QMainWindow& m_window;
  QMenu* m_panelMenu = nullptr;
  std::function<void(QAction*)> m_setRunButton;
  std::unique_ptr<TGenRun> m_run;
  TAnalyseRun* m_analyse = nullptr;
  TPanel* m_genPanel = nullptr;
  TSetPanel* m_setPanel = nullptr;
  TResultList* m_results = nullptr;
  TResultReroll* m_reroll = nullptr;
  TParseList* m_parse = nullptr;
  TSummaryModel* m_summary = nullptr;
  QProgressBar* m_progress = nullptr;
  struct {
    QString file;
    quint64 revision = 0;  // of the stored parameter values
    QString text;
  } m_possible;  // the last analysis's distinct lines
};

} // namespace gs
