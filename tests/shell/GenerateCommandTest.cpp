// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineTestSupport.h"
#include "ProgramRun.h"
#include "FileSupport.h"
#include "engine/Random.h"
#include "platform/Paths.h"
#include "shell/CommandLine.h"
#include "engine/Session.h"

#include <QProcess>
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace gs;

namespace {


const char* kRandom = R"({"nodes": [
    {"request": "Word", "children": [{"kind": "order", "order": "Random", "children": [
      {"kind": "answer", "value": "a"}, {"kind": "answer", "value": "b"}, {"kind": "answer", "value": "c"},
      {"kind": "answer", "value": "d"}]}]},
    {"request": "Rating", "children": [{"kind": "answer", "value": "3"}]},
    {"request": "Group", "children": [{"kind": "answer", "value": "G"}]},
    {"request": "Checked", "children": [{"kind": "answer", "value": "True"}]}]})";

} // namespace

using GenerateCommand = TEngineTest;

TEST_F(GenerateCommand, LinesSeedsAndFormats) {
  const QString dic = Dictionary(kRandom);
  const TRun a = RunProgram({"generate", dic, "-n", "40", "--seed", "17"});
  ASSERT_EQ(a.status, 0) << a.err.toStdString();
  EXPECT_EQ(a.out.count(u'\n'), 40);
  EXPECT_EQ(RunProgram({"generate", "--seed=17", dic, "--count", "40"}).out, a.out);  // one seed, one output
  EXPECT_NE(RunProgram({"generate", dic, "-n", "40", "--seed", "18"}).out, a.out);

  const TRun tsv = RunProgram({"generate", dic, "-n", "2", "--format", "tsv"});
  EXPECT_TRUE(tsv.out.split(u'\n').front().endsWith(u"\t3\tG\t1")) << tsv.out.toStdString();
  const TRun json = RunProgram({"generate", dic, "-n", "3", "--format", "json"});
  const QJsonArray lines = QJsonDocument::fromJson(json.out.toUtf8()).array();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0].toObject()["rating"].toInt(), 3);
  EXPECT_EQ(lines[0].toObject()["group"].toString(), "G");
  EXPECT_TRUE(lines[0].toObject()["checked"].toBool());
  EXPECT_EQ(lines[0].toObject()["text"].toString().size(), 1);
}

// The random source is seeded before the program's generator is created (its creation draws
// one chance): the first line's chance is the second draw of the seed.
TEST_F(GenerateCommand, SeedComesBeforeTheGeneratorsFirstDraw) {
  const QString dic = Dictionary(R"({"nodes": [{"request": "Line", "children": [
      {"kind": "answer", "value": {"call": "Chance"}}]}]})");
  for (const quint32 seed : {0u, 17u, 4000000000u}) {
    RandomSeed(seed);
    Random(100000);  // the generator's creation
    QString expected;
    for (int i = 0; i < 3; ++i) expected += QString::number(Random(100000) + 1) + u'\n';
    const TRun run = RunProgram({"generate", dic, "-n", "3", "--seed", QString::number(seed)});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, expected) << seed;
  }
}

// A recursion failure ends the run at once with its report and status 1: no further line or
// try is made.
TEST_F(GenerateCommand, ARecursionEndsTheRun) {
  const QString dic = Dictionary(R"({"nodes": [
      {"request": "Line", "children": [{"kind": "answer", "value": {"call": "Compute", "args": {"Ident": "X"}}}]},
      {"request": "Compute", "children": [{"kind": "answer", "value": {"call": "Compute", "args": {"Ident": "X"}}}]}]})");
  const TRun run = RunProgram({"generate", dic, "-n", "5", "--tries", "3"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.count(u"recursion stack overflow. Generation process cannot continue."), 1) << run.err.toStdString();
}

// The lines are printed while the job still runs: every result once, in the session's order,
// with the same fields as the results kept.
// The lines of a recursive grammar nest about twenty symbols deep, now and then a few hundred:
// all 20,000 lines are made (the run ended at the first line nested deeper than 166 symbols).
TEST_F(GenerateCommand, DeeplyNestedLinesDoNotEndTheRun) {
  QStringList rules;
  for (int i = 0; i < 19; ++i) rules << QStringLiteral("\"(#a#)\"");
  const QString grammar = m_dir.filePath("nested.json");
  WriteFile(grammar, QStringLiteral(R"({"origin": ["#a#"], "a": [%1, "."]})").arg(rules.join(u", ")).toUtf8());
  const QString dic = m_dir.filePath("nested.qdx");
  ASSERT_EQ(RunProgram({"import", grammar, "-o", dic}).status, 0);
  const TRun run = RunProgram({"generate", dic, "-n", "20000", "--seed", "1"});
  EXPECT_EQ(run.status, 0) << run.err.left(300).toStdString();
  EXPECT_EQ(run.out.count(u'\n'), 20000);
}

// A line longer than the line limit fails its try with its own message; the limit is an option.
TEST_F(GenerateCommand, TheLineLimit) {
  const QString dic = Dictionary(R"({"nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "abcd"}]}]})");
  EXPECT_EQ(RunProgram({"generate", dic, "-n", "1", "--line-limit", "4"}).out, "abcd\n");
  const TRun tooLong = RunProgram({"generate", dic, "-n", "1", "--tries", "1", "--line-limit", "3"});
  EXPECT_EQ(tooLong.status, 1);
  EXPECT_EQ(tooLong.out, "");
  EXPECT_TRUE(tooLong.err.contains(u"the line or a text of it is longer than 3 characters.")) << tooLong.err.toStdString();
  EXPECT_EQ(RunProgram({"generate", dic, "--line-limit", "0"}).status, 2);
}

// A run that runs out of memory says so and how far it came (exit 1) rather than aborting:
// here a line of two billion words, under a 600 MB address space. The sanitizers reserve
// more address space than that for themselves, so their builds leave this to the others.
TEST_F(GenerateCommand, RunningOutOfMemoryIsReported) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
#endif
#endif
  const QString dic = Dictionary(R"({"nodes": [
      {"request": "Word Count", "children": [{"kind": "answer", "value": "2000000000"}]},
      {"request": "Word", "children": [{"kind": "answer", "value": "ab"}]}]})");
  QTemporaryDir home;
  QProcess p;
  p.setChildProcessModifier([] {
    const rlimit limit{600u << 20, 600u << 20};
    setrlimit(RLIMIT_AS, &limit);
  });
  p.start(GLOSSMITH_EXE, {"generate", dic, "-n", "3", "--line-limit", "2000000000", "--timeout", "60000", "--home", home.path()});
  ASSERT_TRUE(p.waitForFinished(120000));
  const QString err = QString::fromUtf8(p.readAllStandardError());
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
  EXPECT_TRUE(err.contains(u"glossmith: out of memory: the run stopped after 0 lines")) << err.toStdString();

  // Under 200 MB the job's threads cannot have the stack they ask for: they start with the
  // default one, and the run makes its lines, alone and with workers.
  for (const char* jobs : {"0", "2"}) {
    QProcess small;
    small.setChildProcessModifier([] {
      const rlimit limit{200u << 20, 200u << 20};
      setrlimit(RLIMIT_AS, &limit);
    });
    small.start(GLOSSMITH_EXE, {"generate", Dictionary(kRandom), "-n", "5", "--jobs", jobs, "--home", home.path()});
    ASSERT_TRUE(small.waitForFinished(60000)) << "--jobs " << jobs;
    EXPECT_EQ(small.exitCode(), 0) << small.readAllStandardError().toStdString();
    EXPECT_EQ(small.readAllStandardOutput().count('\n'), 5) << "--jobs " << jobs;
  }
}

TEST_F(GenerateCommand, PrintsEveryResultOnceInOrder) {
  QTemporaryDir home;
  const TRun run = RunProgramIn(home.path(), {"generate", Dictionary(kRandom), "-n", "30000", "--format", "tsv"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  const TRun dump = RunProgram({"dump", QDir(home.path()).filePath("Session.qgs")});
  const QJsonArray results = QJsonDocument::fromJson(dump.out.toUtf8()).object()["results"].toObject()["lines"].toArray();
  QStringList printed = run.out.split(u'\n');
  ASSERT_EQ(printed.takeLast(), "");
  ASSERT_EQ(printed.size(), 30000);
  ASSERT_EQ(results.size(), printed.size());
  for (int i = 0; i < printed.size(); ++i)
    ASSERT_EQ(printed[i], results[i].toObject()["text"].toString() + "\t3\tG\t1") << "line " << i;
}

TEST_F(GenerateCommand, ParametersOverDefaults) {
  const QString dic = Dictionary(R"({
    "variables": [{"name": "Race", "options": {"default": "elf"}}],
    "nodes": [{"request": "Word", "children": [{"kind": "answer", "value": {"call": "Variable", "args": {"Ident": "race"}}}]}]})");
  EXPECT_EQ(RunProgram({"generate", dic, "-n", "1"}).out, "elf\n");
  EXPECT_EQ(RunProgram({"generate", dic, "-n", "1", "-p", "RACE=dwarf"}).out, "dwarf\n");
  EXPECT_EQ(RunProgram({"generate", dic, "-n", "1", "-p", "bad"}).status, exitUsage);
}

TEST_F(GenerateCommand, FailuresAndExitStatus) {
  const QString failing = Dictionary(R"({"nodes": [{"request": "Word Count", "children": [
      {"kind": "answer", "value": {"call": "Line"}}]}]})");
  const TRun failed = RunProgram({"generate", failing, "-n", "2", "--tries", "2"});
  EXPECT_EQ(failed.status, exitPartial);
  EXPECT_TRUE(failed.out.isEmpty());
  EXPECT_EQ(failed.err.count(u"raised generation time error."), 4);  // two tries of two lines
  EXPECT_TRUE(failed.err.contains(u"Illegal answer \"Line\" for the request \"Word Count\": value \"\" is not a valid integer.\n  Word Count\n  Line\n"))
      << failed.err.toStdString();

  const QString looping = Dictionary(R"({"nodes": [{"request": "Word", "children": [{"kind": "order", "order": "Loop", "children": [
      {"kind": "answer", "value": "no", "children": [{"kind": "condition", "value": "1", "value2": "2"}]}]}]}]})");
  const TRun timedOut = RunProgram({"generate", looping, "-n", "1", "--tries", "2", "--timeout", "20"});
  EXPECT_EQ(timedOut.status, exitPartial);
  EXPECT_TRUE(timedOut.out.isEmpty());
  EXPECT_TRUE(timedOut.err.isEmpty());  // a time-out fails the try silently

  const TRun missing = RunProgram({"generate", m_dir.filePath("none.qdx")});
  EXPECT_EQ(missing.status, exitFileError);
  EXPECT_EQ(missing.err, "File \"none.qdx\" was not found. Make sure the filename is correct.\n");
  EXPECT_EQ(RunProgram({"generate", m_dir.filePath("none.qdx"), "--format", "xml"}).status, exitUsage);
  EXPECT_EQ(RunProgram({"generate"}).status, exitUsage);
  // A session file in a folder that is not there: the system's reason, not another process.
  const TRun unwritable = RunProgram({"generate", Dictionary(kRandom), "-n", "1", "--session", m_dir.filePath("none/s.qgs")});
  EXPECT_EQ(unwritable.status, exitFileError);
  EXPECT_TRUE(unwritable.err.startsWith(u"File \"s.qgs\" cannot be written: ")) << unwritable.err.toStdString();
}

// Every fault of the command line is a usage error that touches no file: the stored session
// stays, and nothing is written into the current folder.
TEST_F(GenerateCommand, UsageFaultsTouchNoFile) {
  const QString dic = Dictionary(kRandom);
  QTemporaryDir home, here;
  ASSERT_EQ(RunProgramIn(home.path(), {"generate", dic, "-n", "3"}).status, exitOk);
  const QString sessionFile = QDir(home.path()).filePath("Session.qgs");
  const QByteArray stored = ReadFile(sessionFile);
  ASSERT_FALSE(stored.isEmpty());
  const QStringList homeFiles = QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  const struct {
    QStringList args;
    const char* fault;
  } cases[] = {
      {{"generate", dic, "-n", "0"}, "--count takes a whole number from 1 to 2147483647"},
      {{"generate", dic, "--count=2147483648"}, "--count takes a whole number from 1 to 2147483647"},
      {{"generate", dic, "-n", "-3"}, "--count takes a whole number from 1 to 2147483647"},
      {{"generate", dic, "-n", "ten"}, "--count takes a whole number from 1 to 2147483647"},
      {{"generate", dic, "--tries", "0"}, "--tries takes a whole number from 1 to 2147483647"},
      {{"generate", dic, "--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295"},
      {{"generate", dic, "--timeout", "soon"}, "--timeout takes milliseconds"},
      {{"generate", dic, "--format", "xml"}, "--format is text, tsv or json"},
      {{"generate", dic, "-p", "=x"}, "--param takes NAME=VALUE"},
      {{"generate", dic, "--trace"}, "--trace needs --format tsv or json"},
      {{"generate", dic, "--samples", "5"}, "unknown option --samples for generate"},
      {{"generate", dic, "--home", ""}, "--home needs a folder"},
      {{"--home=", dic}, "--home needs a folder"},
      {{"analyse", dic, "--samples", "0"}, "--samples takes a whole number from 1 to 2147483647"},
      {{"analyse", dic, "--format", "tsv"}, "--format is text or json"},
      {{"analyse", dic, "--append"}, "unknown option --append for analyse"},
  };
  for (const auto& c : cases) {
    const TRun run = RunProgramIn(home.path(), c.args, here.path());
    const std::string line = c.args.join(u' ').toStdString();
    EXPECT_EQ(run.status, exitUsage) << line;
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("glossmith: ") + QString::fromUtf8(c.fault) + u'\n')) << line << "\n" << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << line;
    EXPECT_EQ(ReadFile(sessionFile), stored) << line;
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), homeFiles) << line;
    EXPECT_TRUE(QDir(here.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) << line;
  }
}

TEST_F(GenerateCommand, ParseOfTheRun) {
  const QString dic = Dictionary(R"({"nodes": [{"request": "Word", "children": [
      {"kind": "command", "value": {"call": "Add Element", "args": {"Ident": "race", "String": "orc"}}},
      {"kind": "answer", "value": "x"}]}]})");
  const TRun run = RunProgram({"generate", dic, "-n", "3", "--parse"});
  ASSERT_EQ(run.status, 0);
  const QJsonArray groups = QJsonDocument::fromJson(run.err.toUtf8()).array();
  ASSERT_EQ(groups.size(), 1);
  EXPECT_EQ(groups[0].toObject()["group"].toString(), "race");
  const QJsonObject orc = groups[0].toObject()["elements"].toArray()[0].toObject();
  EXPECT_EQ(orc["count"].toInt(), 3);
  EXPECT_EQ(orc["percent"].toDouble(), 100);
}

TEST_F(GenerateCommand, SessionsAppendAndSummary) {
  const QString dic = Dictionary(kRandom);
  QTemporaryDir home;
  const TRun first = RunProgramIn(home.path(), {"generate", dic, "-n", "5"});
  ASSERT_EQ(first.status, 0) << first.err.toStdString();
  const TRun more = RunProgramIn(home.path(), {"generate", dic, "-n", "3", "--append", "--summary", "--session", m_dir.filePath("s.qgs")});
  EXPECT_EQ(more.out.count(u'\n'), 3);  // only the new lines are printed
  EXPECT_TRUE(more.err.contains(u"Amount: 8 (remaining 0 of 8)")) << more.err.toStdString();
  EXPECT_TRUE(more.err.contains(u"Generated: 8"));
  EXPECT_TRUE(more.err.contains(u"Checked: 8"));
  EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("s.qgs")));
  // Commands that do not generate, and a run that cannot start, neither read nor write the
  // stored session: a file they could not have read stays as it is. Without --append a run
  // starts afresh.
  const QString sessionFile = QDir(home.path()).filePath("Session.qgs");
  const QByteArray unreadable = QByteArray("QGS\x09") + QByteArray(1, 0) + " a session of a later version";
  WriteFile(sessionFile, unreadable);
  EXPECT_EQ(RunProgramIn(home.path(), {"analyse", dic}).status, 0);
  EXPECT_EQ(RunProgramIn(home.path(), {"generate", m_dir.filePath("none.qdx")}).status, exitFileError);
  EXPECT_EQ(RunProgramIn(home.path(), {"pack", dic, m_dir.filePath("p.qpi")}).status, 0);
  EXPECT_EQ(ReadFile(sessionFile), unreadable);
  // A run that reads it, refuses it and adds no line to the empty session leaves it too.
  const QString listDic = Dictionary(R"({"variables": [{"name": "String"}],
    "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "x"}]}]})");
  WriteFile(m_dir.filePath("empty.txt"), "");
  EXPECT_EQ(RunProgramIn(home.path(), {"generate", listDic, "--list", m_dir.filePath("empty.txt"), "--append"}).status, 0);
  EXPECT_EQ(ReadFile(sessionFile), unreadable);
  const TRun fresh = RunProgramIn(home.path(), {"generate", dic, "-n", "2", "--summary"});
  EXPECT_TRUE(fresh.err.contains(u"Generated: 2")) << fresh.err.toStdString();
  const TRun appended = RunProgramIn(home.path(), {"generate", dic, "-n", "1", "--append", "--summary"});
  EXPECT_TRUE(appended.err.contains(u"Generated: 3")) << appended.err.toStdString();
}

// Two runs that append at once, in real processes: each one's lines are all in the session,
// whatever the interleaving (each held the session from reading to writing).
TEST_F(GenerateCommand, TwoAppendingRunsLoseNoLine) {
  const QString dic = Dictionary(kRandom);
  QTemporaryDir home;
  const QString sessionFile = QDir(home.path()).filePath("Session.qgs");
  constexpr int kLines = 3000, kRounds = 3;
  for (int round = 1; round <= kRounds; ++round) {
    QProcess first, second;
    for (QProcess* p : {&first, &second})
      p->start(GLOSSMITH_EXE, {"generate", dic, "-n", QString::number(kLines), "--append", "--home", home.path()});
    ASSERT_TRUE(first.waitForFinished(120000) && second.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), exitOk) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), exitOk) << second.readAllStandardError().toStdString();
    TSession session;
    ASSERT_EQ(session.LoadFromFile(sessionFile), TSessionLoad::Loaded);
    EXPECT_EQ(session.ResultCount(), 2 * kLines * round) << "round " << round;
    EXPECT_EQ(session.Stats().Processed, quint32(2 * kLines * round)) << "round " << round;
  }
}

// A session that cannot be stored is a failure the run reports, not a silent loss.
TEST_F(GenerateCommand, ASessionThatCannotBeStoredIsReported) {
  const QString dic = Dictionary(kRandom);
  QTemporaryDir home;
  ASSERT_TRUE(QDir(home.path()).mkpath("Session.qgs"));  // a folder stands in its place
  const TRun blocked = RunProgramIn(home.path(), {"generate", dic, "-n", "2"});
  EXPECT_EQ(blocked.status, exitFileError);
  EXPECT_EQ(blocked.out.count(u'\n'), 2) << "the lines are printed all the same";
  EXPECT_TRUE(blocked.err.startsWith(u"File \"Session.qgs\" cannot be written: ")) << blocked.err.toStdString();
  const TRun appended = RunProgramIn(home.path(), {"generate", dic, "-n", "2", "--append"});
  EXPECT_EQ(appended.status, exitFileError) << appended.err.toStdString();
  // A program folder that is a file.
  WriteFile(m_dir.filePath("plain"), "a file");
  const TRun fileHome = RunProgramIn(m_dir.filePath("plain"), {"generate", dic, "-n", "1"}, m_dir.path());
  EXPECT_EQ(fileHome.status, exitFileError);
  EXPECT_TRUE(fileHome.err.contains(u"Session.qgs")) << fileHome.err.toStdString();
  EXPECT_EQ(ReadFile(m_dir.filePath("plain")), "a file");
  // Storing switched off: nothing to write, nothing to report.
  QTemporaryDir off;
  WriteFile(QDir(off.path()).filePath("glossmith.ini"), "[General]\nStoreSession=0\n");
  EXPECT_EQ(RunProgramIn(off.path(), {"generate", dic, "-n", "1"}).status, exitOk);
}

TEST_F(GenerateCommand, ParametersOfTheCommandLineAreNotStored) {
  const QString dic = Dictionary(R"({
    "variables": [{"name": "Race", "options": {"default": "elf"}}],
    "nodes": [{"request": "Word", "children": [{"kind": "answer", "value": {"call": "Variable", "args": {"Ident": "race"}}}]}]})");
  QTemporaryDir home;
  WriteFile(home.filePath("Dictionaries.ini"), ("[" + MakeRelative(home.path() + "/", dic) + "]\nRace=orc\n").toUtf8());
  EXPECT_EQ(RunProgramIn(home.path(), {"generate", dic, "-n", "1"}).out, "orc\n");  // the stored value
  EXPECT_EQ(RunProgramIn(home.path(), {"generate", dic, "-n", "1", "-p", "Race=troll"}).out, "troll\n");
  EXPECT_EQ(RunProgramIn(home.path(), {"generate", dic, "-n", "1"}).out, "orc\n");
}

TEST_F(GenerateCommand, ListModeKeepsTheListOrder) {
  const QString dic = Dictionary(R"({"variables": [{"name": "String"}],
    "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": {"call": "Concat", "args": {
      "String1": {"call": "Variable", "args": {"Ident": "String"}}, "String2": "!"}}}]}]})");
  WriteFile(m_dir.filePath("words.txt"), "zeta\nalpha\nmu\n");
  const TRun run = RunProgram({"generate", dic, "--list", m_dir.filePath("words.txt")});
  EXPECT_EQ(run.out, "zeta!\nalpha!\nmu!\n");
  EXPECT_EQ(RunProgram({"generate", dic, "--list", m_dir.filePath("none.txt")}).status, exitFileError);
}

TEST_F(GenerateCommand, UniqueLines) {
  const QString dic = Dictionary(R"({"nodes": [{"request": "Line", "children": [{"kind": "order", "order": "Random", "children": [
    {"kind": "answer", "value": "a"}, {"kind": "answer", "value": "A"}, {"kind": "answer", "value": "b"}]}]}]})");
  const TRun run = RunProgram({"generate", dic, "-n", "5", "--unique", "--tries", "300"});
  QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines.filter(QRegularExpression("^[aA]$")).size(), 1);
  EXPECT_TRUE(run.err.trimmed().endsWith(u"only 2 distinct lines could be generated")) << run.err.toStdString();
  EXPECT_EQ(run.status, exitPartial);  // three lines asked for could not be made
  EXPECT_EQ(RunProgram({"generate", dic, "-n", "2", "--unique", "--tries", "300", "--seed", "1"}).err, "");
}
