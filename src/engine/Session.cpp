// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Session.h"

#include "formats/Exceptions.h"
#include "formats/File.h"
#include "formats/FileFunctions.h"

#include <QFileInfo>
#include <cmath>

namespace gs {
namespace {

// Three bytes with no terminator, always compared and written as a 3-byte view.
constexpr char kSignature[3] = {'Q', 'G', 'S'};

// The signature and the version; raises the format exceptions for a file that is no session
// or a newer one.
TVersion ReadHead(TStreamReader& stream) {
  // The signature is checked before the version. A version older than kVersion is returned so the
  // reader can skip fields it lacks.
  if (stream.ReadBytes(3) != QByteArrayView(kSignature, 3)) throw EWrongFormat(TSignature{'Q', 'G', 'S'});
  TVersion version;
  version.major = stream.ReadU8();
  version.minor = stream.ReadU8();
  if (CompareVersion(version, TSession::kVersion) > 0) throw EWrongVersion(TSignature{'Q', 'G', 'S'});
  return version;
}

// TDateTime values count days. Multiplying by this gives milliseconds.
constexpr double kMsPerDay = 86400000.0;

} // namespace

quint32 DaysToMs(TDateTime days) {
  const double ms = std::fabs(days) * kMsPerDay;
  return ms >= 4294967295.0 ? 0xFFFFFFFFu : quint32(ms);
}

quint32 TSessionStats::AverageMs() const {
  // A session with no processed lines averages 0 instead of dividing by zero.
  return Processed == 0 ? 0 : DaysToMs(Elapsed() / Processed);
}

TSession::TSession() = default;

void TSessionBatch::Clear() {
  parse.Clear();
  processed = produced = 0;
  longestLine = lastLine = generationTime = lastEnd = 0;
}

TSessionStats TSession::Stats() const {
  std::lock_guard lock(m_mutex);
  TSessionStats s = m_stats;
  // LineStart is read from its atomic, not from m_stats.
  s.LineStart = m_lineStart.load(std::memory_order_relaxed);
  return s;
}

int TSession::ResultCount() const {
  std::lock_guard lock(m_mutex);
  return m_results.Count();
}

// The caller holds m_mutex. TimeoutMs is 0 when no time-out source is set.
void TSession::ResetStatsLocked() {
  const TDateTime linePause = m_stats.LinePause;
  m_stats = TSessionStats();
  // Set by every line, not by a reset (and LineStart is kept apart).
  m_stats.LinePause = linePause;
  m_stats.TimeoutMs = m_timeoutSource ? m_timeoutSource() : 0;
}

void TSession::ResetStats() {
  {
    std::lock_guard lock(m_mutex);
    ResetStatsLocked();
  }
  Notify(OnReset);
}

void TSession::Clear(TResultStore::TClear how) {
  // Stats are reset, and OnReset sent, before the results go.
  ResetStats();
  {
    std::lock_guard lock(m_mutex);
    m_results.Clear(how);
    // Counts clears. TRerollHistory compares this count to void its steps.
    ++m_clears;
    m_origins.Clear();
    m_parse.Clear();
  }
  Notify(OnClear);
}

void TSession::ReleaseSpare() {
  std::lock_guard lock(m_mutex);
  m_results.ReleaseSpare();
}

void TSession::TrimOrigins() {
  std::lock_guard lock(m_mutex);
  m_origins.Trim();
}

void TSession::SetAttempt(quint32 attempt) {
  UpdateStats([attempt](TSessionStats& s) {
    s.Attempt = attempt;
    // MaxAttempt only rises.
    s.MaxAttempt = std::max(s.MaxAttempt, attempt);
  });
}

// change runs under the lock, and the notification comes after it is released.
void TSession::UpdateStats(const std::function<void(TSessionStats&)>& change) {
  {
    std::lock_guard lock(m_mutex);
    change(m_stats);
  }
  Notify(OnStatsChange);
}

void TSession::BeginLine(TDateTime start, bool first) {
  SetLineStart(start);
  UpdateStats([start, first](TSessionStats& s) {
    // Only the run's first line sets RunStart and LastEnd.
    if (first) s.RunStart = s.LastEnd = start;
    s.LinePause = 0;
    s.Attempt = 1;
    s.MaxAttempt = std::max(s.MaxAttempt, 1u);
  });
}

// Example: with start 0, end 0.001 and LinePause 0.0002 days, LastLineMs is 86400, GenerationTime
// grows by 0.0008 and LastEnd is 0.0012. A null line is counted as processed but adds no result,
// origin or parse.
void TSession::AddResult(const TResultLine* line, const TParse& lineParse, TDateTime start, TDateTime end,
                         std::optional<quint32> timeoutMs) {
  {
    std::lock_guard lock(m_mutex);
    TSessionStats& s = m_stats;
    if (timeoutMs) s.TimeoutMs = *timeoutMs;
    ++s.Processed;
    const quint32 ms = DaysToMs(end - start);
    s.LastLineMs = ms;
    s.MaxLineMs = std::max(s.MaxLineMs, ms);
    s.GenerationTime += end - start - s.LinePause;
    s.LastEnd = end + s.LinePause;
    if (line) {
      m_results.Add(*line);
      // Origins are published only with the line's result, so both advance together.
      m_origins.Publish();
      m_parse.Merge(lineParse);
    }
  }
  Notify(OnStatsChange);
}

void TSession::StageResult(TSessionBatch& batch, QStringView text, quint8 rating, const QString& group, bool checked,
                           const TParse& lineParse) {
  // Takes no lock. Staged lines get batch.lastEnd as their time and stay unseen until AddBatch
  // publishes them.
  m_results.Stage(text, rating, group, checked, batch.lastEnd);
  ++batch.produced;
  if (lineParse.GroupCount() > 0) batch.parse.Merge(lineParse);
}

void TSession::AddBatch(TSessionBatch& batch) {
  // An empty batch changes nothing and sends no notification.
  if (batch.Empty()) return;
  {
    std::lock_guard lock(m_mutex);
    TSessionStats& s = m_stats;
    s.TimeoutMs = batch.timeoutMs;
    s.Processed += batch.processed;
    // Whole milliseconds grow with the time: the longest line's are the most of any line's.
    s.LastLineMs = DaysToMs(batch.lastLine);
    s.MaxLineMs = std::max(s.MaxLineMs, DaysToMs(batch.longestLine));
    s.GenerationTime += batch.generationTime;
    s.LastEnd = batch.lastEnd;
    // The staged results and origins are published under the same lock.
    m_results.Publish();
    m_origins.Publish();
    if (batch.parse.GroupCount() > 0) m_parse.Merge(batch.parse);
  }
  // Cleared after publishing so the batch can be filled again.
  batch.Clear();
  Notify(OnStatsChange);
}

void TSession::LoadFromStream(TStreamReader& stream) {
  // Reads the same order SaveToStream writes: head, lines, parse.
  LoadHeadFromStream(stream);
  m_results.LoadFromStream(stream, QString());
  m_parse.LoadFromStream(stream);
}

void TSession::LoadHeadFromStream(TStreamReader& stream) {
  TSessionStats& s = m_stats;
  m_readVersion = ReadHead(stream);
  s.ListMode = stream.ReadU8();
  s.Processed = stream.ReadU32();
  s.Amount = stream.ReadU32();
  s.MaxLineMs = stream.ReadU32();
  s.LastLineMs = stream.ReadU32();
  s.TimeoutMs = stream.ReadU32();
  s.GenerationTime = stream.ReadDateTime();
  s.RunStart = stream.ReadDateTime();
  s.LastEnd = stream.ReadDateTime();
  s.Downtime = stream.ReadDateTime();
  // Files before 1.2 have no PriorElapsed, and those before 1.1 no attempts. Those fields keep
  // whatever values they already had.
  if (CompareVersion(m_readVersion, {1, 2}) >= 0) s.PriorElapsed = stream.ReadDateTime();
  if (CompareVersion(m_readVersion, {1, 1}) >= 0) {
    s.Attempt = stream.ReadU32();
    s.MaxAttempt = stream.ReadU32();
  }
}

// Reads only the head: it throws for a file that is not a session or is newer, and reads no lines.
void TSession::CheckFile(const QString& path) {
  const TFileBytes bytes(path);
  TStreamReader stream(bytes.View());
  // Too short for a signature: no session either (loading it would count it as damaged).
  if (stream.Remaining() < 3) throw EWrongFormat(TSignature{'Q', 'G', 'S'});
  ReadHead(stream);
}

TSessionLoad TSession::LoadFromFile(const QString& path) {
  // Cleared first, so a missing file leaves an empty session behind.
  Clear();
  if (!QFileInfo::exists(path)) return TSessionLoad::Missing;
  TSessionLoad result = TSessionLoad::Loaded;
  {
    std::lock_guard lock(m_mutex);
    try {
      const TFileBytes bytes(path);
      TStreamReader stream(bytes.View());
      LoadFromStream(stream);
    } catch (const std::exception& e) {
      // Not a session, or a newer one (nothing was read), or damage (what came before stays).
      const auto* format = dynamic_cast<const EWrongFormat*>(&e);
      // Only a format error carrying the session's own signature gives Refused. Any other failure,
      // including a format error from the parse block with its own signature, gives Damaged and
      // keeps what was read.
      if (format && format->Signature() == TSignature{'Q', 'G', 'S'}) {
        result = TSessionLoad::Refused;
      } else {
        ForgetUnreadLines();
        result = TSessionLoad::Damaged;
      }
    }
  }
  Notify(OnStatsChange);
  return result;
}

void TSession::ForgetUnreadLines() {
  // Lowers Processed to what the lines actually read can account for.
  m_stats.Processed = ProcessedAfterFault(m_stats.Processed, m_results.DeclaredCount(), m_results.Count());
}

// Example: processed 100, declared 80, read 50 give 20 failed and a result of min(100, 70) = 70.
// Declared 80 with 80 read returns 100. Declared -1 with 30 read gives 30.
quint32 TSession::ProcessedAfterFault(quint32 processed, qint64 declared, qint64 read) {
  if (declared >= 0 && read >= declared) return processed;  // the fault came after the results
  // The file's own failed lines, as far as its count of lines tells them, stay failed.
  const qint64 failed = declared >= 0 ? std::max<qint64>(0, qint64(processed) - declared) : 0;
  return quint32(std::min<qint64>(processed, read + failed));
}

void TSession::SaveToStream(TStreamWriter& stream) const {
  std::lock_guard lock(m_mutex);
  // The group table is built once, so the head and the lines use the same group indexes.
  const TGroupTable table = m_results.SavedGroups();
  SaveHeadToStream(stream, table);
  // Writes every result, from index 0 through Count().
  m_results.SaveLinesToStream(stream, 0, m_results.Count(), m_results.SavedGroupIndex(table));
  SaveTailToStream(stream);
}

void TSession::SaveHeadToStream(TStreamWriter& stream, const TGroupTable& table) const {
  std::lock_guard lock(m_mutex);
  const TSessionStats& s = m_stats;
  stream.WriteBytes(QByteArrayView(kSignature, 3));
  // Always writes kVersion with every field, in the order LoadHeadFromStream reads for that
  // version.
  stream.WriteU8(kVersion.major);
  stream.WriteU8(kVersion.minor);
  stream.WriteU8(s.ListMode);
  stream.WriteU32(s.Processed);
  stream.WriteU32(s.Amount);
  stream.WriteU32(s.MaxLineMs);
  stream.WriteU32(s.LastLineMs);
  stream.WriteU32(s.TimeoutMs);
  stream.WriteDouble(s.GenerationTime);
  stream.WriteDouble(s.RunStart);
  stream.WriteDouble(s.LastEnd);
  stream.WriteDouble(s.Downtime);
  stream.WriteDouble(s.PriorElapsed);
  stream.WriteU32(s.Attempt);
  stream.WriteU32(s.MaxAttempt);
  m_results.SaveHeadToStream(stream, QString(), table, m_results.Count());
}

void TSession::SaveTailToStream(TStreamWriter& stream) const {
  std::lock_guard lock(m_mutex);
  m_parse.SaveToStream(stream);
}

bool TSession::SaveToFile(const QString& path, QString* reason) const {
  // The whole session is written through one callback. On failure the reason goes to reason.
  return WriteWholeFile(path, [this](TStreamWriter& stream) { SaveToStream(stream); }, reason);
}

} // namespace gs
