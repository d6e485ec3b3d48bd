// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineTestSupport.h"
#include "engine/GenThread.h"
#include "engine/Session.h"
#include "engine/SessionStream.h"
#include "FileSupport.h"
#include "VectorStateSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

using namespace gs;

namespace {

const char* kAlways = R"({"nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "x"}]}]})";

const char* kNever = R"({"nodes": [{"request": "Word", "children": [{"kind": "order", "order": "Loop", "children": [
    {"kind": "answer", "value": "no", "children": [{"kind": "condition", "value": "1", "value2": "2"}]}]}]}]})";

// The line's text is no integer: every try fails with a conversion error.
const char* kFailing = R"({"nodes": [{"request": "Word Count", "children": [{"kind": "answer", "value": {"call": "Line"}}]}]})";

const char* kEcho = R"({"variables": [{"name": "String"}],
    "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": {"call": "Concat", "args": {
      "String1": "<", "String2": {"call": "Variable", "args": {"Ident": "String"}}}}}]}]})";

// Two words, each a character of three recorded as an element of the group "syl" first.
const char* kRecorded = R"({"nodes": [
    {"request": "Word Count", "children": [{"kind": "answer", "value": "2"}]},
    {"request": "Word", "children": [
      {"kind": "command", "value": {"call": "Add Element", "args": {"Ident": "syl", "String": {"call": "Random Char", "args": {"String": "xYz"}}}}},
      {"kind": "answer", "value": {"call": "Element", "args": {"Ident": "syl", "Index": {"call": "Size", "args": {"Ident": "syl"}}}}}]},
    {"request": "Spacer", "children": [{"kind": "answer", "value": " ", "children": [
      {"kind": "condition", "value": {"call": "Word Index"}, "value2": "1"}]}]}]})";

// Three possible lines.
const char* kThree = R"({"nodes": [{"request": "Line", "children": [{"kind": "order", "order": "Random", "children": [
    {"kind": "answer", "value": "a"}, {"kind": "answer", "value": "B"}, {"kind": "answer", "value": "c"}]}]}]})";

class GenThread : public TEngineTest {
protected:
  void SetUp() override {
    m_generator.SetTimeout(100);
    m_session.SetTimeoutSource([this] { return m_generator.Timeout(); });
  }

  TJobInputs Inputs(const char* json, quint32 count, quint32 tries = 5) {
    m_generator.SetFileName(Dictionary(json));
    TJobInputs in;
    in.count = count;
    in.tryCount = [tries] { return tries; };
    in.storedValues = [this](TNameValues& list) {
      for (const auto& e : m_stored.Entries()) list.SetValue(e.name, e.value);
    };
    return in;
  }

  // Runs a job to its end; onError answers each report (the default continues).
  void Run(TJobInputs inputs, bool append = false, std::function<void(TGenThread&)> onError = {}) {
    TGenThread job(m_generator, m_session, std::move(inputs), append);
    QEventLoop loop;
    job.OnError = [&](TGenThread& t, const std::exception&) {
      ++m_reports;
      if (onError) onError(t);
    };
    job.OnTerminate = [&](TGenThread&) { loop.quit(); };
    job.Start();
    loop.exec();
    job.wait();
    m_duplicateLines = job.DuplicateLines();
    m_stoppedForDuplicates = job.StoppedForDuplicates();
  }

  QStringList Texts() const {
    QStringList texts;
    for (int i = 0; i < m_session.Results().Count(); ++i) texts << m_session.Results().Text(i).toString();
    return texts;
  }

  TGenerator m_generator;
  TSession m_session;
  TNameValues m_stored;
  int m_reports = 0;
  quint32 m_duplicateLines = 0;
  bool m_stoppedForDuplicates = false;
};

} // namespace

TEST_F(GenThread, CountsAndAppend) {
  Run(Inputs(kAlways, 5));
  TSessionStats s = m_session.Stats();
  EXPECT_EQ(s.Processed, 5u);
  EXPECT_EQ(s.Amount, 5u);
  EXPECT_EQ(s.Attempt, 1u);
  EXPECT_EQ(s.Failed(m_session.ResultCount()), 0u);
  EXPECT_EQ(Texts(), QStringList(5, QStringLiteral("x")));
  EXPECT_TRUE(m_generator.Idle());
  const TDateTime firstSpan = s.LastEnd - s.RunStart;

  Run(Inputs(kAlways, 3), /*append=*/true);
  s = m_session.Stats();
  EXPECT_EQ(s.Amount, 8u);
  EXPECT_EQ(s.Processed, 8u);
  ASSERT_EQ(m_session.ResultCount(), 8);
  EXPECT_DOUBLE_EQ(s.PriorElapsed, firstSpan);  // the first job's time counts on
  EXPECT_GE(s.Elapsed(), firstSpan);

  Run(Inputs(kAlways, 2));  // a new run empties the session
  EXPECT_EQ(m_session.Stats().Amount, 2u);
  ASSERT_EQ(m_session.ResultCount(), 2);
  EXPECT_EQ(m_session.Stats().PriorElapsed, 0.0);
  // The results carry the dictionary's header.
  EXPECT_EQ(m_session.Results().Info().Guid(), m_generator.Dictionary()->Info().Guid());
}

TEST_F(GenThread, TimedOutTriesFailTheLine) {
  Run(Inputs(kNever, 2, /*tries=*/2));
  const TSessionStats s = m_session.Stats();
  EXPECT_EQ(s.Processed, 2u);
  ASSERT_EQ(m_session.ResultCount(), 0);
  EXPECT_EQ(s.Failed(0), 2u);
  EXPECT_EQ(s.MaxAttempt, 2u);
  EXPECT_GE(s.MaxLineMs, 190u);  // two tries of 100 ms
  EXPECT_EQ(m_reports, 0);       // a stop is silent
  EXPECT_TRUE(m_generator.Idle());
}

TEST_F(GenThread, ErrorsAreReportedPerTryAndTheJobGoesOn) {
  Run(Inputs(kFailing, 2, /*tries=*/3));
  EXPECT_EQ(m_reports, 6);
  EXPECT_EQ(m_session.Stats().Processed, 2u);
  ASSERT_EQ(m_session.ResultCount(), 0);
  EXPECT_TRUE(m_generator.Idle());  // Continue after the last try ends the job; a new one can start
  Run(Inputs(kAlways, 1));
  ASSERT_EQ(m_session.ResultCount(), 1);
}

TEST_F(GenThread, PauseDuringAReportIsDowntime) {
  Run(Inputs(kFailing, 1, 1), false, [](TGenThread& t) {
    t.Pause();
    QThread::msleep(60);
    t.Resume();
  });
  const TSessionStats s = m_session.Stats();
  EXPECT_GE(DaysToMs(s.Downtime), 55u);
  EXPECT_GE(s.LinePause, s.Downtime);
  EXPECT_LT(DaysToMs(s.GenerationTime), DaysToMs(s.Downtime));  // the pause is not generation time
}

TEST_F(GenThread, TerminateDuringTheFirstLineCountsNothing) {
  m_generator.SetTimeout(60000);
  TGenThread job(m_generator, m_session, Inputs(kNever, 3, 1000), false);
  QEventLoop loop;
  job.OnTerminate = [&](TGenThread&) { loop.quit(); };
  job.Start();
  QTimer::singleShot(50, [&] { job.Terminate(); });
  loop.exec();
  job.wait();
  EXPECT_EQ(m_session.Stats().Processed, 0u);
  ASSERT_EQ(m_session.ResultCount(), 0);
  EXPECT_TRUE(m_generator.Idle());
}

TEST_F(GenThread, ListMode) {
  TJobInputs in = Inputs(kEcho, 25);
  for (int i = 1; i <= 10; ++i) in.list << QStringLiteral("w%1").arg(i);
  in.listLoaded = true;
  Run(in);
  QStringList expected;
  for (int i = 1; i <= 10; ++i) expected << QStringLiteral("<w%1").arg(i);
  EXPECT_EQ(Texts(), expected);  // the count is the list's, in its order
  EXPECT_EQ(m_session.Stats().ListMode, 1);

  m_stored.SetValue(QStringLiteral("String"), QStringLiteral("given"));
  Run(in);
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("<given")});
}

TEST_F(GenThread, UniqueKeepsOnlyNewTexts) {
  TJobInputs in = Inputs(kThree, 10, /*tries=*/400);
  in.unique = true;
  RandomSeed(5);
  Run(in);
  QStringList texts = Texts();
  texts.sort(Qt::CaseInsensitive);
  EXPECT_EQ(texts, (QStringList{"a", "B", "c"}));
  // From line 4 every try repeats: such lines fail, and the job gives up after 1,000 tries in a
  // row that were duplicates (lines 4 to 6).
  const TSessionStats s = m_session.Stats();
  EXPECT_EQ(s.Failed(3), s.Processed - 3);
  EXPECT_GT(m_duplicateLines, 0u);
  EXPECT_TRUE(m_stoppedForDuplicates);
  EXPECT_EQ(s.Processed, 6u);

  // Appending knows the earlier results: nothing new can come.
  TJobInputs again = Inputs(kThree, 2, 3);
  again.unique = true;
  Run(again, true);
  ASSERT_EQ(m_session.ResultCount(), 3);
}

TEST_F(GenThread, TheUsersThreadReadsWhileTheJobWrites) {
  TGenThread job(m_generator, m_session, Inputs(kThree, 1000000, 1), false);
  QEventLoop loop;
  job.OnTerminate = [&](TGenThread&) { loop.quit(); };
  int lastCount = 0;
  bool ordered = true;
  QTimer reader;
  // As the window's refresh timer: the statistics, the results and the summary while lines come.
  QObject::connect(&reader, &QTimer::timeout, [&] {
    const auto lock = m_session.Lock();
    const TSessionStats s = m_session.Stats();
    const int count = m_session.Results().Count();
    ordered = ordered && count >= lastCount && s.Processed >= quint32(count);
    if (count > 0) (void)m_session.Results().Text(count - 1).size();
    lastCount = count;
    if (count > 2000) job.Terminate();
  });
  reader.start(1);
  job.Start();
  loop.exec();
  job.wait();
  EXPECT_TRUE(ordered);
  EXPECT_GT(m_session.ResultCount(), 2000);
  EXPECT_LT(m_session.Stats().Processed, 1000000u);  // terminated early
  EXPECT_EQ(m_session.Stats().Processed, quint32(m_session.ResultCount()));
  EXPECT_TRUE(m_generator.Idle());
}

// Lines reach the session in batches: every line and its elements arrive, in order, with the
// figures that recording them one by one gives.
TEST_F(GenThread, BatchesRecordEveryLineWithItsElements) {
  const quint32 count = 3 * TGenThread::kBatchLines + 5;
  Run(Inputs(kRecorded, count));
  ASSERT_EQ(m_session.ResultCount(), int(count));
  const TSessionStats s = m_session.Stats();
  EXPECT_EQ(s.Processed, count);
  EXPECT_EQ(s.Failed(int(count)), 0u);
  EXPECT_LE(s.LastLineMs, s.MaxLineMs);
  EXPECT_LE(s.GenerationTime, s.Elapsed());
  EXPECT_EQ(s.LastEnd, m_session.Results().Changed(int(count) - 1)) << "the last line ended the run";
  // The elements counted from the texts, in the order they first came.
  QStringList order;
  QHash<QString, quint32> counts;
  for (int i = 0; i < m_session.ResultCount(); ++i)
    for (const QString& word : m_session.Results().Text(i).toString().split(u' ')) {
      if (!counts.contains(word)) order << word;
      ++counts[word];
    }
  const TParseGroup* group = m_session.SessionParse().FindGroup(u"syl");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Count(), order.size());
  for (int i = 0; i < group->Count(); ++i) {
    EXPECT_EQ(group->Item(i).Element, order[i]);
    EXPECT_EQ(group->Item(i).Count, counts[order[i]]) << order[i].toStdString();
  }
  EXPECT_EQ(group->Total(), 2 * count);
  EXPECT_TRUE(group->StatsValid());
}

// Lines read without the session's lock, below a count taken under it, while the job appends
// (as the result sorting does): they are there and stay as they were.
TEST_F(GenThread, LinesBelowACountStayWhileTheJobAppends) {
  TGenThread job(m_generator, m_session, Inputs(kThree, 1000000, 1), false);
  QEventLoop loop;
  job.OnTerminate = [&](TGenThread&) { loop.quit(); };
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0}, reads{0};
  std::thread reader([&] {
    const QStringList texts{"a", "B", "c"};
    while (!done.load()) {
      int count = 0;
      {
        const auto lock = m_session.Lock();
        count = m_session.Results().Count();
      }
      for (int i = std::max(0, count - 500); i < count; ++i)
        if (!texts.contains(m_session.Results().Text(i).toString())) ++wrong;
      ++reads;
    }
  });
  job.Start();
  QTimer stop;
  QObject::connect(&stop, &QTimer::timeout, [&] {
    if (reads.load() > 50 && m_session.ResultCount() > 100000) job.Terminate();
  });
  stop.start(1);
  loop.exec();
  job.wait();
  done = true;
  reader.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GT(reads.load(), 50);
  EXPECT_EQ(m_session.Stats().Processed, quint32(m_session.ResultCount()));
}

// The session's file written while the job adds lines, as generate does: the lines are read
// without the lock while the job publishes more, and the file is the whole session's.
TEST_F(GenThread, TheSessionsFileIsWrittenWhileTheJobAddsLines) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Session.qgs");
  TSessionStream stream(m_session, path);
  TGenThread job(m_generator, m_session, Inputs(kThree, 1000000, 1), false);
  QEventLoop loop;
  job.OnTerminate = [&](TGenThread&) { loop.quit(); };
  int streamingFeeds = 0;
  QTimer feeding;
  QObject::connect(&feeding, &QTimer::timeout, [&] {
    stream.Feed();
    if (stream.Streaming() && ++streamingFeeds == 20) job.Terminate();
  });
  feeding.start(1);
  job.Start();
  loop.exec();
  job.wait();
  ASSERT_TRUE(stream.Streaming());
  ASSERT_TRUE(stream.Commit());
  TStreamWriter whole;
  m_session.SaveToStream(whole);
  EXPECT_EQ(ReadFile(path), whole.Bytes());
  EXPECT_GT(m_session.ResultCount(), 0);
}

// With a revision the job reads the stored values only when it has moved.
TEST_F(GenThread, StoredValuesAreReadAgainWhenTheirRevisionMoves) {
  TJobInputs in = Inputs(R"({"variables": [{"name": "Race", "options": {"default": "elf"}}],
      "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": {"call": "Variable", "args": {"Ident": "Race"}}}]}]})", 5);
  int reads = 0, line = 0;
  quint64 revision = 7;
  in.storedValues = [&](TNameValues& list) {
    ++reads;
    if (revision > 7) list.SetValue(QStringLiteral("Race"), QStringLiteral("orc"));
  };
  in.storedRevision = [&] {
    if (++line == 3) ++revision;
    return revision;
  };
  Run(in);
  EXPECT_EQ(Texts(), (QStringList{"elf", "elf", "orc", "orc", "orc"}));
  EXPECT_EQ(reads, 2);
}

TEST_F(GenThread, StoredValuesChangedMeanwhileApplyFromTheNextLine) {
  TJobInputs in = Inputs(R"({"variables": [{"name": "Race", "options": {"default": "elf"}}],
      "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": {"call": "Variable", "args": {"Ident": "Race"}}}]}]})", 4);
  int line = 0;
  in.storedValues = [&line](TNameValues& list) {
    if (++line >= 3) list.SetValue(QStringLiteral("Race"), QStringLiteral("orc"));
  };
  Run(in);
  EXPECT_EQ(Texts(), (QStringList{"elf", "elf", "orc", "orc"}));
}

// Workers are ahead of the job with the values they were given: a change meanwhile still applies
// from the next line, whose try streams stay those of the per-line scheme.
TEST_F(GenThread, StoredValuesChangedMeanwhileApplyFromTheNextLineWithWorkers) {
  const char* race = R"({"variables": [{"name": "Race", "options": {"default": "elf"}}],
      "nodes": [{"request": "Line", "children": [{"kind": "order", "order": "Random", "children": [
        {"kind": "answer", "value": {"call": "Variable", "args": {"Ident": "Race"}}},
        {"kind": "answer", "value": {"call": "Concat", "args": {"String1": {"call": "Variable", "args": {"Ident": "Race"}}, "String2": "!"}}}]}]}]})";
  const auto run = [&](int workers, int changeAt) {
    TJobInputs in = Inputs(race, 1000);
    in.lineSeed = 3;
    in.workers = workers;
    int reads = 0;
    in.storedValues = [&reads, changeAt](TNameValues& list) {
      if (++reads >= changeAt) list.SetValue(QStringLiteral("Race"), QStringLiteral("orc"));
    };
    Run(in);
    return Texts();
  };
  const QStringList alone = run(0, 1 << 30);
  const QStringList changed = run(2, 400);  // the workers' start reads once, then each line
  ASSERT_EQ(changed.size(), 1000);
  for (int i = 0; i < 1000; ++i) {
    QString expected = alone[i];
    if (i + 2 >= 400) expected.replace(QStringLiteral("elf"), QStringLiteral("orc"));
    ASSERT_EQ(changed[i], expected) << i;
  }
}

// The master dictionary saved and assigned again while a line runs, then the job ended: the
// reload waits until the generator has left the line and runs on this thread after the job,
// never under the walk (a reload from Stop freed the tree the job thread was walking).
TEST_F(GenThread, AReloadAskedForDuringALineWaitsForTheJobToEnd) {
  m_generator.SetTimeout(60000);
  TJobInputs in = Inputs(kNever, 1, 1);
  const QString file = m_generator.DicFile();
  TGenThread job(m_generator, m_session, std::move(in), false);
  QEventLoop loop;
  job.OnTerminate = [&](TGenThread&) { loop.quit(); };
  job.Start();
  while (m_generator.Idle()) QThread::msleep(1);  // the Loop block runs until told to stop
  TDicFile changed;
  BuildDictionary(ParseJson(QString::fromUtf8(kAlways)), m_dir.path(), changed);
  changed.SaveToFile(file);
  m_generator.Reload();
  EXPECT_TRUE(m_generator.ReloadPending());
  m_generator.Stop();  // from this thread: only asks
  job.Terminate();
  loop.exec();
  job.wait();
  EXPECT_FALSE(m_generator.ReloadPending());
  ASSERT_NE(m_generator.Dictionary(), nullptr);
  EXPECT_TRUE(m_generator.Dictionary()->HasRequest(0));  // the saved file, loaded after the job
  TLineResult r;
  m_generator.Generate({}, r);
  EXPECT_EQ(r.text, "x");
}

// Ending a job whose thread waits for a call onto this thread (the master assignment, an error
// report) while this thread serves no event loop: the call is given up, nothing hangs, and the
// call never runs afterwards.
TEST_F(GenThread, EndingAJobThatWaitsForThisThreadNeverHangs) {
  struct Case {
    const char* name;
    bool assign;
  };
  for (const Case c : {Case{"assignment", true}, Case{"error report", false}}) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    TJobInputs in = Inputs(c.assign ? kAlways : kFailing, 5, 3);
    if (c.assign) in.assignMaster = [&] { return ++calls > 0; };
    {
      TGenThread job(m_generator, m_session, std::move(in), false);
      job.OnError = [&](TGenThread&, const std::exception&) { ++calls; };
      job.Start();
      QThread::msleep(50);  // the job is waiting for this thread by now
      job.Terminate();
      EXPECT_TRUE(job.wait(20000));
    }
    {
      // Destroyed at once after Start, with the call perhaps not even queued yet.
      TJobInputs again = Inputs(c.assign ? kAlways : kFailing, 5, 3);
      if (c.assign) again.assignMaster = [&] { return ++calls > 0; };
      TGenThread job(m_generator, m_session, std::move(again), false);
      job.OnError = [&](TGenThread&, const std::exception&) { ++calls; };
      job.Start();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(m_generator.Idle());
    EXPECT_FALSE(m_generator.ReloadPending());
  }
}

// Each line starts at its own clock reading: the time spent between lines (recording results)
// is visualization, not generation. Taking each start from the previous end made it zero.
TEST_F(GenThread, TimeBetweenLinesIsNotGeneration) {
  Run(Inputs(kAlways, 100000));
  const TSessionStats s = m_session.Stats();
  EXPECT_GT(s.Visualization(), 0.0);
  EXPECT_LT(s.GenerationTime, s.Elapsed());
}

// A job started from a thread whose vector registers library code left dirty would run every
// vector instruction slowed: it starts clean.
TEST_F(GenThread, TheJobsThreadStartsWithCleanVectorRegisters) {
  if (!ThreadsInheritVectorState()) GTEST_SKIP() << "threads start clean here anyway";
  struct TProbe : TGenObserver {
    std::optional<bool> dirty;
    void LineBegun(const TGenerator&) override { if (!dirty) dirty = UpperVectorStateDirty(); }
  } probe;
  TGenThread job(m_generator, m_session, Inputs(kAlways, 1), false);
  m_generator.SetObserver(&probe);
  QEventLoop loop;
  job.OnTerminate = [&](TGenThread&) { loop.quit(); };
  DirtyUpperVectorState();
  ASSERT_EQ(UpperVectorStateDirty(), true);
  job.Start();
  loop.exec();
  job.wait();
  m_generator.SetObserver(nullptr);
  ClearUpperVectorState();
  EXPECT_EQ(probe.dirty, false);
}
