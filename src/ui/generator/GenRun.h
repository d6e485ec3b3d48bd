// TGenRun: a generation run started from the window. The job works on its own thread; the
// window refreshes from a timer of about 50 ms, answers a failed try with the generation error
// window, and hears when the run ends. Destroying the run (closing the window) stops the
// generator and waits for the thread, which never waits for this thread in turn.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QWidget;

namespace gs {

class TColLine;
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
  void FreeLater(std::vector<std::unique_ptr<TColLine>> lines);

  TShell& m_shell;
  QWidget* m_window;
  std::unique_ptr<TGenThread> m_thread;
  std::thread m_freer;  // frees the lines of the session a new run replaced
  QTimer m_timer;
};

} // namespace gs
