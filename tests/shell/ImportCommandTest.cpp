// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineTestSupport.h"
#include "FileSupport.h"
#include "ProgramRun.h"
#include "shell/CommandLine.h"

#include <QFileInfo>

using namespace gs;

using ImportCommand = TEngineTest;

TEST_F(ImportCommand, ImportsAndGenerates) {
  const QString grammar = m_dir.filePath("story.json");
  WriteFile(grammar, R"({"origin": ["#[hero:#name#]tale#"], "tale": ["#hero.capitalize# sails"], "name": ["ann"]})");
  const TRun run = RunProgram({"import", grammar});
  ASSERT_EQ(run.status, exitOk) << run.err.toStdString();
  const QString dic = m_dir.filePath("story.qdx");
  ASSERT_TRUE(QFileInfo::exists(dic));
  // hero is bound once from name and then capitalised by the tale rule, so both generated lines
  // are the same.
  EXPECT_EQ(RunProgram({"generate", dic, "-n", "2"}).out, "Ann sails\nAnn sails\n");
  EXPECT_TRUE(RunProgram({"info", dic}).out.contains("\"story\""));

  const QString other = m_dir.filePath("other.qdx");
  // --start names the symbol that generation begins from, in place of origin.
  ASSERT_EQ(RunProgram({"import", grammar, "-o", other, "--start", "name"}).status, exitOk);
  EXPECT_EQ(RunProgram({"generate", other, "-n", "1"}).out, "ann\n");
}

TEST_F(ImportCommand, UnmappedRulesFailUnlessPartial) {
  const QString grammar = m_dir.filePath("bad.json");
  WriteFile(grammar, R"({"origin": ["#x.shout#", "plain"], "x": "y"})");
  const QString dic = m_dir.filePath("bad.qdx");
  const TRun refused = RunProgram({"import", grammar});
  EXPECT_EQ(refused.status, exitPartial);
  EXPECT_EQ(refused.err, "cannot import: symbol \"origin\", rule \"#x.shout#\": unknown modifier \"shout\"\n");
  EXPECT_FALSE(QFileInfo::exists(dic));

  const TRun partial = RunProgram({"import", grammar, "--partial"});
  EXPECT_EQ(partial.status, exitOk);
  EXPECT_EQ(partial.err, "omitted: symbol \"origin\", rule \"#x.shout#\": unknown modifier \"shout\"\n");
  EXPECT_EQ(RunProgram({"generate", dic, "-n", "1"}).out, "plain\n");

  // A truncated JSON document is a file error, not a partial import.
  WriteFile(grammar, "{\"origin\": ");
  EXPECT_EQ(RunProgram({"import", grammar}).status, exitFileError);
  EXPECT_EQ(RunProgram({"import", m_dir.filePath("none.json")}).status, exitFileError);
  EXPECT_EQ(RunProgram({"import", grammar, "--bogus"}).status, exitUsage);
}

// Brackets nested 5,000 deep: no crash, the rule left out with a short reason.
TEST_F(ImportCommand, ADeepGrammarIsRefusedShortly) {
  const QString grammar = m_dir.filePath("deep.json");
  WriteFile(grammar, QStringLiteral("{\"origin\": [\"%1x%2#a#\"], \"a\": [\"b\"]}").arg(QString(5000, u'['), QString(5000, u']')).toUtf8());
  const TRun run = RunProgram({"import", grammar});
  EXPECT_EQ(run.status, exitPartial);
  EXPECT_LT(run.err.size(), 200) << run.err.toStdString();
  // 5000 brackets on each side plus x and #a# make the 10004-character rule; the message gives
  // only its length, which keeps stderr under 200 characters.
  EXPECT_TRUE(run.err.endsWith("(10004 characters): nested deeper than a dictionary holds (1000 levels)\n")) << run.err.toStdString();
}
