// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded runs of every sample print what they printed when the files in tests/data/seeded were
// made: the same bytes on standard output and standard error, and the same exit status. The
// files were written by the build before the results were stored compactly;
// GLOSSMITH_SEEDED_WRITE=1 writes them anew (and fails, so that a rewrite is never taken for a
// pass).
#include "FileSupport.h"
#include "ProgramRun.h"

#include <QDir>
#include <QRegularExpression>

using namespace gs;

namespace {

QString Sample(const QString& name) { return QStringLiteral(GLOSSMITH_SAMPLES "/") + name; }
QString Expected(const QString& name) { return QStringLiteral(GLOSSMITH_TEST_DATA "/seeded/") + name; }

// A list of 3,000 words for the list transform, made anew by each run.
QString WordList(const QString& folder) {
  QStringList words;
  for (int i = 0; i < 3000; ++i) words << QStringLiteral("word%1").arg(i);
  const QString file = QDir(folder).filePath(QStringLiteral("words.txt"));
  WriteFile(file, words.join(u'\n').toUtf8());
  return file;
}

// A session's dump holds the clock's times and the GUID the build gave the sample: masked.
QString MaskVarying(QString dump) {
  static const QRegularExpression times(
      QStringLiteral("\"(changed|generationTime|runStart|lastEnd|downtime|priorElapsed|maxLineMs|lastLineMs)\": [-0-9.e+]+"));
  static const QRegularExpression guid(QStringLiteral("\"guid\": \"[^\"]*\""));
  return dump.replace(times, QStringLiteral("\"\\1\": 0")).replace(guid, QStringLiteral("\"guid\": \"\""));
}

struct TCase {
  const char* name;
  QStringList before;  // a run in the same home first (its output is not compared)
  QStringList args;    // "%L" stands for the word list; the sample is the first argument
  int status;
  bool dumpSession;    // also compare the session file the run saved
};

const TCase kCases[] = {
    {"names", {}, {"names.qdx", "--format", "tsv", "-n", "3000", "--seed", "27", "--parse"}, 0, false},
    {"places", {}, {"places.qdx", "--format", "tsv", "-n", "3000", "--seed", "27"}, 0, false},
    {"titles", {}, {"titles.qdx", "--format", "tsv", "-n", "3000", "--seed", "27", "--parse"}, 0, false},
    {"phrases", {}, {"phrases.qdx", "--format", "tsv", "-n", "3000", "--seed", "27"}, 0, false},
    {"phrases-dwarf", {}, {"phrases.qdx", "--format", "tsv", "-n", "3000", "--seed", "28", "-p", "Race=dwarf", "-p", "Gender=m"}, 0, false},
    {"transform-list", {}, {"transform.qdx", "--format", "tsv", "--list", "%L", "--seed", "27"}, 0, false},
    {"transform-english", {}, {"transform.qdx", "--format", "tsv", "--list", "lists/english.txt"}, 0, false},
    // Fewer distinct lines than asked for: exit 1.
    {"names-unique", {}, {"names.qdx", "--format", "tsv", "-n", "3000", "--seed", "29", "--unique"}, 1, false},
    {"places-unique", {}, {"places.qdx", "--format", "tsv", "-n", "3000", "--seed", "29", "--unique"}, 1, false},
    {"names-append",
     {"names.qdx", "-n", "1000", "--seed", "30"},
     {"names.qdx", "--format", "tsv", "-n", "2000", "--seed", "31", "--append", "--unique", "--session", "out.qgs"}, 1, true},
    {"titles-json", {}, {"titles.qdx", "--format", "json", "-n", "300", "--seed", "32"}, 0, false},
    {"places-text", {}, {"places.qdx", "-n", "3000", "--seed", "33"}, 0, false},
    // A test dictionary whose lines record elements: the parse of the run.
    {"recorded", {}, {"data:recorded.qdx", "--format", "tsv", "-n", "3000", "--seed", "34", "--parse"}, 0, false},
};

QStringList Arguments(QStringList args, const QString& home) {
  for (QString& a : args) {
    if (a == u"%L") a = WordList(home);
    else if (a.startsWith(u"data:")) a = QStringLiteral(GLOSSMITH_BUILT_DATA "/") + a.mid(5);
    else if (a.endsWith(u".qdx") || a.startsWith(u"lists/")) a = Sample(a);
  }
  return QStringList{QStringLiteral("generate")} + args;
}

} // namespace

TEST(SeededOutput, EverySamplePrintsWhatItPrintedBefore) {
  const bool write = qEnvironmentVariableIntValue("GLOSSMITH_SEEDED_WRITE") == 1;
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir home;
    if (!c.before.isEmpty()) {
      ASSERT_EQ(RunProgramIn(home.path(), Arguments(c.before, home.path())).status, 0);
    }
    const TRun run = RunProgramIn(home.path(), Arguments(c.args, home.path()));
    EXPECT_EQ(run.status, c.status) << run.err.toStdString();
    const QString name = QString::fromUtf8(c.name);
    std::vector<std::pair<QString, QByteArray>> outputs{{name + ".out", run.out.toUtf8()}, {name + ".err", run.err.toUtf8()}};
    if (c.dumpSession) {
      const TRun dump = RunProgramIn(home.path(), {"dump", home.filePath("out.qgs")});
      ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
      outputs.emplace_back(name + ".qgs.json", MaskVarying(dump.out).toUtf8());
    }
    for (const auto& [file, bytes] : outputs) {
      if (write) {
        if (!bytes.isEmpty()) WriteFile(Expected(file), bytes);
        continue;
      }
      const QByteArray expected = ReadFile(Expected(file));
      EXPECT_EQ(bytes.size(), expected.size()) << file.toStdString();
      EXPECT_TRUE(bytes == expected) << file.toStdString() << ": the output differs from the one made before";
    }
  }
  EXPECT_FALSE(write) << "GLOSSMITH_SEEDED_WRITE=1 wrote the expected files anew";
}
