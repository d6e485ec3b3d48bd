// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/GenThread.h"

#include "platform/StackRoom.h"

#include "documents/ColFiles.h"
#include "engine/Generator.h"
#include "engine/LineJobs.h"
#include "engine/LineSeeds.h"
#include "engine/OriginRecorder.h"
#include "engine/Session.h"
#include "platform/FlagGuard.h"
#include "platform/StackRoom.h"
#include "platform/VectorState.h"

#include <QSet>

namespace gs {

// The case-folded texts of the session's results, for unique jobs.
class TGenThread::TDuplicates {
public:
  TDuplicates(bool active, const TSession& session) : m_active(active) {
    if (!active) return;
    const auto lock = session.Lock();
    const TResultStore& results = session.Results();
    m_seen.reserve(results.Count());
    for (int i = 0; i < results.Count(); ++i) m_seen.insert(results.Text(i).toString().toCaseFolded());
  }
  // True when text was produced before; otherwise it is remembered.
  bool Seen(const QString& text) {
    if (!m_active) return false;
    const QString folded = text.toCaseFolded();
    if (m_seen.contains(folded)) return true;
    m_seen.insert(folded);
    return false;
  }

private:
  bool m_active;
  QSet<QString> m_seen;
};

thread_local bool TGenThread::t_inEndNotice = false;

namespace {

constexpr double kDaysPerNs = 1 / 86400e9;
constexpr double kBatchDays = TGenThread::kBatchMs / 86400e3;

} // namespace

TGenThread::TGenThread(TGenerator& generator, TSession& session, TJobInputs inputs, bool append)
    : m_generator(generator), m_session(session), m_inputs(std::move(inputs)), m_append(append),
      m_result(std::make_unique<TLineResult>()) {}

TGenThread::~TGenThread() {
  Terminate();  // gives up a call onto this thread that has not begun: the job ends soon
  wait();
  // Qt's wait gives no sign that race detectors can see; this lock is held while run works.
  { const std::lock_guard ran(m_runMutex); }
  LetGoOfGenerator();
}

void TGenThread::Start() {
  QObject::connect(this, &QThread::finished, this, [this] { NoticeEnd(); });
  m_generator.SetHeldByJob(true);
  if (StartWithStack(*this, kStackSize)) return;
  // Not even a thread of the default stack could be had: the job ends at once, as one that ran
  // out of memory, through the same notice (queued: the caller is not yet waiting for it).
  m_outOfMemory = true;
  QMetaObject::invokeMethod(this, [this] { NoticeEnd(); }, Qt::QueuedConnection);
}

void TGenThread::NoticeEnd() {
  LetGoOfGenerator();
  const TFlagGuard notifying(t_inEndNotice);
  if (OnTerminate) OnTerminate(*this);
}

// On the starting thread once the job's thread has ended: the generator is its own again, and
// a reload asked for during the job runs now.
void TGenThread::LetGoOfGenerator() {
  m_generator.SetHeldByJob(false);
  try {
    m_generator.ApplyPendingReload();
  } catch (const std::exception&) {
    // The next assignment reports the file; until then the generator keeps what it had.
  }
}

bool TGenThread::CallOnStartingThread(std::function<void()> call) {
  {
    std::lock_guard lock(m_pauseMutex);
    if (TerminateRequested()) return false;
    m_call = TCall::Queued;
  }
  // Queued with this object as context: a job destroyed meanwhile drops the call with it.
  QMetaObject::invokeMethod(this, [this, call = std::move(call)] {
    {
      std::lock_guard lock(m_pauseMutex);
      if (m_call != TCall::Queued) return;  // given up
      m_call = TCall::Running;
    }
    call();
    std::lock_guard lock(m_pauseMutex);
    m_call = TCall::Done;
    m_pauseChanged.notify_all();
  }, Qt::QueuedConnection);
  std::unique_lock lock(m_pauseMutex);
  // A call that runs is waited for: it reads the job's state.
  m_pauseChanged.wait(lock, [this] { return m_call == TCall::Done || (m_call == TCall::Queued && TerminateRequested()); });
  const bool done = m_call == TCall::Done;
  m_call = done ? TCall::None : TCall::Abandoned;
  return done;
}

void TGenThread::Terminate() {
  m_terminate.store(true, std::memory_order_release);
  m_generator.Stop();
  std::lock_guard lock(m_pauseMutex);
  if (m_jobs) m_jobs->Stop();
  m_pauseChanged.notify_all();
}

void TGenThread::Pause() {
  std::lock_guard lock(m_pauseMutex);
  if (m_paused.load(std::memory_order_relaxed)) return;
  m_paused.store(true, std::memory_order_release);
  m_pausedAt = Now();
}

void TGenThread::Resume() {
  TDateTime pause = 0;
  {
    std::lock_guard lock(m_pauseMutex);
    if (m_pausedAt > 0) pause = Now() - m_pausedAt;
    m_pausedAt = 0;
    m_paused.store(false, std::memory_order_release);
    m_pauseChanged.notify_all();
  }
  if (pause > 0)
    m_session.UpdateStats([pause](TSessionStats& s) {
      s.LinePause += pause;
      s.Downtime += pause;
    });
  // After the pause is recorded: a job that sees the count move finds it.
  m_resumes.fetch_add(1, std::memory_order_acq_rel);
}

TDateTime TGenThread::PausedAt() const {
  std::lock_guard lock(m_pauseMutex);
  return m_pausedAt;
}

bool TGenThread::WaitWhilePaused() {
  // A pause asked for meanwhile holds the job at the next boundary.
  if (!m_paused.load(std::memory_order_acquire)) return false;
  HandOver();  // the window shows everything while the job waits
  std::unique_lock lock(m_pauseMutex);
  m_pauseChanged.wait(lock, [this] { return !m_paused.load(std::memory_order_acquire) || TerminateRequested(); });
  return true;
}

void TGenThread::run() {
  ClearUpperVectorState();  // inherited from the thread that started the job
  const std::lock_guard running(m_runMutex);
  try {
    RunJob();
  } catch (const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e)) m_outOfMemory = true;
    // Failures outside a try end the job; what was produced stays in the session.
    try {
      HandOver();
    } catch (const std::exception&) {
    }
  }
  StopWorkers();
  m_generator.SetLineSeeds(std::nullopt);
  StopWatchingOrigins();
  m_generator.OnStop = nullptr;
  m_generator.Stop();  // idle again, so that a new job can start
}

void TGenThread::WatchOrigins() {
  if (!m_inputs.recordOrigins || m_generator.Observer()) return;
  m_origins = std::make_unique<TOriginRecorder>(m_session.Origins(), m_session.Results());
  m_generator.SetObserver(m_origins.get());
}

void TGenThread::StopWatchingOrigins() {
  if (!m_origins) return;
  if (m_generator.Observer() == m_origins.get()) m_generator.SetObserver(nullptr);
  m_session.TrimOrigins();
}

void TGenThread::NoteOrigin() {
  // A worker's line comes with the answers its own recorder took from its copy of the tree.
  const bool keeping = m_madeProduced ? m_origins->LineProduced(m_made->answers) : m_origins->LineProduced();
  // The seed of the try that was kept: drawing from it again gives the line again.
  if (m_inputs.lineSeed) m_session.Origins().StageSeed(LineSeed(*m_inputs.lineSeed, m_lineIndex, m_lineAttempt));
  if (keeping) return;
  // Past the lines a stretch keeps, only the count goes on: the generators run unwatched.
  if (m_generator.Observer() == m_origins.get()) m_generator.SetObserver(nullptr);
  if (m_jobs) m_jobs->StopRecordingAnswers();
}

quint32 TGenThread::DecideMode(QString& listString) {
  const TVariables& variables = m_generator.Dictionary()->Info().Variables();
  const bool listMode = variables.IndexOf(u"String") >= 0;
  m_session.UpdateStats([listMode](TSessionStats& s) { s.ListMode = listMode ? 1 : 0; });
  if (!listMode) return m_inputs.count;
  TNameValues stored;
  if (m_inputs.storedValues) m_inputs.storedValues(stored);
  const int at = stored.IndexOfName(u"String");
  listString = at >= 0 ? stored[at].value : variables.DefaultOf(u"String");
  if (listString.isEmpty() && m_inputs.listLoaded) return quint32(m_inputs.list.size());
  return 1;
}

void TGenThread::RunJob() {
  // Assigning may show messages and touches the recent lists: it runs on the starting thread,
  // which has the generator meanwhile.
  if (m_inputs.assignMaster) {
    bool assigned = false;
    m_generator.SetHeldByJob(false);
    const bool called = CallOnStartingThread([this, &assigned] { assigned = m_inputs.assignMaster(); });
    m_generator.SetHeldByJob(true);
    if (!called || !assigned) return;
  }
  if (!m_generator.Dictionary()) return;
  // Only a job that can run gives up the old lines.
  if (!m_append) m_session.Clear();
  WatchOrigins();
  QString listString;
  const quint32 count = DecideMode(listString);
  const bool fromList = m_session.Stats().ListMode && listString.isEmpty() && m_inputs.listLoaded;
  {
    const auto lock = m_session.Lock();
    m_session.Results().Info().Assign(m_generator.Dictionary()->Info());
  }
  m_session.UpdateStats([count](TSessionStats& s) {
    s.Amount = count + s.Processed;
    s.PriorElapsed += s.LastEnd - s.RunStart;
  });

  m_clockBase = Now();
  m_clock.Start();
  TNameValues base;
  m_generator.Dictionary()->Info().Variables().FillDefaults(base);
  m_generator.OnStop = [this](TGenerator&) { m_failed.store(true, std::memory_order_release); };
  {
    std::lock_guard lock(m_pauseMutex);
    m_pausedAt = 0;
  }
  TDuplicates duplicates(m_inputs.unique, m_session);
  m_generator.SetLineSeeds(m_inputs.lineSeed);
  StartWorkers(count, base, fromList);
  for (quint32 i = 1; i <= count && !TerminateRequested(); ++i) {
    WaitWhilePaused();
    if (TerminateRequested()) break;
    GenerateLine(i, base, fromList, duplicates);
    if (m_stoppedForDuplicates) break;
  }
  StopWorkers();
  HandOver();
  {
    const auto lock = m_session.Lock();
    m_session.SessionParse().ComputeAll();
  }
}

void TGenThread::StartWorkers(quint32 count, const TNameValues& base, bool fromList) {
  if (!m_inputs.lineSeed || m_inputs.workers <= 0 || count == 0) return;
  TLineJobsSetup setup;
  setup.workers = m_inputs.workers;
  setup.count = count;
  setup.tries = std::max<quint32>(1, m_inputs.tryCount ? m_inputs.tryCount() : 1);
  setup.runSeed = *m_inputs.lineSeed;
  setup.parameters = LineParameters(1, base, false);
  m_workersBuild = m_parameterBuilds;
  setup.list = fromList ? &m_inputs.list : nullptr;
  setup.dicFile = m_generator.DicFile();
  setup.timeoutMs = m_generator.Timeout();
  setup.lineLimit = m_generator.LineLimit();
  setup.dictionary = m_inputs.workerDictionary;
  // The workers take the answers of the lines whose origins the job keeps.
  setup.recordAnswers = m_origins && m_generator.Observer() == m_origins.get();
  std::unique_ptr<TLineJobs> jobs;
  try {
    jobs = std::make_unique<TLineJobs>(std::move(setup));
  } catch (const std::exception&) {
    // The workers could not load the dictionary the job holds (changed or gone meanwhile):
    // the job makes the lines itself, the same lines.
    return;
  }
  std::lock_guard lock(m_pauseMutex);
  if (TerminateRequested()) return;
  // No worker could be started: the job makes the lines itself, the same lines.
  if (jobs->Start(kStackSize) == 0) return;
  m_jobs = std::move(jobs);
  // The stretch of origins begins with the job's first line, not with the first line the
  // job's own generator walks (a retry after a duplicate, or none).
  if (m_origins) m_origins->Follow(m_generator);
}

void TGenThread::StopWorkers() {
  std::unique_ptr<TLineJobs> jobs;
  {
    std::lock_guard lock(m_pauseMutex);
    jobs = std::move(m_jobs);
  }
  m_made = nullptr;
  // The workers are joined as jobs goes, outside the lock that Terminate takes.
}

const TNameValues& TGenThread::LineParameters(quint32 index, const TNameValues& base, bool fromList) {
  // The stored values are read again when they may have changed (the revision is read first:
  // a change meanwhile moves it again); the list is built again only when they did change.
  const quint64 revision = m_inputs.storedRevision ? m_inputs.storedRevision() : 0;
  if (!m_parametersBuilt || !m_inputs.storedRevision || revision != m_storedRevision) {
    m_storedRevision = revision;
    TNameValues stored;
    if (m_inputs.storedValues) m_inputs.storedValues(stored);
    if (!m_parametersBuilt || !(stored == m_stored)) {
      m_parameters = base;
      for (const auto& entry : stored.Entries()) m_parameters.SetValue(entry.name, entry.value);
      if (stored.IndexOfName(u"ListFile") < 0) m_parameters.SetValue(QStringLiteral("ListFile"), m_inputs.listFile);
      m_stored = std::move(stored);
      m_parametersBuilt = true;
      ++m_parameterBuilds;
    }
  }
  if (fromList) m_parameters.SetValue(QStringLiteral("String"), m_inputs.list[index - 1]);
  return m_parameters;
}

void TGenThread::GenerateLine(quint32 index, const TNameValues& base, bool fromList, TDuplicates& duplicates) {
  const TNameValues& parameters = LineParameters(index, base, fromList);
  // Values changed meanwhile apply from the next line: the workers made theirs with the old
  // ones, so the job makes the rest itself, from the same streams.
  if (m_jobs && m_parameterBuilds != m_workersBuild) StopWorkers();
  TDateTime start = 0;
  if (m_jobs) {
    // While the job waits for a line that runs long, the window shows the run's progress as
    // for a line of its own.
    m_session.SetLineStart(m_nextStart > 0 ? m_nextStart : JobNow());
    // The line a worker made: it took the worker's time, up to now.
    m_made = m_jobs->Take(index);
    if (!m_made) {
      if (TerminateRequested()) return;
      throw std::bad_alloc();  // a worker could not go on
    }
    // A pause asked for while the job waited holds the line back: nothing arrives while the
    // run is paused, however long the wait for the workers' lines took.
    if (WaitWhilePaused() && TerminateRequested()) return;
    // Lines made side by side share the run's time: a line's span is its share (the worker's
    // time over the workers), so the figures add up to the run's time, not a multiple of it.
    start = JobNow() - double(m_made->ns) / m_inputs.workers * kDaysPerNs;
  } else {
    start = m_nextStart > 0 ? m_nextStart : JobNow();
  }
  StartLine(index, start);
  m_lineParse = &m_generator.LineParse;
  TTry outcome = TTry::Failed;
  const quint32 tries = std::max<quint32>(1, m_inputs.tryCount ? m_inputs.tryCount() : 1);
  for (quint32 k = 1; k <= tries; ++k) {
    if (k > 1) {
      m_session.SetAttempt(k);  // StartLine recorded the first
      m_lineFiguresTouched = true;
    }
    m_lineIndex = index;
    m_lineAttempt = k;
    outcome = RunTry(index, k, parameters, duplicates);
    if (TerminateRequested() || outcome == TTry::Produced || m_stoppedForDuplicates) break;
  }
  const TDateTime end = JobNow();
  m_nextStart = end;
  if (TerminateRequested()) return;
  if (outcome == TTry::Duplicate) ++m_duplicateLines;
  RecordLine(outcome == TTry::Produced, start, end);
}

// A line starts where the last one ended: adding that one to the batch is part of its work; a
// hand-over or a pause is not, and the line after it reads the clock.
TDateTime TGenThread::StartLine(quint32 index, TDateTime start) {
  m_session.SetLineStart(start);
  const quint32 resumes = m_resumes.load(std::memory_order_acquire);
  if (index == 1 || m_lineFiguresTouched || resumes != m_resumesSeen) {
    // The first line, or one after a line whose try or pause the session shows: reset them.
    m_session.BeginLine(start, index == 1);
    m_lineFiguresTouched = false;
    m_resumesSeen = resumes;
  }
  return start;
}

void TGenThread::RecordLine(bool produced, TDateTime start, TDateTime end) {
  const TLineResult& r = *m_result;
  if (m_lineFiguresTouched || m_resumes.load(std::memory_order_acquire) != m_resumesSeen) {
    // More than one try, or a pause within the line: it is recorded on its own, with the
    // pause the session holds.
    HandOver();
    if (produced && m_origins) NoteOrigin();
    const TResultLine line(r.text, r.rating, r.group, r.checked, end);
    m_session.AddResult(produced ? &line : nullptr, *m_lineParse, start, end, m_generator.Timeout());
    m_lineFiguresTouched = true;
    return;
  }
  if (m_batch.Empty()) m_batchStart = start;
  m_batch.timeoutMs = m_generator.Timeout();
  m_batch.Finish(start, end);
  if (produced) {
    if (m_origins) [[unlikely]]
      NoteOrigin();
    m_session.StageResult(m_batch, r.text, r.rating, r.group, r.checked, *m_lineParse);
  }
  if (m_batch.processed >= quint32(kBatchLines) || end - m_batchStart >= kBatchDays) HandOver();
}

void TGenThread::HandOver() {
  m_session.AddBatch(m_batch);
  m_nextStart = 0;
  m_clock.Anchor();
}

TDateTime TGenThread::JobNow() {
  return m_clockBase + double(m_clock.Ns()) * kDaysPerNs;
}

TGenThread::TTry TGenThread::RunTry(quint32 index, quint32 attempt, const TNameValues& parameters, TDuplicates& duplicates) {
  if (m_made && attempt <= m_made->tries) return TakeMadeTry(attempt, duplicates);
  m_madeProduced = false;
  m_failed.store(false, std::memory_order_release);
  // In the per-line scheme the try draws from its own stream (a worker's line that came out a
  // duplicate goes on here with its next try).
  std::optional<TLineStream> stream;
  std::optional<TDrawScope> scope;
  if (m_inputs.lineSeed) [[unlikely]] {
    stream.emplace(LineSeed(*m_inputs.lineSeed, index, attempt));
    scope.emplace(&*stream);
  }
  try {
    m_generator.Generate(parameters, *m_result);
  } catch (const std::exception&) {
    m_failed.store(true, std::memory_order_release);
    if (!m_generator.Idle()) ReportError(std::current_exception());
    return TTry::Failed;
  }
  if (Failed()) return TTry::Failed;
  m_lineParse = &m_generator.LineParse;
  return CheckProduced(m_result->text, duplicates);
}

TGenThread::TTry TGenThread::TakeMadeTry(quint32 attempt, TDuplicates& duplicates) {
  m_failed.store(false, std::memory_order_release);
  if (attempt <= m_made->failures.size()) {
    const TFailedTry& failure = m_made->failures[attempt - 1];
    m_failed.store(true, std::memory_order_release);
    if (failure.error) ReportError(failure.error, &failure.report);
    return TTry::Failed;
  }
  std::swap(*m_result, m_made->result);
  m_lineParse = &m_made->parse;
  m_madeProduced = true;
  return CheckProduced(m_result->text, duplicates);
}

TGenThread::TTry TGenThread::CheckProduced(const QString& text, TDuplicates& duplicates) {
  if (!duplicates.Seen(text)) {
    m_duplicateRun = 0;
    return TTry::Produced;
  }
  if (++m_duplicateRun >= kMaxDuplicateRun) m_stoppedForDuplicates = true;
  return TTry::Duplicate;
}

void TGenThread::ReportError(std::exception_ptr error, const TErrorReport* report) {
  HandOver();  // the window shows what came before the failure
  // The generator that failed is this thread's to name: the starting thread reads it from here.
  // A worker's failure comes with its report instead: its generator has gone on.
  m_failedGenerator = report ? nullptr : ActiveGenerator();
  m_failedReport = report;
  if (OnError)
    CallOnStartingThread([this, error] {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        m_lastErrorObject = &e;
        OnError(*this, e);
        m_lastErrorObject = nullptr;
      }
    });
  m_failedReport = nullptr;
  // The report leaves the generator inside the failed line; idle it for the next try.
  m_generator.Stop();
  m_failed.store(true, std::memory_order_release);
  WaitWhilePaused();
}

} // namespace gs
