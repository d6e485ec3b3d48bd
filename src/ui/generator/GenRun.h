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

class QWidget;

namespace gs {

class TGenThread;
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
  void Terminate();
  // The run waits at its next line while paused (the time counts as downtime).
  void Pause();
  void Resume();

  std::function<void()> OnRefresh;   // while a run is under way
  std::function<void()> OnFinished;  // after it ended (the session holds everything)

private:
  void Finished();

  TShell& m_shell;
  QWidget* m_window;
  std::unique_ptr<TGenThread> m_thread;
  QTimer m_timer;
};

} // namespace gs
