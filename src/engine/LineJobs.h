// SPDX-License-Identifier: GPL-3.0-or-later
// TLineJobs: the workers of a run in the per-line scheme (LineSeeds.h). Each worker owns a
// generator with its own copies of the dictionaries and makes the lines of whole blocks, each
// try from its own stream; the job takes the lines back one by one in index order, so the
// lines are the same for any number of workers. A worker tries a line until a try produces
// it; what that try is worth (a duplicate needs the next try) the job decides, in order.
//
// Threads: the job's thread creates the workers, takes the lines and destroys them; Stop may
// come from any thread.
#pragma once

#include "engine/AnswerRecorder.h"
#include "engine/ErrorReport.h"
#include "engine/Generator.h"
#include "engine/ParFiles.h"

#include <QStringList>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace gs {

// A try that failed, with what its report needs (its generator has gone on since).
struct TFailedTry {
  std::exception_ptr error;  // null: the line was stopped, there is nothing to report
  TErrorReport report;
};

struct TMadeLine {
  quint32 tries = 0;  // the tries made; when produced, the last one produced the line
  bool produced = false;
  TLineResult result;
  TParse parse;                     // the produced line's elements
  std::vector<quint32> answers;     // the produced line's answers, when they were recorded
  std::vector<TFailedTry> failures;  // the failed tries, in order
  qint64 ns = 0;                    // the time the worker spent on the line
};

struct TLineJobsSetup {
  int workers = 1;
  quint32 count = 0;
  quint32 tries = 1;
  quint32 runSeed = 0;
  TNameValues parameters;
  const QStringList* list = nullptr;  // the lines give "String" in turn; null: no list
  QString dicFile;
  quint32 timeoutMs = 0;
  qint32 lineLimit = 0;
  // A copy of the dictionary for each worker, when the job walks one held in memory (an
  // editor's, unsaved changes included) rather than dicFile as stored; dicFile still names it.
  std::function<std::shared_ptr<TDicFile>()> dictionary;
  // The workers record the answers of the lines they produce (TMadeLine::answers) until
  // StopRecordingAnswers.
  bool recordAnswers = false;
};

class TLineJobs {
public:
  static constexpr quint32 kBlockLines = 256;
  // Blocks a worker may be ahead of the job, per worker: bounds the lines held in memory.
  static constexpr int kBlocksAhead = 4;

  // Loads the workers' dictionaries (raising the loader's failures); Start sets them going.
  explicit TLineJobs(TLineJobsSetup setup);
  ~TLineJobs();
  TLineJobs(const TLineJobs&) = delete;
  TLineJobs& operator=(const TLineJobs&) = delete;

  // stackSize: each worker's, for the deepest walk. Returns how many workers started (a worker
  // that cannot have so large a stack gets the default one; one that cannot start is left out).
  int Start(uint stackSize);
  // Line index (from 1; each call the next index), once made; null when stopped first (or when
  // a worker failed outside its lines: out of memory). It is the caller's until the next call.
  TMadeLine* Take(quint32 index);
  // Stops the workers and the lines they are making.
  void Stop();
  // The lines made from now on need not record their answers (the job keeps no more).
  void StopRecordingAnswers() { m_recordAnswers.store(false, std::memory_order_relaxed); }

private:
  class TWorker;
  struct TSlot {
    std::vector<TMadeLine> lines;
    qint64 block = -1;  // the block the lines are of, once made
  };

  void Work(int worker);
  // The next block for a worker to make, or -1 when there is none.
  qint64 ClaimBlock();
  void MakeLine(TGenerator& generator, bool& stopped, quint32 index, TNameValues& parameters, TMadeLine& line);
  // Whether worker's line is to record its answers; its recorder watches its generator while so.
  bool RecordingAnswers(int worker);

  TLineJobsSetup m_setup;
  std::vector<std::unique_ptr<TGenerator>> m_generators;
  std::vector<std::unique_ptr<TAnswerRecorder>> m_recorders;  // one a generator, when recording
  std::vector<std::unique_ptr<TWorker>> m_threads;
  std::vector<TSlot> m_slots;
  qint64 m_blocks = 0;

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::atomic<bool> m_stop{false};  // changed under the mutex, read without it between lines
  std::atomic<bool> m_recordAnswers{false};
  qint64 m_nextBlock = 0;  // the next block to claim
  qint64 m_taking = 0;     // the block the job takes lines from; those before it are free
};

} // namespace gs
