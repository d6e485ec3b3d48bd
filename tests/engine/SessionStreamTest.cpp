// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "engine/Session.h"
#include "engine/SessionStream.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Lines a run adds between two writes of the stream.
struct TStep {
  int lines = 0;
  const char* group = "";  // of every line of the step
  bool clear = false;      // the session is emptied first
};

struct TStreamCase {
  const char* name;
  std::vector<const char*> groupsBefore;  // a line with each of these is there before the stream
  std::vector<TStep> steps;
  bool keepsStreaming;  // whether the lines could go into the file as they came
};

void AddLines(TSession& session, int count, const char* group) {
  TParse lineParse;
  lineParse.Add(QStringLiteral("Syllable"), QStringLiteral("ka"));
  for (int i = 0; i < count; ++i) {
    const TResultLine line(QStringLiteral("Line %1 \u00e6").arg(session.ResultCount()), quint8(i % 6), QString::fromUtf8(group),
                           i % 5 == 0, 46000.0 + i);
    session.AddResult(&line, lineParse, 46000.0 + i, 46000.0 + i + 1e-6);
  }
}

QByteArray Saved(const TSession& session) {
  TStreamWriter stream;
  session.SaveToStream(stream);
  return stream.Bytes();
}

} // namespace

// Whatever the run brings, the file is the one SaveToFile writes; the lines go into it as they
// come unless the group table they were written with no longer holds.
TEST(SessionStream, WritesTheBytesOfTheWholeFileWhateverTheRunBrings) {
  const TStreamCase cases[] = {
      {"lines without groups, over the write-back step", {}, {{40000}, {1}, {90000}, {0}, {3}}, true},
      {"no line at all", {}, {}, false},
      {"a group comes in the middle", {}, {{10}, {5, "Orcs"}, {10}}, false},
      {"every line has a group", {}, {{5, "Orcs"}, {3, "orcs"}}, true},
      {"a line without a group after grouped ones", {}, {{5, "Orcs"}, {1}}, false},
      {"the groups there before, spelled otherwise", {"Orcs", ""}, {{4, "ORCS"}, {6}, {2, "orcs"}}, true},
      {"a new group after those there before", {"Orcs"}, {{4}, {1, "Elves"}}, false},
      {"the session cleared", {}, {{10}, {30, "", true}}, false},
  };
  for (const TStreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Session.qgs"));
    WriteFile(path, "the old session");
    TSession session;
    for (const char* group : c.groupsBefore) AddLines(session, 1, group);
    TSessionStream stream(session, path);
    stream.Feed();
    EXPECT_FALSE(stream.Streaming()) << "the file begins with the run's first line";
    for (const TStep& step : c.steps) {
      if (step.clear) session.Clear();
      AddLines(session, step.lines, step.group);
      stream.Feed();
      EXPECT_EQ(ReadFile(path), "the old session") << "the old file stays until the commit";
    }
    EXPECT_EQ(stream.Streaming(), c.keepsStreaming);
    session.UpdateStats([](TSessionStats& s) { s.Amount = 123456; });  // figures change to the end
    AddLines(session, 2, "");
    ASSERT_TRUE(stream.Commit());
    EXPECT_EQ(ReadFile(path), Saved(session));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Session.qgs")});
  }
}

// A folder that cannot take the file: the commit fails and the stream leaves nothing behind.
TEST(SessionStream, AFolderThatCannotTakeTheFileFailsTheCommit) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("missing/Session.qgs"));
  TSession session;
  TSessionStream stream(session, path);
  EXPECT_FALSE(stream.Streaming());
  AddLines(session, 3, "");
  stream.Feed();
  EXPECT_FALSE(stream.Commit());
  EXPECT_FALSE(QFileInfo::exists(path));
}
