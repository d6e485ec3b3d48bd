// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "engine/Session.h"
#include "shell/Summary.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Times are kept in days, as the TDateTime values near 46000 show, so one millisecond is one day
// divided by 86,400,000.
constexpr double kMs = 1.0 / 86400000.0;

// Every line made here has rating 0, no group and the same time stamp; only its text and its
// checked flag differ.
TResultLine Line(const QString& text, bool checked = false) {
  return TResultLine(text, 0, QString(), checked, 46000.25);
}

// A session with three results in two parse groups and known statistics.
void Fill(TSession& session) {
  // Each result added with this parse adds one to both groups, so three kept lines give the
  // Syllable item a count of 3.
  TParse lineParse;
  lineParse.Add(QStringLiteral("Syllable"), QStringLiteral("ka"));
  lineParse.Add(QStringLiteral("Suffix"), QStringLiteral("or"));
  session.UpdateStats([](TSessionStats& s) {
    s.Amount = 4;
    s.RunStart = 46000.5;
    s.TimeoutMs = 250;
    s.PriorElapsed = 7 * kMs;
  });
  // The attempt is set high, then low: the session keeps 3 as MaxAttempt while Attempt ends at 1.
  session.SetAttempt(3);
  session.SetAttempt(1);
  TDateTime t = 46000.5;
  // Lines start 20 ms apart and each takes 12 ms; only "Kor" has 'o' second, so exactly one line
  // is checked.
  for (const char* text : {"Ka", "Kor", "Kai"}) {
    const TResultLine line = Line(QString::fromUtf8(text), text[1] == 'o');
    session.AddResult(&line, lineParse, t, t + 12 * kMs);
    t += 20 * kMs;
  }
  // A null line counts as processed but is not stored: 4 processed, 3 results, 1 failed, and at 30
  // ms it becomes both the last and the longest line.
  session.AddResult(nullptr, lineParse, t, t + 30 * kMs);  // a failed line
}

void ExpectSameStats(const TSessionStats& a, const TSessionStats& b) {
  EXPECT_EQ(a.ListMode, b.ListMode);
  EXPECT_EQ(a.Amount, b.Amount);
  EXPECT_EQ(a.Processed, b.Processed);
  EXPECT_EQ(a.MaxLineMs, b.MaxLineMs);
  EXPECT_EQ(a.LastLineMs, b.LastLineMs);
  EXPECT_EQ(a.TimeoutMs, b.TimeoutMs);
  EXPECT_EQ(a.GenerationTime, b.GenerationTime);
  EXPECT_EQ(a.RunStart, b.RunStart);
  EXPECT_EQ(a.LastEnd, b.LastEnd);
  EXPECT_EQ(a.Downtime, b.Downtime);
  EXPECT_EQ(a.PriorElapsed, b.PriorElapsed);
  EXPECT_EQ(a.Attempt, b.Attempt);
  EXPECT_EQ(a.MaxAttempt, b.MaxAttempt);
}

} // namespace

TEST(Session, ResultArithmeticAndDerivedFigures) {
  TSession session;
  Fill(session);
  const TSessionStats s = session.Stats();
  EXPECT_EQ(s.Processed, 4u);
  ASSERT_EQ(session.ResultCount(), 3);
  EXPECT_EQ(s.Failed(3), 1u);
  EXPECT_EQ(s.LastLineMs, 30u);
  EXPECT_EQ(s.MaxLineMs, 30u);
  // A tenth of a millisecond is added so a sum that lands just under 66 ms after floating-point
  // error still converts to 66.
  EXPECT_EQ(DaysToMs(s.GenerationTime + kMs / 10), 66u);  // 12 + 12 + 12 + 30
  EXPECT_EQ(s.MaxAttempt, 3u);
  EXPECT_EQ(s.Attempt, 1u);
  // Elapsed runs from the first start to the last end, plus the earlier jobs' 7 ms.
  EXPECT_EQ(DaysToMs(s.Elapsed() + kMs / 10), 60u + 30u + 7u);
  // The average divides by all four processed lines, the failed one included.
  EXPECT_EQ(s.AverageMs(), 24u);  // 97 / 4, fraction cut off
  EXPECT_DOUBLE_EQ(s.Progress(), 1.0);
  ASSERT_EQ(session.Results().CheckedCount(), 1);
  EXPECT_EQ(session.SessionParse().FindGroup(u"Syllable")->Item(0).Count, 3u);  // a failed line adds none

  // A fresh statistics record gives zero for every derived figure.
  TSessionStats empty;
  EXPECT_EQ(empty.AverageMs(), 0u);
  EXPECT_EQ(empty.Failed(0), 0u);
  EXPECT_EQ(empty.Progress(), 0.0);
  EXPECT_EQ(empty.Estimate(), 0.0);
}

TEST(Session, ClearAndReset) {
  TSession session;
  // After Clear the timeout comes back from this source instead of keeping Fill's 250, and each of
  // the clear and reset callbacks fires exactly once.
  session.SetTimeoutSource([] { return 321u; });
  int cleared = 0, reset = 0;
  session.OnClear = [&](TSession&) { ++cleared; };
  session.OnReset = [&](TSession&) { ++reset; };
  Fill(session);
  session.Clear();
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(reset, 1);
  ASSERT_EQ(session.ResultCount(), 0);
  ASSERT_EQ(session.SessionParse().GroupCount(), 0);
  const TSessionStats s = session.Stats();
  EXPECT_EQ(s.Processed, 0u);
  EXPECT_EQ(s.MaxAttempt, 0u);
  EXPECT_EQ(s.TimeoutMs, 321u);
  EXPECT_EQ(s.PriorElapsed, 0.0);
}

TEST(Session, ClearEmptiesTheResultsAndTheyFillAgain) {
  TSession session;
  Fill(session);
  const int count = session.ResultCount();
  ASSERT_GT(count, 0);
  session.Clear();
  EXPECT_EQ(session.ResultCount(), 0);
  EXPECT_EQ(session.Results().CheckedCount(), 0);
  Fill(session);
  ASSERT_EQ(session.ResultCount(), count) << "the session fills again as before";
  EXPECT_EQ(session.Results().Text(1), u"Kor");
  EXPECT_EQ(session.Results().CheckedCount(), 1);
}

TEST(Session, FileRoundTripAndVersions) {
  QTemporaryDir dir;
  const QString path = dir.filePath("s.qgs");
  TSession session;
  Fill(session);
  ASSERT_TRUE(session.SaveToFile(path));
  const QByteArray bytes = ReadFile(path);
  // Three magic bytes, then the major and minor version: this writer stores 1.2.
  ASSERT_EQ(bytes.left(5), QByteArray("QGS\x01\x02"));

  TSession loaded;
  int changes = 0;
  loaded.OnStatsChange = [&](TSession&) { ++changes; };
  loaded.LoadFromFile(path);
  // A whole load raises one statistics change, not one per field.
  EXPECT_EQ(changes, 1);
  ExpectSameStats(loaded.Stats(), session.Stats());
  ASSERT_EQ(loaded.ResultCount(), 3);
  EXPECT_EQ(loaded.Results().Text(1), u"Kor");
  EXPECT_TRUE(loaded.Results().Checked(1));
  ASSERT_EQ(loaded.SessionParse().GroupCount(), session.SessionParse().GroupCount());
  ASSERT_NE(loaded.SessionParse().FindGroup(u"Suffix"), nullptr);

  // Version 1.1 has no PriorElapsed: the try counts follow Downtime at offset 58.
  QByteArray v11 = bytes;
  // The minor version drops to 1 and the 8-byte PriorElapsed double is cut out; the reader must
  // then take the following bytes as the try counts.
  v11[4] = 1;
  v11.remove(58, 8);
  WriteFile(path, v11);
  loaded.LoadFromFile(path);
  EXPECT_EQ(loaded.Stats().PriorElapsed, 0.0);
  EXPECT_EQ(loaded.Stats().MaxAttempt, 3u);
  ASSERT_EQ(loaded.ResultCount(), 3);
  // Version 1.0 has neither.
  QByteArray v10 = v11;
  // The minor version drops to 0 and the try counts' 8 bytes go too; Amount, read before them,
  // survives.
  v10[4] = 0;
  v10.remove(58, 8);
  WriteFile(path, v10);
  loaded.LoadFromFile(path);
  EXPECT_EQ(loaded.Stats().MaxAttempt, 0u);
  EXPECT_EQ(loaded.Stats().Amount, 4u);
  ASSERT_EQ(loaded.ResultCount(), 3);
  EXPECT_EQ(loaded.ReadVersion(), (TVersion{1, 0}));
}

TEST(Session, NewerOrForeignOrDamagedFilesLoadWhatCameBefore) {
  QTemporaryDir dir;
  const QString path = dir.filePath("s.qgs");
  TSession session;
  Fill(session);
  ASSERT_TRUE(session.SaveToFile(path));
  const QByteArray bytes = ReadFile(path);

  TSession loaded;
  EXPECT_EQ(loaded.LoadFromFile(path), TSessionLoad::Loaded);
  // Byte 4 set to 3 gives a newer minor version and byte 0 set to 'X' breaks the magic; both are
  // refused, and the earlier Fill proves a refusal still empties the session.
  for (const auto& [offset, value] : {std::pair{4, '\x03'}, std::pair{0, 'X'}}) {
    QByteArray changed = bytes;
    changed[offset] = value;
    WriteFile(path, changed);
    Fill(loaded);
    EXPECT_EQ(loaded.LoadFromFile(path), TSessionLoad::Refused);
    ASSERT_EQ(loaded.ResultCount(), 0);
    EXPECT_EQ(loaded.Stats().Processed, 0u);
  }
  // The results follow the statistics at offset 74; each of their records is the text and 17
  // bytes. The parse comes last.
  TStreamWriter results;
  session.Results().SaveToStream(results, QString());
  ASSERT_EQ(bytes.mid(74, results.Bytes().size()), results.Bytes());
  std::vector<qsizetype> recordEnds(3);
  qsizetype end = 74 + results.Bytes().size();
  // Walking back from the end of the results, each record is 17 bytes plus 2 bytes per UTF-16
  // character: "Kai" 23, "Kor" 23, "Ka" 21. What is left before the first record ends with the
  // record count, so countEnd marks where that count has been read.
  for (int i = 2; i >= 0; --i) {
    recordEnds[size_t(i)] = end;
    end -= 17 + 2 * session.Results().Text(i).size();
  }
  const qsizetype countEnd = end;
  // Cut anywhere: the lines whose records lie whole before the cut are kept, and the damage
  // is told. Of the four lines processed one failed: it stays counted once the file's count of
  // lines was read; the lines that could not be read do not count.
  for (qsizetype size = 0; size < bytes.size(); ++size) {
    WriteFile(path, bytes.left(size));
    EXPECT_EQ(loaded.LoadFromFile(path), TSessionLoad::Damaged) << size;
    // A line survives a cut only when the cut falls at or after its record's end.
    const int whole = int(std::count_if(recordEnds.begin(), recordEnds.end(), [size](qsizetype e) { return e <= size; }));
    ASSERT_EQ(loaded.ResultCount(), whole) << size;
    for (int i = 0; i < whole; ++i) EXPECT_EQ(loaded.Results().Text(i), session.Results().Text(i)) << size;
    // Until the record count is read nothing is processed; after it, the whole lines plus the one
    // failed line.
    const quint32 processed = size < 10 || size < countEnd ? 0u : quint32(whole) + 1;
    EXPECT_EQ(loaded.Stats().Processed, processed) << size;
    // Amount lies early enough in the statistics that any file of 14 bytes or more has it.
    EXPECT_EQ(loaded.Stats().Amount, size >= 14 ? 4u : 0u) << size;
  }
  // A missing file empties the session.
  Fill(loaded);
  // A missing file also clears what Fill had just put in.
  EXPECT_EQ(loaded.LoadFromFile(dir.filePath("none.qgs")), TSessionLoad::Missing);
  ASSERT_EQ(loaded.ResultCount(), 0);
  EXPECT_EQ(loaded.Stats().Processed, 0u);
}

TEST(Summary, TimeTextsAndRows) {
  const struct {
    double ms;
    const char* text;
  } times[] = {{0, "00:000"}, {1234, "01:234"}, {61001, "01:01:001"}, {3600000 + 2 * 60000 + 3004, "01:02:03:004"}};
  // Adding 0.1 ms keeps a day fraction that falls just short from losing its last millisecond; the
  // text grows from seconds:ms to hours:minutes:seconds:ms as the value grows.
  for (const auto& t : times) EXPECT_EQ(SummaryTimeText((t.ms + 0.1) * kMs), t.text) << t.ms;

  TSession session;
  Fill(session);
  // The string passed in is shown as the possible count, which is why row 4 reads "33".
  const std::vector<TSummaryGroup> groups = BuildSummary(session, 5, QStringLiteral("33"));
  ASSERT_EQ(groups.size(), 5u);
  const QStringList captions{groups[0].own.caption, groups[1].own.caption, groups[2].own.caption, groups[3].own.caption, groups[4].own.caption};
  EXPECT_EQ(captions, (QStringList{"Result", "Tries", "Parse", "Rate", "Time"}));
  const TSummaryGroup& result = groups[0];
  ASSERT_EQ(result.rows.size(), 5u);
  EXPECT_EQ(result.rows[0].value, "3");  // generated
  EXPECT_EQ(result.rows[4].value, "33");  // possible, from an analysis
  EXPECT_EQ(result.rows[1].value, "1");  // checked
  EXPECT_EQ(result.rows[2].value, "1");  // failed
  EXPECT_EQ(result.own.value, "4");
  EXPECT_EQ(result.own.remaining, "0");
  EXPECT_EQ(result.own.total, "4");
  const TSummaryGroup& tries = groups[1];
  EXPECT_EQ(tries.rows[0].value, "3");
  EXPECT_EQ(tries.own.remaining, "4");
  EXPECT_EQ(tries.own.total, "5");
  EXPECT_EQ(groups[3].rows[0].caption, "Maximal");
  // The rate group's first row is the longest line, the failed one at 30 ms.
  EXPECT_EQ(groups[3].rows[0].value, "30");
  EXPECT_EQ(groups[4].rows[2].caption, "Visualization");
}
