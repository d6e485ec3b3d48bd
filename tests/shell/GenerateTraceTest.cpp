// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineTestSupport.h"
#include "ProgramRun.h"
#include "shell/CommandLine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace gs;

using GenerateTrace = TEngineTest;

namespace {
// A word of one part, x or y, and a line change that adds "!" only after x.
const char* kTraced = R"({"nodes": [
  {"request": "Part", "children": [{"order": "Random", "children": [
    {"kind": "answer", "value": "x"}, {"kind": "answer", "value": "y"}]}]},
  {"request": "Line Change", "children": [
    {"kind": "answer", "value": {"call": "Concat", "args": {"String1": {"call": "Default Answer"}, "String2": "!"}},
     "children": [{"kind": "condition", "value": {"call": "Default Answer"}, "value2": "x"}]}]}]})";
} // namespace

// Runs the generate command on a dictionary whose word is x or y and whose line change appends "!"
// only after x. It checks that --trace adds a fifth tab-separated field to TSV lines and a trace
// array to JSON results. The same seed makes both formats agree line by line. The second test
// checks that a --unique run traces the lines it keeps.
TEST_F(GenerateTrace, EachLineTellsTheAnswersThatMadeIt) {
  const QString dic = Dictionary(kTraced);
  // The fixed seed makes this run and the JSON run below draw the same 30 words, so the results
  // can be matched to these lines by index.
  const TRun tsv = RunProgram({"generate", dic, "-n", "30", "--seed", "3", "--format", "tsv", "--trace"});
  ASSERT_EQ(tsv.status, exitOk) << tsv.err.toStdString();
  const QStringList lines = tsv.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 30);
  int xs = 0;
  for (const QString& line : lines) {
    const QStringList fields = line.split(u'\t');
    ASSERT_EQ(fields.size(), 5) << line.toStdString();
    if (fields[0] == u"x!") {
      ++xs;
      // Only x-lines carry a second space-separated path, the one for the line change whose
      // condition holds after x.
      EXPECT_EQ(fields[4], "0/0/0 1/0") << line.toStdString();
    } else {
      EXPECT_EQ(fields[0], "y");
      EXPECT_EQ(fields[4], "0/0/1");
    }
  }
  // Across 30 random draws both answers must appear; all x or all y would leave one branch of the
  // trace unchecked.
  EXPECT_GT(xs, 0);
  EXPECT_LT(xs, 30);

  const TRun json = RunProgram({"generate", dic, "-n", "30", "--seed", "3", "--format", "json", "--trace"});
  const QJsonArray results = QJsonDocument::fromJson(json.out.toUtf8()).array();
  ASSERT_EQ(results.size(), 30);
  for (qsizetype i = 0; i < results.size(); ++i) {
    const QJsonObject r = results[i].toObject();
    EXPECT_EQ(r["text"].toString(), lines[i].section(u'\t', 0, 0));
    QStringList trace;
    // The JSON trace array, joined with single spaces, must equal the TSV trace field of the same
    // line.
    for (const QJsonValue p : r["trace"].toArray()) trace.append(p.toString());
    EXPECT_EQ(trace.join(u' '), lines[i].section(u'\t', 4, 4));
  }
  // Without --trace the formats stay as they were.
  EXPECT_EQ(RunProgram({"generate", dic, "-n", "1", "--format", "tsv"}).out.count(u'\t'), 3);
  // Passing --trace with no --format given is refused as a usage error.
  EXPECT_EQ(RunProgram({"generate", dic, "--trace"}).status, exitUsage);
}

TEST_F(GenerateTrace, UniqueRunsTraceTheLinesTheyKeep) {
  const TRun run = RunProgram({"generate", Dictionary(kTraced), "-n", "2", "--unique", "--format", "tsv", "--trace", "--seed", "5"});
  ASSERT_EQ(run.status, exitOk) << run.err.toStdString();
  EXPECT_EQ(run.out, "y\t0\t\t0\t0/0/1\nx!\t0\t\t0\t0/0/0 1/0\n");
}
