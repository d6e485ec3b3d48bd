// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "ProgramRun.h"
#include "model/LearnExamples.h"
#include "shell/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace gs;

namespace {

// Tests the learn command, which reads a list of example lines and writes a dictionary that makes
// new lines like them, plus a text list of the examples. The fixture runs the program with its own
// home folder and with the temporary folder as the working directory, so relative names such as
// names.txt and names.qdx resolve there. The tests check the printed summary and the files
// written. For refused input they check the exit code and the exact message, and that nothing was
// written.
class LearnCommand : public testing::Test {
protected:
  QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
  TRun Learn(QStringList args) { return RunProgramIn(m_home.path(), QStringList{"learn"} + args, m_dir.path()); }
  TRun Generate(const QString& dic, int count) {
    return RunProgramIn(m_home.path(), {"generate", dic, "-n", QString::number(count), "--seed", "3"}, m_dir.path());
  }

  QTemporaryDir m_dir, m_home;
};

// Twenty distinct names, then a blank line and a repeated Mario, which the summary counts as
// ignored.
const char kNames[] = "Aldo\nAlberto\nAntonio\nBruno\nCarlo\nDario\nEnzo\nFranco\nGino\nLuigi\nMario\nMarco\nNino\n"
                      "Paolo\nPiero\nRenato\nSandro\nTullio\nUgo\nVittorio\n\nMario\n";

} // namespace

TEST_F(LearnCommand, WritesADictionaryThatMakesNewLines) {
  WriteFile(Path("names.txt"), kNames);
  const TRun run = Learn({"names.txt", "--seed", "5"});
  ASSERT_EQ(run.status, exitOk) << run.err.toStdString();
  const QStringList out = run.out.split(u'\n');
  ASSERT_GE(out.size(), 3);
  // The 22 lines, less the blank one and the duplicate, leave 20 examples.
  EXPECT_EQ(out[0].toStdString(), "Examples read: 20. Ignored: blank lines 1, duplicates 1.");
  EXPECT_TRUE(out[1].startsWith("Wrote names.qdx (order 2: ")) << out[1].toStdString();
  EXPECT_TRUE(out[1].endsWith(" choices) and names.examples.txt.")) << out[1].toStdString();
  EXPECT_TRUE(out[2].startsWith("Samples: ")) << out[2].toStdString();
  EXPECT_EQ(run.err.toStdString(), "");
  // The examples' text list holds each example once.
  EXPECT_EQ(ReadFile(Path("names.examples.txt")).split('\n').size(), 21);
  // The same seed, the same samples.
  EXPECT_EQ(Learn({"names.txt", "--seed", "5"}).out, run.out);
  EXPECT_TRUE(RunProgramIn(m_home.path(), {"info", "names.qdx"}, m_dir.path()).out.contains("\"names\""));
  // With the default copies setting, none of the 200 lines drawn with seed 3 may equal an example.
  const TRun lines = Generate("names.qdx", 200);
  ASSERT_EQ(lines.status, exitOk) << lines.err.toStdString();
  const QStringList examples = QString::fromUtf8(kNames).split(u'\n');
  int made = 0;
  for (const QString& line : lines.out.split(u'\n', Qt::SkipEmptyParts)) {
    EXPECT_FALSE(examples.contains(line)) << line.toStdString();
    ++made;
  }
  EXPECT_EQ(made, 200);
}

TEST_F(LearnCommand, Options) {
  WriteFile(Path("names.txt"), kNames);
  // Order 3, a custom title and --copies 100 each show in the output: the Count property in the
  // dump, the title in info, and no examples list written.
  const TRun run = Learn({"names.txt", "-o", "sub.qdx", "--order", "3", "--title", "Italian names", "--copies", "100"});
  ASSERT_EQ(run.status, exitOk) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("Wrote sub.qdx (order 3: ")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(" choices).\n")) << run.out.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Path("sub.examples.txt")));  // every copy kept: no list
  EXPECT_TRUE(RunProgramIn(m_home.path(), {"info", "sub.qdx"}, m_dir.path()).out.contains("\"Italian names\""));
  const QString dump = RunProgramIn(m_home.path(), {"dump", "sub.qdx"}, m_dir.path()).out;
  EXPECT_TRUE(dump.contains("\"Count\": \"3\"")) << dump.toStdString();
  EXPECT_FALSE(dump.contains("Line Index"));
  // Order 9 on these names copies them whole: with every copy kept, each line is an example.
  ASSERT_EQ(Learn({"names.txt", "--order", "9", "--copies", "100", "-o", "copies.qdx"}).status, exitOk);
  const QStringList examples = QString::fromUtf8(kNames).split(u'\n');
  for (const QString& line : Generate("copies.qdx", 50).out.split(u'\n', Qt::SkipEmptyParts))
    EXPECT_TRUE(examples.contains(line)) << line.toStdString();

  struct TUsage {
    QStringList args;
    const char* err;
  };
  // Each out-of-range or unknown option is refused with exactly this message before anything is
  // written.
  const TUsage usages[] = {
      {{"--order", "0"}, "glossmith: --order takes a whole number from 1 to 9\n"},
      {{"--order", "10"}, "glossmith: --order takes a whole number from 1 to 9\n"},
      {{"--copies", "101"}, "glossmith: --copies takes a percentage from 0 to 100\n"},
      {{"--seed", "-1"}, "glossmith: --seed takes a whole number from 0 to 4294967295\n"},
      {{"--count", "3"}, "glossmith: unknown option --count for learn\n"},
  };
  for (const TUsage& u : usages) {
    // The fixed -o name lets each case prove that no dictionary was written.
    const TRun refused = Learn(QStringList{"names.txt", "-o", "refused.qdx"} + u.args);
    EXPECT_EQ(refused.status, exitUsage);
    EXPECT_EQ(refused.err.toStdString(), u.err);
    EXPECT_FALSE(QFileInfo::exists(Path("refused.qdx")));
  }
  // Naming no list at all is a usage error.
  EXPECT_EQ(Learn({}).status, exitUsage);
  EXPECT_TRUE(RunProgramBare({"learn", "--help"}).out.contains("--copies PERCENT"));
}

TEST_F(LearnCommand, BadInputIsRefusedAndNothingWritten) {
  struct TCase {
    const char* name;
    QByteArray bytes;
    QStringList args;
    QString err;
  };
  // 800 lines of 100 pseudo-random lowercase letters, from a fixed linear congruential step that
  // is the same on every run; at order 9 they give more letter contexts than one dictionary can
  // hold.
  QByteArray wide;
  quint32 s = 99;
  for (int i = 0; i < 800; ++i) {
    for (int j = 0; j < 100; ++j) {
      s = s * 134775813u + 1;
      wide += char('a' + (s >> 24) % 26);
    }
    wide += '\n';
  }
  // Each case must fail with exitFileError and leave neither out.qdx nor out.examples.txt.
  const TCase cases[] = {
      {"empty.txt", "", {}, "empty.txt: there is no example: every line is blank\n"},
      {"blank.txt", "\n  \n", {}, "blank.txt: there is no example: every line is blank\n"},
      {"image.txt", QByteArray("\x89PNG\r\n\x1A\n\0\0", 10), {}, "image.txt: this is not a text file: line 2 holds the control character U+001A\n"},
      {"long.txt", "Anna\n" + QByteArray(1200, 'x') + "\n", {}, "long.txt: line 2 is 1200 characters long; an example may have at most 1000\n"},
      {"wide.txt", wide, {"--order", "9"}, ""},
  };
  for (const TCase& c : cases) {
    const QString list = Path(c.name);
    WriteFile(list, c.bytes);
    const TRun run = Learn(QStringList{c.name, "-o", "out.qdx"} + c.args);
    EXPECT_EQ(run.status, exitFileError) << c.name;
    // The wide case's message goes on with text that depends on the data, so only its start is
    // compared.
    if (!c.err.isEmpty()) EXPECT_EQ(run.err.toStdString(), c.err.toStdString());
    else EXPECT_TRUE(run.err.startsWith("wide.txt: too many letter contexts for one dictionary: their selector would hold "))
        << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(QFileInfo::exists(Path("out.qdx"))) << c.name;
    EXPECT_FALSE(QFileInfo::exists(Path("out.examples.txt"))) << c.name;
  }
  const TRun missing = Learn({"none.txt"});
  EXPECT_EQ(missing.status, exitFileError);
  EXPECT_TRUE(missing.err.contains("none.txt")) << missing.err.toStdString();
  // The examples' list would be written over the list being read.
  WriteFile(Path("names.examples.txt"), kNames);
  // Writing names.qdx would put its examples list at names.examples.txt, the very file being read.
  const TRun onto = Learn({"names.examples.txt", "-o", "names.qdx"});
  EXPECT_EQ(onto.status, exitFileError);
  EXPECT_EQ(onto.err.toStdString(), "File \"names.examples.txt\" cannot be written: it is the list of examples being read.\n");
  // The refused run leaves the input list byte for byte as it was written.
  EXPECT_EQ(ReadFile(Path("names.examples.txt")), QByteArray(kNames));
  EXPECT_FALSE(QFileInfo::exists(Path("names.qdx")));
}
