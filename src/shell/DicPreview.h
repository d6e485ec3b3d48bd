// SPDX-License-Identifier: GPL-3.0-or-later
// TDicPreview: a dozen sample lines of a dictionary as it stands in the editor, made on a
// worker thread from a snapshot of its tree. Every change schedules a preview (Schedule); once
// no change has come for the debounce interval the snapshot is taken (OnSnapshot, a quick pass
// over the tree on this thread) and handed to the worker. A newer request stops the line being
// made and drops whatever the older one made. Each sample draws from a seed of its own derived
// from the preview seed, so an edit changes only the samples that pass through what it touched.
//
// Threads: everything public on the thread that made the object, which must run an event loop;
// the worker only generates and posts its result back, and OnReady receives it on that thread.
#pragma once

#include "engine/ErrorReport.h"
#include "model/NameValues.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace gs {

class TDicFile;
class TGenerator;
struct TAnalysis;

struct TPreviewRequest {
  QByteArray snapshot;      // the dictionary's bytes (TDicDocument::SnapshotBytes)
  QString folder;           // the folder of its file: links and lists are found from it
  QString file;             // its file; empty for a dictionary never saved
  quint64 revision = 0;     // of the tree the snapshot was taken from
  TNameValues parameters;   // laid over the variables' defaults
  QStringList inputs;       // a list-mode dictionary's values of "String", one per sample
  quint32 seed = 1;
  int count = 12;
  int tries = 5;
  quint32 timeoutMs = 1000;  // of one try
  // After the samples, the distinct lines the dictionary can make, measured within a small
  // budget (when the dictionary is small enough for that to be quick).
  bool estimate = false;
};

struct TPreviewSample {
  QString text;
  // No line: a try failed with an error (report), or every try was abandoned.
  bool failed = false;
  std::optional<TErrorReport> error;
  // The answers that made the line, by their numbers in tree order (model/AnswerIndex.h).
  std::vector<quint32> answers;
};

struct TPreviewResult {
  quint64 id = 0;        // the request's number
  quint64 revision = 0;  // of the tree the samples were made from
  QString file;
  std::vector<TPreviewSample> samples;
  QString fault;  // the snapshot could not be read
};

class TDicPreview : public QObject {
public:
  // At most this long after the last change the snapshot is taken.
  static constexpr int kDebounceMs = 80;
  // The estimate's budget: past it the estimate is left out.
  static constexpr int kEstimateMs = 700;

  explicit TDicPreview(QObject* parent = nullptr);
  ~TDicPreview() override;

  // A change: the preview follows once no other change has come for the debounce interval.
  void Schedule();
  // Now, without waiting (the pane shown, a new seed).
  void RequestNow();
  // No preview is wanted any more: the one under way stops, nothing is delivered.
  void Cancel();
  bool Pending() const { return m_timer.isActive(); }
  // Requests handed to the worker so far, and whether the last one's result came.
  quint64 Requested() const { return m_latest.load(std::memory_order_acquire); }
  bool Busy() const { return m_delivered != Requested(); }

  // Asked on this thread when a preview is due; an empty snapshot asks for nothing.
  std::function<TPreviewRequest()> OnSnapshot;
  // The samples of the latest request (older results are dropped).
  std::function<void(const TPreviewResult&)> OnReady;
  // Then, when the request asked for it, its estimate of the distinct lines: null when it was
  // not known within its budget. The samples never wait for it.
  std::function<void(const TAnalysis* estimate)> OnEstimate;

  // The samples of a request, made on the calling thread; stops early (returning what it has)
  // once cancelled says so. What the worker runs; tests call it directly.
  static TPreviewResult Make(const TPreviewRequest& request, const std::function<bool()>& cancelled,
                             const std::function<void(TGenerator*)>& running = {});

private:
  static std::shared_ptr<const TAnalysis> Estimate(const TPreviewRequest& request, const std::function<bool()>& cancelled);
  void Hand(TPreviewRequest request);
  void Work();
  void Deliver(const TPreviewResult& result);
  void DeliverEstimate(quint64 id, const std::shared_ptr<const TAnalysis>& estimate);
  void StopRunning();

  QTimer m_timer;
  std::thread m_worker;
  std::mutex m_mutex;  // guards everything below it
  std::condition_variable m_wake;
  std::optional<TPreviewRequest> m_pending;
  quint64 m_pendingId = 0;
  TGenerator* m_running = nullptr;  // the worker's generator while a line may run
  bool m_quit = false;
  std::atomic<quint64> m_latest{0};
  quint64 m_delivered = 0;
};

} // namespace gs
