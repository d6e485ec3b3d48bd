// SPDX-License-Identifier: GPL-3.0-or-later
// The origins a job keeps for its lines, against dictionaries whose lines' origins are known
// by hand. Answers are numbered in tree order (model/AnswerIndex).
#include "engine/EngineTestSupport.h"
#include "engine/GenThread.h"
#include "engine/Session.h"
#include "model/AnswerIndex.h"
#include "platform/JsonWriter.h"
#include "shell/SessionDump.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QSet>

using namespace gs;

namespace {

using TState = TLineOrigins::TState;
using TNumbers = std::vector<quint32>;

// Two parts from x and y: answer 0 is the part count, 1 is "x", 2 is "y". A line takes the
// count, then its letters in the order they come, each once: "yx" is 0 2 1, "xx" is 0 1.
const char* kPairs = R"({"nodes": [
  {"request": "Part Count", "children": [{"kind": "answer", "value": "2"}]},
  {"request": "Part", "children": [{"kind": "order", "order": "Random", "children": [
    {"kind": "answer", "value": "x"}, {"kind": "answer", "value": "y"}]}]}]})";

TNumbers PairOrigin(const QString& text) {
  TNumbers numbers{0};
  for (const QChar c : text) {
    const quint32 n = c == u'x' ? 1 : 2;
    if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
  }
  return numbers;
}

// "ab" two ways: one part of "ab" (answers 0 and 2), or two parts "a" and "b" (1, 3 and 4).
// The rating (answer 5) tells which way the line went: it is the part count.
const char* kTwoPaths = R"({"nodes": [
  {"request": "Part Count", "children": [{"kind": "order", "order": "Random", "children": [
    {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "2"}]}]},
  {"request": "Part", "children": [
    {"kind": "answer", "value": "ab", "children": [{"kind": "condition", "value": {"call": "Part Count"}, "value2": "1"}]},
    {"kind": "answer", "value": "a", "children": [{"kind": "condition", "value": {"call": "Part Index"}, "value2": "1"}]},
    {"kind": "answer", "value": "b"}]},
  {"request": "Rating", "children": [{"kind": "answer", "value": {"call": "Part Count"}}]}]})";

const char* kOne = R"({"nodes": [{"request": "Part", "children": [{"kind": "answer", "value": "z"}]}]})";

class OriginRecorder : public TEngineTest {
protected:
  TJobInputs Inputs(const char* json, quint32 count) {
    m_generator.SetTimeout(1000);
    m_generator.SetFileName(Dictionary(json));
    TJobInputs in;
    in.count = count;
    in.recordOrigins = true;
    return in;
  }
  void Run(TJobInputs inputs, bool append = false) {
    TGenThread job(m_generator, m_session, std::move(inputs), append);
    QEventLoop loop;
    job.OnTerminate = [&](TGenThread&) { loop.quit(); };
    job.Start();
    loop.exec();
    job.wait();
  }
  TLineOrigins::TOrigin Origin(int line) const {
    const auto lock = m_session.Lock();
    return m_session.Origins().Find(line);
  }
  QString Text(int line) const { return m_session.Results().Text(line).toString(); }

  TGenerator m_generator;
  TSession m_session;
};

} // namespace

TEST_F(OriginRecorder, EachLineKeepsTheAnswersThatMadeItInTheOrderTaken) {
  RandomSeed(4);
  Run(Inputs(kPairs, 40));
  ASSERT_EQ(m_session.ResultCount(), 40);
  QSet<QString> texts;
  for (int i = 0; i < 40; ++i) {
    const TLineOrigins::TOrigin origin = Origin(i);
    ASSERT_EQ(origin.state, TState::Kept);
    EXPECT_EQ(origin.answers, PairOrigin(Text(i))) << Text(i).toStdString();
    EXPECT_EQ(origin.source.file, m_generator.DicFile());
    texts.insert(Text(i));
  }
  EXPECT_EQ(texts.size(), 4) << "every way of the dictionary came";
  EXPECT_EQ(Origin(0).source.fingerprint, TreeFingerprint(m_generator.Dictionary()->Root()));
  EXPECT_EQ(m_generator.Observer(), nullptr) << "the job lets go of the generator";
}

TEST_F(OriginRecorder, TheOriginFollowsThePathTheLineTookNotItsText) {
  RandomSeed(9);
  Run(Inputs(kTwoPaths, 30));
  int ways[3] = {};
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(Text(i), "ab");
    const quint8 parts = m_session.Results().Rating(i);
    ASSERT_TRUE(parts == 1 || parts == 2);
    ++ways[parts];
    EXPECT_EQ(Origin(i).answers, parts == 1 ? TNumbers({0, 2, 5}) : TNumbers({1, 3, 4, 5})) << i;
  }
  EXPECT_GT(ways[1], 0);
  EXPECT_GT(ways[2], 0);
}

// A unique job drops the tries that repeat a line: the origin is the try that was kept.
TEST_F(OriginRecorder, AUniqueJobKeepsTheOriginOfTheTryItKept) {
  RandomSeed(2);
  TJobInputs in = Inputs(kPairs, 4);
  in.unique = true;
  in.tryCount = [] { return 200u; };
  Run(std::move(in));
  ASSERT_EQ(m_session.ResultCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Origin(i).answers, PairOrigin(Text(i))) << Text(i).toStdString();
}

// Lines past a result page and many hand-overs; an appended job begins a stretch of its own
// after the lines of the first.
TEST_F(OriginRecorder, OriginsHoldAcrossBatchesPagesAndAppendedJobs) {
  RandomSeed(1);
  const int first = TResultStore::kPageLines + TGenThread::kBatchLines / 2;
  Run(Inputs(kPairs, quint32(first)));
  Run(Inputs(kTwoPaths, 10), true);
  ASSERT_EQ(m_session.ResultCount(), first + 10);
  for (int i = 0; i < first; ++i) ASSERT_EQ(Origin(i).answers, PairOrigin(Text(i))) << i;
  for (int i = first; i < first + 10; ++i) {
    const TLineOrigins::TOrigin origin = Origin(i);
    EXPECT_EQ(origin.source.file, m_generator.DicFile());
    EXPECT_EQ(origin.answers.back(), 5u) << "the rating's answer of the second dictionary";
  }
  EXPECT_NE(Origin(0).source.file, Origin(first).source.file);
}

// The file read again between two lines (here by the job's own reading of the stored values):
// the lines from then on come from the new tree, a stretch of its own.
TEST_F(OriginRecorder, ADictionaryReadAgainDuringAJobBeginsAStretch) {
  TJobInputs in = Inputs(kPairs, 6);
  const QString file = m_generator.DicFile();
  int line = 0;
  in.storedValues = [&](TNameValues&) {
    if (++line != 4) return;
    TDicFile changed;
    BuildDictionary(ParseJson(QString::fromUtf8(kOne)), m_dir.path(), changed);
    changed.SaveToFile(file);
    // A stamp the first save cannot share, however fast the two saves came.
    QFile(file).setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    m_generator.Reload();  // the job holds the generator: applied at the next line
  };
  Run(std::move(in));
  ASSERT_EQ(m_session.ResultCount(), 6);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Origin(i).answers, PairOrigin(Text(i)));
  for (int i = 3; i < 6; ++i) {
    EXPECT_EQ(Text(i), "z");
    EXPECT_EQ(Origin(i).answers, TNumbers{0});
    EXPECT_EQ(Origin(i).source.fingerprint, TreeFingerprint(m_generator.Dictionary()->Root()));
  }
  EXPECT_NE(Origin(0).source.fingerprint, Origin(3).source.fingerprint);
}

// Only the first lines of a long run keep their origin; the rest are known to have had one.
// The same when workers make the lines.
TEST_F(OriginRecorder, ALongRunKeepsTheOriginsOfItsFirstLines) {
  const int lines = TLineOrigins::kKeptLines + 5;
  for (const int workers : {0, 2}) {
    SCOPED_TRACE(workers);
    TJobInputs in = Inputs(kOne, quint32(lines));
    if (workers > 0) in.lineSeed = 5;
    in.workers = workers;
    Run(std::move(in));
    ASSERT_EQ(m_session.ResultCount(), lines);
    EXPECT_EQ(Origin(0).answers, TNumbers{0});
    EXPECT_EQ(Origin(TLineOrigins::kKeptLines - 1).answers, TNumbers{0});
    EXPECT_EQ(Origin(TLineOrigins::kKeptLines).state, TState::NotKept);
    EXPECT_EQ(Origin(lines - 1).state, TState::NotKept);
  }
}

// The window's runs on all cores: workers take the answers of their lines from copies of the
// dictionary, and the Parse page merges the elements of their lines. From fixed seeds, with and
// without unique lines (whose duplicates the job tries again itself), every line's text and
// origin and the parse statistics equal those of the job making every line alone.
TEST_F(OriginRecorder, WorkersKeepTheOriginsAndTheParseOfTheJobAlone) {
  // One to three words, each a recorded syllable of "k", "r" and "m" and a vowel: the answers
  // taken tell the word count and which vowels came.
  const char* words = R"({"nodes": [
    {"request": "Word Count", "children": [{"kind": "order", "order": "Random", "children": [
      {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "2"}, {"kind": "answer", "value": "3"}]}]},
    {"request": "Word", "children": [
      {"kind": "command", "value": {"call": "Add Element", "args": {"Ident": "syl", "String": {"call": "Random Char", "args": {"String": "krm"}}}}},
      {"kind": "order", "order": "Random", "children": [
        {"kind": "answer", "value": {"call": "Concat", "args": {"String1": {"call": "Element", "args": {"Ident": "syl", "Index": {"call": "Size", "args": {"Ident": "syl"}}}}, "String2": "a"}}},
        {"kind": "answer", "value": {"call": "Concat", "args": {"String1": {"call": "Element", "args": {"Ident": "syl", "Index": {"call": "Size", "args": {"Ident": "syl"}}}}, "String2": "o"}}}]}]}]})";
  struct TOutcome {
    QStringList texts;
    std::vector<TLineOrigins::TOrigin> origins;
    QString parse;
  };
  const auto run = [&](quint32 seed, bool unique, int workers) {
    TJobInputs in = Inputs(words, unique ? 150 : 3000);
    in.lineSeed = seed;
    in.workers = workers;
    in.unique = unique;
    in.tryCount = [] { return 40u; };
    Run(std::move(in));
    TOutcome out;
    for (int i = 0; i < m_session.ResultCount(); ++i) {
      out.texts << Text(i);
      out.origins.push_back(Origin(i));
    }
    const auto lock = m_session.Lock();
    TJsonWriter json;
    WriteParseJson(json, m_session.SessionParse());
    out.parse = json.Text();
    return out;
  };
  for (const quint32 seed : {1u, 7u, 23u}) {
    for (const bool unique : {false, true}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << (unique ? ", unique" : ""));
      const TOutcome alone = run(seed, unique, 0);
      ASSERT_GT(alone.texts.size(), 100);
      EXPECT_TRUE(alone.parse.contains(u"\"syl\"")) << alone.parse.left(200).toStdString();
      for (const int workers : {1, 3}) {
        SCOPED_TRACE(workers);
        const TOutcome made = run(seed, unique, workers);
        ASSERT_EQ(made.texts, alone.texts);
        for (int i = 0; i < made.texts.size(); ++i) {
          ASSERT_EQ(made.origins[size_t(i)].state, TState::Kept) << i;
          ASSERT_EQ(made.origins[size_t(i)].answers, alone.origins[size_t(i)].answers) << i << " " << made.texts[i].toStdString();
          ASSERT_EQ(made.origins[size_t(i)].source.fingerprint, alone.origins[size_t(i)].source.fingerprint) << i;
        }
        EXPECT_EQ(made.parse, alone.parse);
      }
    }
  }
}

// Without the asking, and for a loaded session, no line has an origin.
TEST_F(OriginRecorder, JobsThatDoNotAskAndLoadedSessionsKeepNone) {
  TJobInputs in = Inputs(kPairs, 3);
  in.recordOrigins = false;
  Run(std::move(in));
  EXPECT_EQ(Origin(0).state, TState::None);
  Run(Inputs(kPairs, 3));
  EXPECT_EQ(Origin(0).state, TState::Kept);
  const QString file = m_dir.filePath(QStringLiteral("s.qgs"));
  ASSERT_TRUE(m_session.SaveToFile(file));
  ASSERT_EQ(m_session.LoadFromFile(file), TSessionLoad::Loaded);
  ASSERT_EQ(m_session.ResultCount(), 3);
  EXPECT_EQ(Origin(0).state, TState::None);
}
