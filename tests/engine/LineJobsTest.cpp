// SPDX-License-Identifier: GPL-3.0-or-later
// The per-line scheme's workers: whatever their number and however long each line takes, the
// job takes the lines back in index order, with the same tries, reports and duplicates as a
// job that makes every line itself.
#include "engine/EngineTestSupport.h"
#include "engine/ErrorReport.h"
#include "engine/GenThread.h"
#include "engine/Session.h"

#include <QEventLoop>
#include <QTimer>
#include <random>

using namespace gs;

namespace {

// One line in 25 has 600 words: the workers finish their blocks out of order.
const char* kSometimesSlow = R"({"nodes": [
    {"request": "Word Count", "children": [{"kind": "order", "order": "Random", "children": [
      {"kind": "answer", "value": "600"}, {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"},
      {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"},
      {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"},
      {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"},
      {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"},
      {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"},
      {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"},
      {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "1"},
      {"kind": "answer", "value": "2"}]}]},
    {"request": "Word", "children": [{"kind": "answer", "value": {"call": "Random Char", "args": {"String": "abcdefghij"}}}]}]})";

// A third of the tries fail with a conversion error (the line is no word count); few texts, so
// that unique runs retry often.
const char* kSometimesFailing = R"({"nodes": [
    {"request": "Word Count", "children": [{"kind": "order", "order": "Random", "children": [
      {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "2"}, {"kind": "answer", "value": {"call": "Line"}}]}]},
    {"request": "Word", "children": [{"kind": "answer", "value": {"call": "Random Char", "args": {"String": "abcde"}}}]}]})";

// Never ends: every try runs into the time-out.
const char* kNever = R"({"nodes": [{"request": "Word", "children": [{"kind": "order", "order": "Loop", "children": [
    {"kind": "answer", "value": "no", "children": [{"kind": "condition", "value": "1", "value2": "2"}]}]}]}]})";

struct TOutcome {
  QStringList texts;
  QStringList reports;  // the heading and message of every report, in order
  quint32 processed = 0;
  quint32 duplicateLines = 0;
  bool stoppedForDuplicates = false;
};

class LineJobs : public TEngineTest {
protected:
  void SetUp() override {
    m_generator.SetTimeout(2000);
    m_session.SetTimeoutSource([this] { return m_generator.Timeout(); });
  }

  // A run of count lines in the per-line scheme from seed, by workers (0: the job itself).
  TOutcome Run(const QString& file, quint32 count, int workers, quint32 seed, bool unique = false, quint32 tries = 3,
               std::function<void(TGenThread&)> started = {}) {
    m_generator.SetFileName(file);
    TJobInputs in;
    in.count = count;
    in.tryCount = [tries] { return tries; };
    in.unique = unique;
    in.lineSeed = seed;
    in.workers = workers;
    TOutcome outcome;
    TGenThread job(m_generator, m_session, std::move(in), false);
    QEventLoop loop;
    job.OnError = [&](TGenThread& t, const std::exception& e) {
      TErrorReport report;
      if (t.FailedReport()) report = *t.FailedReport();
      else if (t.FailedGenerator()) report = BuildErrorReport(*t.FailedGenerator(), e);
      outcome.reports << report.heading + u'|' + report.message;
    };
    job.OnTerminate = [&](TGenThread&) { loop.quit(); };
    job.Start();
    if (started) started(job);
    loop.exec();
    job.wait();
    for (int i = 0; i < m_session.Results().Count(); ++i) outcome.texts << m_session.Results().Text(i).toString();
    outcome.processed = m_session.Stats().Processed;
    outcome.duplicateLines = job.DuplicateLines();
    outcome.stoppedForDuplicates = job.StoppedForDuplicates();
    return outcome;
  }

  TGenerator m_generator;
  TSession m_session;
};

void ExpectSame(const TOutcome& got, const TOutcome& expected) {
  ASSERT_EQ(got.texts.size(), expected.texts.size());
  for (qsizetype i = 0; i < got.texts.size(); ++i) ASSERT_EQ(got.texts[i], expected.texts[i]) << "line " << i + 1;
  EXPECT_EQ(got.reports, expected.reports);
  EXPECT_EQ(got.processed, expected.processed);
  EXPECT_EQ(got.duplicateLines, expected.duplicateLines);
  EXPECT_EQ(got.stoppedForDuplicates, expected.stoppedForDuplicates);
}

} // namespace

TEST_F(LineJobs, SlowLinesKeepTheIndexOrder) {
  const QString file = Dictionary(kSometimesSlow);
  const TOutcome itself = Run(file, 1500, 0, 11);
  ASSERT_EQ(itself.texts.size(), 1500);
  // The slow lines are spread over the run (else the order would not be put to the test).
  int slow = 0, slowInFirstBlock = 0;
  for (qsizetype i = 0; i < itself.texts.size(); ++i)
    if (itself.texts[i].size() == 600) {
      ++slow;
      if (i < 256) ++slowInFirstBlock;
    }
  EXPECT_GT(slow, 20);
  EXPECT_GT(slowInFirstBlock, 0);
  for (const int workers : {1, 2, 3, 5}) {
    SCOPED_TRACE(workers);
    ExpectSame(Run(file, 1500, workers, 11), itself);
  }
}

TEST_F(LineJobs, TriesReportsAndDuplicatesAreTheJobsOwnFromFixedSeeds) {
  const QString file = Dictionary(kSometimesFailing);
  for (const quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    std::mt19937 draw(seed);
    const quint32 count = 1 + draw() % 700;
    const bool unique = draw() % 2 == 0;
    const quint32 tries = 1 + draw() % 4;
    const int workers = 1 + int(draw() % 4);
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << count << " lines, " << tries << " tries, "
                                    << workers << " workers" << (unique ? ", unique" : ""));
    const TOutcome itself = Run(file, count, 0, seed, unique, tries);
    EXPECT_FALSE(itself.reports.isEmpty());
    ExpectSame(Run(file, count, workers, seed, unique, tries), itself);
  }
}

TEST_F(LineJobs, AnotherSeedGivesOtherLines) {
  const QString file = Dictionary(kSometimesSlow);
  EXPECT_NE(Run(file, 300, 2, 11).texts, Run(file, 300, 2, 12).texts);
}

TEST_F(LineJobs, TerminateEndsTheWorkersAndKeepsWhatWasTaken) {
  const QString file = Dictionary(kSometimesSlow);
  const TOutcome all = Run(file, 400, 0, 7);
  const TOutcome cut = Run(file, 1000000, 3, 7, false, 3, [](TGenThread& job) {
    QTimer::singleShot(50, &job, [&job] { job.Terminate(); });
  });
  EXPECT_LT(cut.processed, 1000000u);
  EXPECT_EQ(quint32(cut.texts.size()), cut.processed);
  // What was taken is the start of the run's lines.
  for (qsizetype i = 0; i < std::min(cut.texts.size(), all.texts.size()); ++i) ASSERT_EQ(cut.texts[i], all.texts[i]);
  EXPECT_TRUE(m_generator.Idle());
}

TEST_F(LineJobs, TheTimeOutAndTheLineLimitHoldInEveryWorker) {
  m_generator.SetTimeout(30);
  const TOutcome stopped = Run(Dictionary(kNever), 6, 3, 1, false, 2);
  EXPECT_TRUE(stopped.texts.isEmpty());
  EXPECT_EQ(stopped.processed, 6u);
  EXPECT_TRUE(stopped.reports.isEmpty());  // a stop is silent
  EXPECT_GE(m_session.Stats().MaxAttempt, 2u);

  // Lines of 600 characters fail their tries with a report, in every worker as in the job.
  m_generator.SetTimeout(2000);
  m_generator.SetLineLimit(100);
  const QString file = Dictionary(kSometimesSlow);
  const TOutcome itself = Run(file, 600, 0, 11);
  EXPECT_FALSE(itself.reports.isEmpty());
  for (const QString& text : itself.texts) EXPECT_LE(text.size(), 100);
  ExpectSame(Run(file, 600, 2, 11), itself);
}
