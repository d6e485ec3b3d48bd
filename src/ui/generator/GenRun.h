// SPDX-License-Identifier: GPL-3.0-or-later
// TGenRun: a generation run started from the window. The job works on its own thread; the
// window refreshes from a timer of about 50 ms, answers a failed try with the generation error
// window, and hears when the run ends. Destroying the run (closing the window) stops the
// generator and waits for the thread, which never waits for this thread in turn.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <QString>

class QWidget;

namespace gs {

class TDicFile;
class TGenThread;
struct TJobInputs;
class TShell;

class TGenRun : public QObject {
  Q_OBJECT
public:
  static constexpr int kRefreshMs = 50;

  TGenRun(TShell& shell, QWidget* window);
  ~TGenRun() override;

  bool Running() const { return m_thread != nullptr; }
  // False when there is no master dictionary or a run is under way. A new run (not append)
  // empties the session first.
  bool Start(bool append);
  // Runs a dictionary as it stands in its editor, unsaved changes included. A saved one has
  // become the master dictionary (TShell::AssignEditedMaster); an untitled one (file empty)
  // runs with its defaults and the master dictionary comes back when the run ends.
  bool StartEdited(bool append, std::shared_ptr<TDicFile> dictionary, const QString& file);
  void Terminate();
  // The run waits at its next line while paused (the time counts as downtime).
  void Pause();
  void Resume();

  std::function<void()> OnRefresh;   // while a run is under way
  std::function<void()> OnFinished;  // after it ended (the session holds everything)

private:
  void Finished();
  bool Launch(bool append, TJobInputs inputs);

  TShell& m_shell;
  QWidget* m_window;
  std::unique_ptr<TGenThread> m_thread;
  std::optional<QString> m_restoreMaster;  // after a run of an untitled dictionary
  QTimer m_timer;
};

} // namespace gs
