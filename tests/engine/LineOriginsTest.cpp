// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LineOrigins.h"

#include <gtest/gtest.h>

using namespace gs;

namespace {

using TState = TLineOrigins::TState;

// A line's answers, different from line to line, of every encoded length: one byte up to 127,
// two up to 16383, and the largest number.
std::vector<quint32> AnswersOf(int line) {
  std::vector<quint32> answers;
  for (int k = 0; k <= line % 4; ++k) answers.push_back(quint32(line * 7 + k));
  if (line % 5 == 0) answers.push_back(0xFFFFFFFFu);
  if (line % 11 == 0) answers.clear();  // a line of no answer (a fallback text)
  return answers;
}

} // namespace

// The lines of two stretches, published in batches of uneven sizes that straddle the stretch
// boundary: each line reads back its own answers and source.
TEST(LineOrigins, EveryLineReadsBackItsAnswersAcrossBatchesAndStretches) {
  TLineOrigins origins;
  const std::vector<int> batches = {1, 3, 997, 16384, 5, 40000};
  const int second = 20000;  // where the second stretch begins
  int line = 0;
  origins.BeginStretch(0, {QStringLiteral("/a.qdx"), 11});
  for (int size : batches) {
    for (int i = 0; i < size; ++i, ++line) {
      if (line == second) origins.BeginStretch(line, {QStringLiteral("/b.qdx"), 22});
      origins.Stage(AnswersOf(line));
    }
    EXPECT_EQ(origins.StateOf(line - 1), TState::None) << "staged lines wait for Publish";
    origins.Publish();
  }
  origins.Trim();
  for (int l = 0; l < line; ++l) {
    const TLineOrigins::TOrigin origin = origins.Find(l);
    ASSERT_EQ(origin.state, TState::Kept) << l;
    ASSERT_EQ(origin.answers, AnswersOf(l)) << l;
    ASSERT_EQ(origin.source.file, l < second ? "/a.qdx" : "/b.qdx") << l;
    ASSERT_EQ(origin.source.fingerprint, l < second ? 11u : 22u) << l;
  }
  EXPECT_EQ(origins.StateOf(line), TState::None) << "past the last line";
  EXPECT_EQ(origins.StateOf(-1), TState::None);
}

// A stretch keeps its first kKeptLines lines; those after it are known to lie beyond; a
// stretch that begins afresh keeps again; lines of no stretch (loaded before) have none.
TEST(LineOrigins, AStretchKeepsItsFirstLinesOnly) {
  TLineOrigins origins;
  const int loaded = 3;  // lines in the session before the run
  origins.BeginStretch(loaded, {QStringLiteral("/a.qdx"), 1});
  const int lines = TLineOrigins::kKeptLines + 10;
  for (int i = 0; i < lines; ++i) {
    if (origins.Keeping()) origins.Stage(std::vector<quint32>{quint32(i % 3)});
    else origins.StageNotKept();
  }
  origins.BeginStretch(loaded + lines, {QStringLiteral("/a.qdx"), 1});
  origins.Stage(std::vector<quint32>{2, 1});
  origins.Publish();
  EXPECT_EQ(origins.StateOf(0), TState::None);
  EXPECT_EQ(origins.StateOf(loaded - 1), TState::None);
  EXPECT_EQ(origins.Find(loaded).answers, std::vector<quint32>{0});
  const int lastKept = loaded + TLineOrigins::kKeptLines - 1;
  EXPECT_EQ(origins.Find(lastKept).answers, std::vector<quint32>{quint32((TLineOrigins::kKeptLines - 1) % 3)});
  const TLineOrigins::TOrigin beyond = origins.Find(lastKept + 1);
  EXPECT_EQ(beyond.state, TState::NotKept);
  EXPECT_EQ(beyond.keptLines, TLineOrigins::kKeptLines);
  EXPECT_TRUE(beyond.answers.empty());
  EXPECT_EQ(origins.StateOf(loaded + lines - 1), TState::NotKept);
  EXPECT_EQ(origins.Find(loaded + lines).answers, (std::vector<quint32>{2, 1}));
  EXPECT_EQ(origins.StateOf(loaded + lines + 1), TState::None);
}

// Lines with many answers fill the byte budget before the line count.
TEST(LineOrigins, ABudgetOfBytesBoundsLongOrigins) {
  TLineOrigins origins;
  origins.BeginStretch(0, {});
  const std::vector<quint32> many(1000, 300);  // two bytes each
  int kept = 0;
  while (origins.Keeping()) {
    origins.Stage(many);
    ++kept;
  }
  origins.StageNotKept();
  origins.Publish();
  EXPECT_EQ(kept, int((TLineOrigins::kKeptBytes + 1999) / 2000));
  EXPECT_EQ(origins.Find(kept - 1).answers, many);
  EXPECT_EQ(origins.StateOf(kept), TState::NotKept);
}

// A stretch that begins where the last began holds its lines (the last one had none); Clear
// forgets everything.
TEST(LineOrigins, AnEmptyStretchGivesWayAndClearForgets) {
  TLineOrigins origins;
  origins.BeginStretch(0, {QStringLiteral("/a.qdx"), 1});
  origins.Publish();
  origins.BeginStretch(0, {QStringLiteral("/b.qdx"), 2});
  origins.Stage(std::vector<quint32>{5});
  origins.Publish();
  EXPECT_EQ(origins.Find(0).source.file, "/b.qdx");
  origins.Clear();
  EXPECT_EQ(origins.StateOf(0), TState::None);
  origins.Publish();  // nothing begun: nothing comes
  EXPECT_EQ(origins.StateOf(0), TState::None);
}
