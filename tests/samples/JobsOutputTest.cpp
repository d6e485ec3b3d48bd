// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded runs with --jobs print the same bytes (lines, reports, parse, exit status) for any
// number of workers: every sample, with and without --unique.
#include "FileSupport.h"
#include "ProgramRun.h"

#include <QDir>

using namespace gs;

namespace {

QString Sample(const QString& name) { return QStringLiteral(GLOSSMITH_SAMPLES "/") + name; }

// A list of 2,000 words for the list transform.
QString WordList(const QString& folder) {
  QStringList words;
  for (int i = 0; i < 2000; ++i) words << QStringLiteral("word%1").arg(i);
  const QString file = QDir(folder).filePath(QStringLiteral("words.txt"));
  WriteFile(file, words.join(u'\n').toUtf8());
  return file;
}

struct TCase {
  const char* name;
  QStringList before;  // a run in the same home first (not compared)
  QStringList args;    // "%L" stands for the word list; the sample is the first argument
};

const TCase kCases[] = {
    {"names", {}, {"names.qdx", "-n", "3000", "--seed", "27", "--parse"}},
    {"places", {}, {"places.qdx", "-n", "3000", "--seed", "27"}},
    {"titles", {}, {"titles.qdx", "-n", "3000", "--seed", "27", "--parse"}},
    {"phrases", {}, {"phrases.qdx", "-n", "3000", "--seed", "27"}},
    {"phrases-dwarf", {}, {"phrases.qdx", "-n", "3000", "--seed", "28", "-p", "Race=dwarf", "-p", "Gender=m"}},
    {"transform-list", {}, {"transform.qdx", "--list", "%L", "--seed", "27"}},
    {"transform-english", {}, {"transform.qdx", "--list", "lists/english.txt", "--seed", "27"}},
    {"recorded", {}, {"data:recorded.qdx", "-n", "3000", "--seed", "34", "--parse"}},
    {"names-append", {"names.qdx", "-n", "1000", "--seed", "30"}, {"names.qdx", "-n", "2000", "--seed", "31", "--append"}},
};

QStringList Arguments(QStringList args, const QString& home) {
  for (QString& a : args) {
    if (a == u"%L") a = WordList(home);
    else if (a.startsWith(u"data:")) a = QStringLiteral(GLOSSMITH_BUILT_DATA "/") + a.mid(5);
    else if (a.endsWith(u".qdx") || a.startsWith(u"lists/")) a = Sample(a);
  }
  return QStringList{QStringLiteral("generate"), QStringLiteral("--format"), QStringLiteral("tsv")} + args;
}

TRun RunWithJobs(const TCase& c, bool unique, int jobs) {
  QTemporaryDir home;
  if (!c.before.isEmpty()) {
    EXPECT_EQ(RunProgramIn(home.path(), Arguments(c.before, home.path())).status, 0);
  }
  QStringList args = Arguments(c.args, home.path()) << QStringLiteral("--jobs") << QString::number(jobs);
  if (unique) args << QStringLiteral("--unique");
  return RunProgramIn(home.path(), args);
}

} // namespace

TEST(JobsOutput, EverySamplePrintsTheSameBytesForOneTwoAndThreeJobs) {
  for (const TCase& c : kCases) {
    for (const bool unique : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (unique ? " --unique" : ""));
      const TRun one = RunWithJobs(c, unique, 1);
      ASSERT_LE(one.status, 1) << one.err.toStdString();
      EXPECT_FALSE(one.out.isEmpty());
      for (const int jobs : {2, 3}) {
        SCOPED_TRACE(jobs);
        const TRun run = RunWithJobs(c, unique, jobs);
        EXPECT_EQ(run.status, one.status);
        EXPECT_EQ(run.out.size(), one.out.size());
        EXPECT_TRUE(run.out == one.out) << "the lines differ from those of one job";
        EXPECT_TRUE(run.err == one.err) << run.err.toStdString();
      }
    }
  }
}

// The per-line scheme is a scheme of its own: a seed gives other lines than the one stream,
// and each seed its own lines.
TEST(JobsOutput, TheSchemeDependsOnTheSeedAndDiffersFromTheOneStream) {
  QTemporaryDir home;
  const auto run = [&](QStringList extra) {
    return RunProgramIn(home.path(), QStringList{"generate", Sample("names.qdx"), "-n", "200"} + extra).out;
  };
  const QString jobs = run({"--seed", "5", "--jobs", "2"});
  EXPECT_EQ(jobs.count(u'\n'), 200);
  EXPECT_NE(jobs, run({"--seed", "5"}));
  EXPECT_NE(jobs, run({"--seed", "6", "--jobs", "2"}));
  EXPECT_EQ(jobs, run({"--seed", "5", "--jobs", "0"}));
  // A traced run makes its lines itself, in the same scheme.
  const QString traced = RunProgramIn(home.path(), {"generate", Sample("names.qdx"), "-n", "200", "--seed", "5", "--jobs", "2", "--format", "json", "--trace"}).out;
  EXPECT_TRUE(traced.contains(jobs.section(u'\n', 0, 0)));
}

TEST(JobsOutput, AJobCountOutOfRangeIsAUsageFault) {
  for (const char* bad : {"-1", "257", "x"}) {
    const TRun run = RunProgramBare({"generate", Sample("names.qdx"), "--jobs", bad});
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_TRUE(run.err.contains(u"--jobs")) << run.err.toStdString();
  }
}
