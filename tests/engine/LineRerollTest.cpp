// SPDX-License-Identifier: GPL-3.0-or-later
// Re-rolling result lines: the seeds a per-line run keeps, a line drawn again as a per-line
// run draws it, and the steps of re-rolls undone and redone exactly.
#include "engine/EngineTestSupport.h"
#include "engine/GenThread.h"
#include "engine/LineReroll.h"
#include "engine/LineSeeds.h"
#include "engine/Session.h"
#include "model/AnswerIndex.h"

#include <QEventLoop>
#include <random>

using namespace gs;

namespace {

// Four to six letters of eight: lines that seldom repeat. Rated: the letter count is the
// rating, and a rating of 6 is refused, so a line of six letters fails and its next try is drawn.
QByteArray Letters(bool rated) {
  QByteArray json = R"({"nodes": [
  {"request": "Part Count", "children": [{"kind": "order", "order": "Random", "children": [
    {"kind": "answer", "value": "4"}, {"kind": "answer", "value": "5"}, {"kind": "answer", "value": "6"}]}]},
  {"request": "Part", "children": [{"kind": "order", "order": "Random", "children": [
    {"kind": "answer", "value": "a"}, {"kind": "answer", "value": "b"}, {"kind": "answer", "value": "c"},
    {"kind": "answer", "value": "d"}, {"kind": "answer", "value": "e"}, {"kind": "answer", "value": "f"},
    {"kind": "answer", "value": "g"}, {"kind": "answer", "value": "h"}]}]})";
  if (rated) json += R"(, {"request": "Rating", "children": [{"kind": "answer", "value": {"call": "Part Count"}}]})";
  return json + "]}";
}

// What a reader of the session sees of a line.
struct TSeen {
  TRolledLine state;
  TLineOrigins::TOrigin origin;
  std::optional<quint32> seed;
  bool operator==(const TSeen&) const = default;
};

class LineReroll : public TEngineTest {
protected:
  void SetUp() override {
    m_generator.SetTimeout(1000);
    m_generator.SetFileName(Dictionary(Letters(false).constData()));
  }
  void Run(quint32 count, std::optional<quint32> lineSeed, bool append = false) {
    TJobInputs in;
    in.count = count;
    in.recordOrigins = true;
    in.lineSeed = lineSeed;
    TGenThread job(m_generator, m_session, std::move(in), append);
    QEventLoop loop;
    job.OnTerminate = [&](TGenThread&) { loop.quit(); };
    job.Start();
    loop.exec();
    job.wait();
  }
  TSeen Seen(int line) const {
    const auto lock = m_session.Lock();
    return {ReadRolledLine(m_session, line), m_session.Origins().Find(line), m_session.Origins().SeedOf(line)};
  }
  std::vector<TSeen> All() const {
    std::vector<TSeen> all;
    for (int i = 0; i < m_session.ResultCount(); ++i) all.push_back(Seen(i));
    return all;
  }
  TRerolled Roll(quint32 rollSeed) { return RerollLine(m_generator, {}, 5, rollSeed); }

  TGenerator m_generator;
  TSession m_session;
};

} // namespace

// The seed kept is that of the try that made the line, not of the tries that failed before it.
TEST_F(LineReroll, APerLineRunKeepsTheSeedOfEachLinesKeptTryAndASequentialRunNone) {
  m_generator.SetFileName(Dictionary(Letters(true).constData()));
  Run(24, 77u);
  RandomSeed(5);
  Run(3, std::nullopt, true);
  ASSERT_GT(m_session.ResultCount(), 20);
  // Each line again from its tries' seeds: the first try that is not refused.
  TGenerator check;
  check.SetFileName(m_generator.DicFile());
  int line = 0, retried = 0;
  for (quint32 index = 1; index <= 24; ++index) {
    for (quint32 attempt = 1; attempt <= 5; ++attempt) {
      TLineStream stream(LineSeed(77, index, attempt));
      const TDrawScope draws(&stream);
      TLineResult r;
      try {
        check.Generate({}, r);
      } catch (const std::exception&) {
        check.Stop();
        continue;
      }
      const auto lock = m_session.Lock();
      EXPECT_EQ(m_session.Origins().SeedOf(line), LineSeed(77, index, attempt)) << index;
      EXPECT_EQ(m_session.Results().Text(line).toString(), r.text);
      retried += attempt > 1;
      ++line;
      break;
    }
  }
  EXPECT_GT(retried, 0) << "some lines were made by a later try";
  ASSERT_EQ(line + 3, m_session.ResultCount());
  const auto lock = m_session.Lock();
  for (int i = line; i < line + 3; ++i) EXPECT_EQ(m_session.Origins().SeedOf(i), std::nullopt) << i;
}

// The scheme is the same: the re-rolled line is line 1 of a per-line run from the roll seed,
// with the same seed and origin; drawn with that seed alone it comes out the same again.
TEST_F(LineReroll, ARerolledLineIsTheLineAPerLineRunDrawsFromItsSeed) {
  for (const quint32 roll : {1u, 99u, 123456789u, 0xFFFFFFFFu}) {
    const TRerolled rolled = Roll(roll);
    ASSERT_TRUE(rolled.produced) << rolled.failure.toStdString();
    Run(1, roll);
    const TSeen seen = Seen(0);
    EXPECT_EQ(rolled.line.text, seen.state.line.text) << roll;
    EXPECT_EQ(rolled.line.rating, seen.state.line.rating);
    EXPECT_EQ(rolled.replacement.seed, seen.seed);
    EXPECT_EQ(rolled.replacement.seed, LineSeed(roll, 1, 1));
    EXPECT_EQ(rolled.replacement.origin.state, TLineOrigins::TState::Kept);
    EXPECT_EQ(rolled.replacement.origin.answers, seen.origin.answers);
    EXPECT_EQ(rolled.replacement.origin.source, seen.origin.source);
    // The seed alone: the generator's stream from it gives the text.
    TLineStream stream(*rolled.replacement.seed);
    const TDrawScope draws(&stream);
    TLineResult again;
    m_generator.Generate({}, again);
    EXPECT_EQ(again.text, rolled.line.text);
  }
  EXPECT_EQ(m_generator.Observer(), nullptr) << "the re-roll lets go of the generator";
}

TEST_F(LineReroll, AFailedRerollSaysWhyAndGivesNoLine) {
  m_generator.SetLineLimit(2);  // every line has four letters at least
  const TRerolled rolled = Roll(7);
  EXPECT_FALSE(rolled.produced);
  EXPECT_TRUE(rolled.failure.contains(u"longer than 2")) << rolled.failure.toStdString();
  // A line whose first try fails is made by a later one, with that try's seed.
  m_generator.SetLineLimit(kDefaultLineLimit);
  m_generator.SetFileName(Dictionary(Letters(true).constData()));
  int later = 0;
  for (quint32 roll = 1; roll <= 40; ++roll) {
    const TRerolled r = Roll(roll);
    if (!r.produced) continue;
    EXPECT_NE(r.line.text.size(), 6);
    later += r.replacement.seed != LineSeed(roll, 1, 1);
  }
  EXPECT_GT(later, 0);
}

TEST_F(LineReroll, ARerollReplacesTheLinesInPlaceAndUndoAndRedoRestoreThemExactly) {
  Run(6, 5u);
  {
    const auto lock = m_session.Lock();
    m_session.Results().SetChecked(2, true);  // sent: the re-rolled line is not
  }
  const std::vector<TSeen> before = All();
  TRerollHistory history(m_session);
  EXPECT_FALSE(history.CanUndo());
  std::vector<std::pair<int, TRolledLine>> changes;
  std::vector<TRerolled> rolls;
  for (int line : {2, 4}) {
    rolls.push_back(Roll(1000u + quint32(line)));
    ASSERT_TRUE(rolls.back().produced);
    changes.push_back({line, {rolls.back().line, {}, rolls.back().replacement}});
  }
  history.Do(changes);
  const std::vector<TSeen> after = All();
  for (int i : {0, 1, 3, 5}) EXPECT_EQ(after[size_t(i)], before[size_t(i)]) << "untouched line " << i;
  for (size_t k = 0; k < 2; ++k) {
    const TSeen& seen = after[size_t(changes[k].first)];
    EXPECT_EQ(seen.state.line.text, rolls[k].line.text);
    EXPECT_EQ(seen.seed, rolls[k].replacement.seed);
    EXPECT_EQ(seen.origin, rolls[k].replacement.origin) << "Show Origin shows the new line's origin";
    EXPECT_FALSE(seen.state.line.checked);
  }
  EXPECT_EQ(m_session.Results().CheckedCount(), 0);
  ASSERT_TRUE(history.CanUndo());
  EXPECT_EQ(history.Undo(), (std::vector<int>{2, 4}));
  EXPECT_EQ(All(), before);
  EXPECT_EQ(m_session.Results().CheckedCount(), 1);
  EXPECT_FALSE(history.CanUndo());
  ASSERT_TRUE(history.CanRedo());
  history.Redo();
  EXPECT_EQ(All(), after);
  // Emptying the session voids the steps.
  m_session.Clear();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_TRUE(history.Redo().empty());
}

// Random re-rolls of random selections, undos and redos from fixed seeds: after every step the
// session is what replaying the reference's steps gives.
TEST_F(LineReroll, RandomRerollsUndosAndRedosMatchAReplayedReference) {
  for (const quint32 seed : {3u, 17u, 2024u}) {
    Run(25, seed);
    TRerollHistory history(m_session);
    std::vector<std::vector<TSeen>> states{All()};  // the reference: every state, and where we are
    size_t at = 0;
    std::mt19937 random(seed);
    for (int step = 0; step < 120; ++step) {
      const int op = int(random() % 4);
      if (op == 0) {
        EXPECT_EQ(history.CanUndo(), at > 0);
        if (at > 0) --at;
        history.Undo();
      } else if (op == 1) {
        EXPECT_EQ(history.CanRedo(), at + 1 < states.size());
        if (at + 1 < states.size()) ++at;
        history.Redo();
      } else {
        std::vector<TSeen> next = states[at];
        std::vector<std::pair<int, TRolledLine>> changes;
        for (int line = 0; line < 25; ++line) {
          if (random() % 5 != 0) continue;
          const TRerolled rolled = Roll(quint32(random()));
          ASSERT_TRUE(rolled.produced) << rolled.failure.toStdString();
          changes.push_back({line, {rolled.line, {}, rolled.replacement}});
          next[size_t(line)] = {changes.back().second, rolled.replacement.origin, rolled.replacement.seed};
        }
        history.Do(changes);
        if (!changes.empty()) {
          states.resize(at + 1);
          states.push_back(std::move(next));
          ++at;
        }
      }
      ASSERT_EQ(All(), states[at]) << "seed " << seed << ", step " << step;
    }
    m_session.Clear();
  }
}
