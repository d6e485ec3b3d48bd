// SPDX-License-Identifier: GPL-3.0-or-later
// TGenThread: a generation job. It produces the asked number of lines from the master
// dictionary on its own thread, tries each line up to the try count, and writes the results,
// their elements and the statistics into the session. Failures are reported on the thread
// that started the job (which must run an event loop) while the job waits.
//
// Threads: the starting thread calls everything public and receives OnError, OnTerminate and
// the master assignment; the job's thread runs run() and owns the generator meanwhile. A call
// onto the starting thread that has not begun when the job is told to terminate is given up,
// so Terminate and the destructor never wait for an event loop that waits for them. Never
// destroy the job from inside its own OnError (use deleteLater).
#pragma once

#include "engine/Session.h"
#include "model/NameValues.h"
#include "platform/Clock.h"
#include "platform/FileTimes.h"

#include <QStringList>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace gs {

class TDicFile;
class TGenerator;
class TLineJobs;
class TOriginRecorder;
class TParse;
struct TErrorReport;
struct TLineResult;
struct TMadeLine;


// What a job reads when it starts (the try count at every line).
struct TJobInputs {
  quint32 count = 25;
  std::function<quint32()> tryCount = [] { return 5u; };
  QStringList list;         // the lines of the list file
  bool listLoaded = false;
  QString listFile;         // the list file setting
  // Lays the values stored for the master dictionary over a parameter list. Values changed
  // meanwhile apply from the next line: the job calls it for every line, or, when
  // storedRevision is given, whenever the revision it tells has moved since the last call.
  std::function<void(TNameValues&)> storedValues;
  std::function<quint64()> storedRevision;
  // Assigns the master dictionary again (reloading it when the file changed); false when the
  // generator has none afterwards.
  std::function<bool()> assignMaster;
  // Keep a line only when no earlier result of the session equals it without regard to case.
  bool unique = false;
  // Keep the origins of the lines in the session (the window's runs): unless the generator
  // has an observer already, the job watches it with a recorder of its own.
  bool recordOrigins = false;
  // The per-line scheme (LineSeeds.h) from this run seed: every try of a line draws from a
  // stream of its own, so the lines are the same however many workers make them. Without it
  // the lines come in turn from the program's one random stream.
  std::optional<quint32> lineSeed;
  // The workers that make the lines of the per-line scheme; 0: the job makes them itself.
  int workers = 0;
  // A copy of the dictionary for each worker when the job's generator walks one held in memory
  // (UseDictionary: an editor's, unsaved changes included); unset, they read its file.
  std::function<std::shared_ptr<TDicFile>()> workerDictionary;
};

class TGenThread : public QThread {
public:
  // After this many tries in a row that ended as duplicates, a unique job gives up.
  static constexpr int kMaxDuplicateRun = 1000;
  // Finished lines go to the session in batches of at most this many, or of what the job made
  // within kBatchMs, whichever comes first (a line that runs long holds back what came within
  // the kBatchMs before it).
  static constexpr int kBatchLines = 16384;
  static constexpr int kBatchMs = 10;
  // The job's thread holds the deepest walk (kMaxWalkDepth), under sanitizers too.
  static constexpr uint kStackSize = 256u * 1024 * 1024;

  TGenThread(TGenerator& generator, TSession& session, TJobInputs inputs, bool append);
  ~TGenThread() override;

  // Starts the job (the thread that calls it receives OnError and OnTerminate).
  void Start();
  // Stops the generator and asks the job to end; the line being generated is not counted.
  void Terminate();
  bool TerminateRequested() const { return m_terminate.load(std::memory_order_acquire); }
  // Holds the job at the next line boundary or try; the time until Resume is downtime.
  void Pause();
  void Resume();
  TDateTime PausedAt() const;

  bool Append() const { return m_append; }
  bool Failed() const { return m_failed.load(std::memory_order_acquire); }
  // The failure of the current try, valid inside OnError (starting thread).
  const std::exception* LastError() const { return m_lastErrorObject; }
  // The generator the failure happened in (the job's or a link's child), for its report;
  // valid inside OnError.
  const TGenerator* FailedGenerator() const { return m_failedGenerator; }
  // The failure's report when a worker made the try (FailedGenerator is null then); valid
  // inside OnError.
  const TErrorReport* FailedReport() const { return m_failedReport; }
  // The lines that failed because every try gave an earlier result again.
  quint32 DuplicateLines() const { return m_duplicateLines.load(); }
  bool StoppedForDuplicates() const { return m_stoppedForDuplicates.load(); }
  // The job ended because memory ran out (outside a try; inside one the try fails).
  bool OutOfMemory() const { return m_outOfMemory.load(); }

  // Called on the starting thread while the job waits; the handler may Pause and Resume.
  std::function<void(TGenThread&, const std::exception&)> OnError;
  // Called on the starting thread after the job ended. The job object must outlive the call:
  // whoever frees it does so after the notice has returned.
  std::function<void(TGenThread&)> OnTerminate;
  // True on the starting thread while a job's OnTerminate runs.
  static bool InEndNotice() { return t_inEndNotice; }

protected:
  void run() override;

private:
  class TDuplicates;
  enum class TTry { Produced, Failed, Duplicate };

  void RunJob();
  quint32 DecideMode(QString& listString);
  // The parameter list of line index, with the stored values read again when they may have
  // changed.
  const TNameValues& LineParameters(quint32 index, const TNameValues& base, bool fromList);
  void GenerateLine(quint32 index, const TNameValues& base, bool fromList, TDuplicates& duplicates);
  // The line's start; the session's figures of a line set again when they were touched.
  TDateTime StartLine(quint32 index, TDateTime start);
  // A finished line (m_result and m_lineParse when produced) into the batch, or on its own.
  void RecordLine(bool produced, TDateTime start, TDateTime end);
  TTry RunTry(quint32 index, quint32 attempt, const TNameValues& parameters, TDuplicates& duplicates);
  // Try attempt of a line that a worker made (m_made).
  TTry TakeMadeTry(quint32 attempt, TDuplicates& duplicates);
  TTry CheckProduced(const QString& text, TDuplicates& duplicates);
  void ReportError(std::exception_ptr error, const TErrorReport* report = nullptr);
  // The per-line scheme's workers, when the inputs ask for them.
  void StartWorkers(quint32 count, const TNameValues& base, bool fromList);
  void StopWorkers();
  // Hands the batch to the session; the next line takes its start from the clock again.
  void HandOver();
  // The time of day from the job's monotonic clock, finer than the wall clock's milliseconds.
  TDateTime JobNow();
  // Runs call on the starting thread while the job waits; false when it was given up because
  // the job was told to terminate before it began.
  bool CallOnStartingThread(std::function<void()> call);
  // On the starting thread once the job has ended (or could not start): OnTerminate.
  void NoticeEnd();
  void LetGoOfGenerator();
  // The job's thread: the recorder watches the generator, or stops watching it.
  void WatchOrigins();
  void StopWatchingOrigins();
  // A produced line's origin, staged before its result is published. Kept out of the line
  // loop: a job that keeps no origins runs the code it ran before they existed.
  [[gnu::noinline]] void NoteOrigin();
  // True when the job was held.
  bool WaitWhilePaused();

  TGenerator& m_generator;
  TSession& m_session;
  TJobInputs m_inputs;
  bool m_append;
  std::atomic<bool> m_failed{false};
  std::atomic<bool> m_terminate{false};
  const std::exception* m_lastErrorObject = nullptr;
  const TGenerator* m_failedGenerator = nullptr;
  static thread_local bool t_inEndNotice;
  std::atomic<quint32> m_duplicateLines{0};
  std::atomic<bool> m_stoppedForDuplicates{false};
  std::atomic<bool> m_outOfMemory{false};
  int m_duplicateRun = 0;
  TNameValues m_stored;      // the stored values the parameter list was built from
  TNameValues m_parameters;  // the parameter list of the lines
  bool m_parametersBuilt = false;
  quint64 m_parameterBuilds = 0;  // how often the parameter list was built
  quint64 m_workersBuild = 0;     // the build the workers were given
  quint64 m_storedRevision = 0;  // of the stored values last read

  // The lines finished since the last hand-over. A line starts where the last one ended while
  // nothing came between them; a hand-over or a pause makes the next line read the clock.
  TSessionBatch m_batch;
  std::unique_ptr<TLineResult> m_result;  // of the line being generated
  const TParse* m_lineParse = nullptr;     // the elements of the line produced
  std::unique_ptr<TLineJobs> m_jobs;       // the workers; set and reset under m_pauseMutex
  TMadeLine* m_made = nullptr;             // the line being taken from them
  bool m_madeProduced = false;             // a worker's try produced the line (not the job's)
  const TErrorReport* m_failedReport = nullptr;
  std::unique_ptr<TOriginRecorder> m_origins;  // null when the job keeps no origins
  quint32 m_lineIndex = 0, m_lineAttempt = 0;  // of the try under way, for its seed
  TDateTime m_batchStart = 0;
  TDateTime m_nextStart = 0;  // 0: read the clock
  // The session's figures of the current line (its try and pause) were changed: the next line
  // sets them again under the session's lock.
  bool m_lineFiguresTouched = true;
  std::atomic<quint32> m_resumes{0};  // counts Resume calls
  quint32 m_resumesSeen = 0;
  TDateTime m_clockBase = 0;  // Now() when the job began, when m_clock started
  TSpanClock m_clock;

  // Guards the pause and the call onto the starting thread; m_pauseChanged wakes both waits.
  enum class TCall { None, Queued, Running, Done, Abandoned };
  std::mutex m_runMutex;  // held while run works: its end is visible to the destructor
  mutable std::mutex m_pauseMutex;
  std::condition_variable m_pauseChanged;
  TCall m_call = TCall::None;
  std::atomic<bool> m_paused{false};
  TDateTime m_pausedAt = 0;
};

} // namespace gs
