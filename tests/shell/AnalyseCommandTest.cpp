// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineTestSupport.h"
#include "FileSupport.h"
#include "ProgramRun.h"
#include "shell/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace gs;

using AnalyseCommand = TEngineTest;

TEST_F(AnalyseCommand, TextAndJsonReports) {
  // The Line request has two children. The first picks randomly among three answers, two of them
  // "ab". The second is the answer "never".
  const QString dic = Dictionary(R"({"nodes": [{"request": "Line", "children": [{"order": "Random", "children": [
      {"kind": "answer", "value": "ab"}, {"kind": "answer", "value": "c"}, {"kind": "answer", "value": "ab"}]},
      {"kind": "answer", "value": "never"}]}]})");
  const TRun text = RunProgram({"analyse", dic});
  ASSERT_EQ(text.status, exitOk) << text.err.toStdString();
  // Three paths give only two distinct texts, because "ab" appears twice. The lengths 2, 1 and 2
  // give a mean of 5/3, printed as 1.67.
  EXPECT_TRUE(text.out.startsWith("Distinct lines: 2 (exact)\nPaths: 3 (exact)\nFailed tries: 0%\nLine length: 1 to 2, mean 1.67\n"))
      << text.out.toStdString();
  // Node 0/1 is reported because 0/0 before it always yields an answer.
  EXPECT_TRUE(text.out.contains("  0/1  comes after 0/0, which always answers\n")) << text.out.toStdString();

  const TRun json = RunProgram({"analyse", dic, "--format", "json"});
  ASSERT_EQ(json.status, exitOk);
  const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
  EXPECT_EQ(o["distinct"].toObject()["value"].toInt(), 2);
  EXPECT_TRUE(o["distinct"].toObject()["exact"].toBool());
  EXPECT_EQ(o["paths"].toObject()["value"].toInt(), 3);
  EXPECT_EQ(o["length"].toObject()["max"].toInt(), 2);
  const QJsonArray nodes = o["nodes"].toArray();
  // The six nodes are the Line request, the random node, its three answers, and "never".
  ASSERT_EQ(nodes.size(), 6);
  EXPECT_EQ(nodes[2].toObject()["path"].toString(), "0/0/0");
  EXPECT_EQ(nodes[2].toObject()["kind"].toString(), "answer");
  EXPECT_EQ(nodes[2].toObject()["text"].toString(), "ab");
  // The random node chooses among three children, so each is reached with probability 1/3.
  EXPECT_NEAR(nodes[2].toObject()["reach"].toDouble(), 1.0 / 3, 1e-9);
  EXPECT_TRUE(nodes[2].toObject()["exact"].toBool());
  const QJsonArray unreachable = o["unreachable"].toArray();
  ASSERT_EQ(unreachable.size(), 1);
  EXPECT_EQ(unreachable[0].toObject()["path"].toString(), "0/1");
}

// A sampled grammar: the choices close the interval when they bound the lines; a symbol that
// reaches itself leaves it open and says so.
TEST_F(AnalyseCommand, TheReportTellsTheBoundOfTheChoices) {
  QString digits;
  // There are thirty #d# references, each choosing from ten digits, so the choices bound the lines
  // at 10^30 = 1e30.
  for (int i = 0; i < 30; ++i) digits += QStringLiteral("#d#");
  const struct {
    const char* name;
    QString grammar;
    const char* distinct;  // the end of the text report's line
    double high;           // 0: null
    bool unbounded;
  } cases[] = {
      {"thirty digits", QStringLiteral(R"({"origin": ["%1"], "d": ["0","1","2","3","4","5","6","7","8","9"]})").arg(digits),
       "; at most 1e30 (counted from the choices)\n", 1e30, false},
      {"recursive", QStringLiteral(R"g({"origin": ["#s#"], "s": ["a#s#", "b#s#", "c#s#", "d#s#", "e#s#", "f#s#", "g#s#", "."]})g"),
       "; unbounded: \"s\" can reach itself\n", 0, true},
  };
  for (const auto& c : cases) {
    const QString grammar = m_dir.filePath(QStringLiteral("%1.json").arg(QString::fromUtf8(c.name)));
    WriteFile(grammar, c.grammar.toUtf8());
    const QString dic = m_dir.filePath(QStringLiteral("%1.qdx").arg(QString::fromUtf8(c.name)));
    ASSERT_EQ(RunProgram({"import", grammar, "-o", dic}).status, exitOk) << c.name;

    const TRun text = RunProgram({"analyse", dic, "--samples", "500"});
    ASSERT_EQ(text.status, exitOk) << c.name << text.err.toStdString();
    // Section 1 is the report's second line, the one on distinct lines. The newline is added back
    // so endsWith can match the case's text, which ends in \n.
    const QString line = text.out.section(u'\n', 1, 1) + u'\n';
    EXPECT_TRUE(line.startsWith("Distinct lines: at least ")) << c.name << text.out.toStdString();
    EXPECT_TRUE(line.endsWith(QString::fromUtf8(c.distinct))) << c.name << line.toStdString();

    const TRun json = RunProgram({"analyse", dic, "--samples", "500", "--format", "json"});
    ASSERT_EQ(json.status, exitOk) << c.name;
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    const QJsonObject distinct = o["distinct"].toObject();
    EXPECT_FALSE(distinct["exact"].toBool()) << c.name;
    EXPECT_EQ(distinct["unbounded"].toBool(), c.unbounded) << c.name;
    EXPECT_LE(distinct["low"].toDouble(), distinct["value"].toDouble()) << c.name;
    // A case high of 0 means the report must give null, as for the recursive grammar.
    if (c.high == 0) {
      EXPECT_TRUE(distinct["high"].isNull()) << c.name;
    } else {
      // The bound is compared as a ratio, because an absolute tolerance means nothing at the scale
      // of 1e30.
      EXPECT_NEAR(distinct["high"].toDouble() / c.high, 1, 1e-12) << c.name;
      EXPECT_LE(distinct["value"].toDouble(), distinct["high"].toDouble()) << c.name;
    }
    // The recursion entry must appear exactly when the count is unbounded.
    EXPECT_EQ(o.contains("recursion"), c.unbounded) << c.name;
  }
}

TEST_F(AnalyseCommand, EverySampleIsAnalysed) {
  const QString samples = QStringLiteral(GLOSSMITH_SAMPLES);
  const struct {
    const char* name;
    QStringList extra;
    bool exact;
  } cases[] = {
      {"phrases", {}, true},
      {"places", {}, true},
      {"transform", {QStringLiteral("--list"), QStringLiteral(GLOSSMITH_SOURCE_DIR "/samples/lists/english.txt")}, true},
      {"names", {}, false},
      {"titles", {}, false},
  };
  for (const auto& c : cases) {
    const TRun run = RunProgram(QStringList{QStringLiteral("analyse"), samples + u'/' + QString::fromUtf8(c.name) + QStringLiteral(".qdx"),
                                            QStringLiteral("--format"), QStringLiteral("json")} + c.extra);
    ASSERT_EQ(run.status, exitOk) << c.name << run.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // On a mismatch, the report's reason field is printed so the failure explains itself.
    EXPECT_EQ(o["exact"].toBool(), c.exact) << c.name << " " << o["reason"].toString().toStdString();
    EXPECT_GT(o["distinct"].toObject()["value"].toDouble(), 1) << c.name;
    EXPECT_FALSE(o["nodes"].toArray().isEmpty()) << c.name;
  }
  // Two greetings for each race and gender.
  const TRun phrases = RunProgram({"analyse", samples + "/phrases.qdx", "-p", "Race=dwarf", "-p", "Gender=m"});
  // With Race and Gender both fixed, the phrases sample has exactly two lines, and the count is
  // exact.
  EXPECT_TRUE(phrases.out.contains("Distinct lines: 2 (exact)")) << phrases.out.toStdString();
}

TEST_F(AnalyseCommand, Faults) {
  // Analyse rejects tsv as a format and a sample count of zero, both as usage faults.
  EXPECT_EQ(RunProgram({"analyse", Dictionary(R"({"nodes": []})"), "--format", "tsv"}).status, exitUsage);
  EXPECT_EQ(RunProgram({"analyse", Dictionary(R"({"nodes": []})"), "--samples", "0"}).status, exitUsage);
  const TRun missing = RunProgram({"analyse", m_dir.filePath("none.qdx")});
  EXPECT_EQ(missing.status, exitFileError);
  // The message names the file by its bare name, not its full path in the temporary folder.
  EXPECT_EQ(missing.err, "File \"none.qdx\" was not found. Make sure the filename is correct.\n");
}
