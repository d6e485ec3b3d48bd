// SPDX-License-Identifier: GPL-3.0-or-later
// TAnalyseRun: Generator, Analyse off the window's thread. The analysis of a dictionary file
// runs on a thread of its own while a progress dialog shows how far it is; Cancel gives it up
// (within one try of a line), and so does its overall time budget, which the status tells. The
// result comes back on the window's thread; the window never waits for the thread.
#pragma once

#include "engine/Analysis.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QWidget;

namespace gs {

class TAnalyseRun : public QObject {
  Q_OBJECT
public:
  // The whole analysis's time, past which it is given up.
  static constexpr int kBudgetSeconds = 60;

  explicit TAnalyseRun(QWidget* window);
  // Gives up an analysis under way and waits for its thread (at most one try of a line).
  ~TAnalyseRun() override;

  bool Running() const { return m_thread.joinable(); }
  // Starts the analysis of file; false while another one runs.
  bool Start(const QString& file, TAnalysisOptions options);
  void Cancel();
  QProgressDialog* Progress() const { return m_progress; }

  // On the window's thread, once: the analysis, or why there is none (empty when cancelled).
  std::function<void(const TAnalysis&)> OnDone;
  std::function<void(const QString& file, const QString& failure)> OnFailed;

private:
  void Finished(std::shared_ptr<TAnalysis> analysis, QString failure, bool outOfTime);

  QWidget* m_window;
  std::thread m_thread;
  std::atomic<bool> m_cancel{false};
  std::atomic<int> m_permille{0};
  QPointer<QProgressDialog> m_progress;
  QString m_file;
};

} // namespace gs
