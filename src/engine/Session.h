// SPDX-License-Identifier: GPL-3.0-or-later
// TSession: what the generator produced since the user last started afresh: the result lines,
// the elements collected while generating them, and the statistics of the runs. The job's
// thread writes it while the user's thread reads it, so every access goes through its lock;
// the job hands its lines over in batches, one lock a batch.
#pragma once

#include "documents/ResultStore.h"
#include "engine/LineOrigins.h"
#include "engine/ParFiles.h"
#include "formats/Version.h"
#include "platform/FileTimes.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace gs {

// Times are date-time values in days.
struct TSessionStats {
  quint8 ListMode = 0;
  quint32 Amount = 0;     // lines asked for in this session
  quint32 Processed = 0;  // lines finished, produced or failed
  quint32 MaxLineMs = 0;
  quint32 LastLineMs = 0;
  TDateTime GenerationTime = 0;
  TDateTime RunStart = 0;
  TDateTime LastEnd = 0;
  TDateTime Downtime = 0;
  quint32 TimeoutMs = 0;
  TDateTime LineStart = 0;
  quint32 Attempt = 0;
  quint32 MaxAttempt = 0;
  TDateTime LinePause = 0;
  TDateTime PriorElapsed = 0;

  // The derived figures; resultCount is the number of result lines.
  TDateTime Elapsed() const { return PriorElapsed + LastEnd - RunStart - Downtime; }
  quint32 AverageMs() const;
  quint32 Failed(int resultCount) const { return Processed == 0 ? 0 : Processed - quint32(resultCount); }
  double Progress() const { return Amount == 0 ? 0.0 : double(Processed) / Amount; }
  TDateTime Estimate() const { return Processed == 0 ? 0.0 : Elapsed() / Processed * Amount; }
  TDateTime Visualization() const { return Elapsed() - GenerationTime; }
};

// Whole milliseconds of a span of days, the fraction cut off.
quint32 DaysToMs(TDateTime days);

// What a job finished since its last hand-over: the figures and elements that its lines add,
// as AddResult would have recorded them one by one (every line of a batch had one try and no
// pause). The produced lines themselves wait in the session's results (StageResult).
struct TSessionBatch {
  TParse parse;           // the produced lines' elements
  quint32 processed = 0;  // lines finished, produced or failed
  quint32 produced = 0;
  TDateTime longestLine = 0;
  TDateTime lastLine = 0;
  TDateTime generationTime = 0;
  TDateTime lastEnd = 0;
  quint32 timeoutMs = 0;

  bool Empty() const { return processed == 0; }
  // A finished line, produced or failed: its time from start to end.
  void Finish(TDateTime start, TDateTime end) {
    ++processed;
    lastLine = end - start;
    longestLine = std::max(longestLine, lastLine);
    generationTime += lastLine;
    lastEnd = end;
  }
  void Clear();
};

// What loading a session file found.
enum class TSessionLoad {
  Loaded,   // the whole file
  Missing,  // no file: the session is empty
  Refused,  // not a session file, or a newer one: the session is empty
  Damaged,  // what was read before the fault is kept
};

class TSession {
public:
  using TNotify = std::function<void(TSession&)>;
  static constexpr TVersion kVersion{1, 2};

  TSession();
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  // The source of the time-out that a reset records (the program's generator's).
  void SetTimeoutSource(std::function<quint32()> source) { m_timeoutSource = std::move(source); }

  // Hold the lock while reading Results or SessionParse on another thread than the job's.
  std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_mutex); }
  TResultStore& Results() { return m_results; }
  const TResultStore& Results() const { return m_results; }
  TParse& SessionParse() { return m_parse; }
  const TParse& SessionParse() const { return m_parse; }
  // The origins of the lines the window's runs produced (staged by the job's recorder with
  // the results, published with them); session files hold none.
  TLineOrigins& Origins() { return m_origins; }
  const TLineOrigins& Origins() const { return m_origins; }
  // After a job: the origins give back the room they grew into.
  void TrimOrigins();
  TSessionStats Stats() const;
  int ResultCount() const;
  TVersion ReadVersion() const { return m_readVersion; }

  // Refill: a run replaces the lines, and ReleaseSpare follows it.
  void Clear(TResultStore::TClear how = TResultStore::TClear::Keep);
  // After a run that Clear(Refill) began: the result store gives back what the run left unused.
  void ReleaseSpare();
  // How often Clear emptied the session: a reader that kept a count of lines can tell whether
  // the lines there now are others. Read under the lock.
  quint64 Clears() const { return m_clears; }
  void ResetStats();
  void SetAttempt(quint32 attempt);
  // A line begins with its first attempt: its start, and for the first line of a job the run's.
  void BeginLine(TDateTime start, bool first);
  // The start of the line being generated, for the progress display: neither locks nor
  // notifies, so the job can tell it every line.
  void SetLineStart(TDateTime start) { m_lineStart.store(start, std::memory_order_relaxed); }
  // A finished line: line is null for a failed one; timeoutMs, when given, is recorded with it.
  void AddResult(const TResultLine* line, const TParse& lineParse, TDateTime start, TDateTime end,
                 std::optional<quint32> timeoutMs = std::nullopt);
  // The job's thread, without the lock: the line that finished last in batch was produced.
  // It waits in the results until AddBatch.
  void StageResult(TSessionBatch& batch, QStringView text, quint8 rating, const QString& group, bool checked,
                   const TParse& lineParse);
  // The lines of a batch, under one lock; the batch is emptied.
  void AddBatch(TSessionBatch& batch);
  // Changes the statistics under the lock and notifies.
  void UpdateStats(const std::function<void(TSessionStats&)>& change);

  // A missing file gives an empty session; any fault ends loading, keeping what was read before
  // it (a line counts as processed only when it was read, or when the file counted it as
  // failed). Nothing is reported: the caller tells the user what it returns.
  TSessionLoad LoadFromFile(const QString& path);
  // Reads no more than the head of path: raises EWrongFileName, EFileAccess, EWrongFormat (not a
  // session) or EWrongVersion (a newer one) when LoadFromFile would refuse it.
  static void CheckFile(const QString& path);
  // Failures are swallowed; returns false when nothing was written, with the system's reason in
  // reason when it gave one.
  bool SaveToFile(const QString& path, QString* reason = nullptr) const;
  void SaveToStream(TStreamWriter& stream) const;
  // SaveToStream in parts, under the lock: what comes before the lines (the statistics, a
  // fixed size, and the results' head for table) and what comes after them.
  void SaveHeadToStream(TStreamWriter& stream, const TGroupTable& table) const;
  void SaveTailToStream(TStreamWriter& stream) const;

  TNotify OnStatsChange;
  TNotify OnClear;
  TNotify OnReset;

  // What comes before the results: the signature, the version and the statistics. Raises
  // EWrongFormat (EWrongVersion) for a file that is no session (a later one).
  void LoadHeadFromStream(TStreamReader& stream);
  // The lines processed by a session whose file declared declared results (-1: none) and
  // gave read before a fault: those not read are not processed either.
  static quint32 ProcessedAfterFault(quint32 processed, qint64 declared, qint64 read);

private:
  void ResetStatsLocked();
  void LoadFromStream(TStreamReader& stream);
  // After a fault in the results, the lines that were not read are not processed.
  void ForgetUnreadLines();
  void Notify(const TNotify& notify) {
    if (notify) notify(*this);
  }

  mutable std::recursive_mutex m_mutex;
  quint64 m_clears = 0;
  TResultStore m_results;
  TLineOrigins m_origins;
  TParse m_parse;
  std::atomic<TDateTime> m_lineStart{0};
  TVersion m_readVersion = kVersion;
  TSessionStats m_stats;
  std::function<quint32()> m_timeoutSource;
};

} // namespace gs
