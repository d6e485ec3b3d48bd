// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "ProgramRun.h"
#include "model/DicFiles.h"
#include "model/DicTextForm.h"
#include "shell/Packages.h"
#include "shell/CommandLine.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

using namespace gs;

namespace {

class PackageCommands : public testing::Test {
protected:
  void SetUp() override {
    TDicFile dic;
    dic.Info().Title().SetEnglishText("Elves");
    dic.SaveToFile(In("elves.qdx"));
  }
  QString In(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
  QString Home(const char* name) const { return m_home.filePath(QString::fromUtf8(name)); }
  QTemporaryDir m_dir, m_home;
};

} // namespace

TEST_F(PackageCommands, PackInstallAndDump) {
  const TRun pack = RunProgramIn(m_home.path(), {"pack", In("elves.qdx"), In("elves.qpi")});
  ASSERT_EQ(pack.status, exitOk) << pack.err.toStdString();
  EXPECT_EQ(pack.out, "packed 1 files into " + In("elves.qpi") + "\n");

  const QJsonObject dump = QJsonDocument::fromJson(RunProgram({"dump", In("elves.qpi")}).out.toUtf8()).object();
  EXPECT_EQ(dump["type"].toString(), "installer");
  EXPECT_EQ(dump["mainFile"].toString(), "elves.qdx");
  EXPECT_EQ(dump["entries"].toArray()[0].toObject()["name"].toString(), "elves.qdx");
  EXPECT_GT(dump["entries"].toArray()[0].toObject()["size"].toInt(), 0);

  WriteFile(In("junk.qpi"), "junk");
  const TRun install = RunProgramIn(m_home.path(), {"install", In("elves.qpi"), In("junk.qpi")});
  EXPECT_EQ(install.status, exitFileError);  // one of them failed
  EXPECT_TRUE(install.out.startsWith(u"installed \"Elves\" from elves.qpi")) << install.out.toStdString();
  EXPECT_TRUE(install.err.contains(u"junk.qpi")) << install.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(Home("Packages/elves.qdx")));
  EXPECT_TRUE(QFileInfo::exists(Home("Packages.db")));  // written at shutdown
  EXPECT_TRUE(QFileInfo::exists(Home("Library.db")));

  EXPECT_EQ(RunProgram({"pack", In("none.qdx"), In("x.qpi")}).status, exitFileError);
  EXPECT_EQ(RunProgram({"install"}).status, exitUsage);
}

TEST_F(PackageCommands, SwitchesEndTheProgramThroughShutdown) {
  ASSERT_EQ(RunProgramIn(m_home.path(), {"--pack", In("elves.qdx"), In("s.qpi")}).status, 0);
  ASSERT_TRUE(QFileInfo::exists(In("s.qpi")));
  // Install and uninstall together: install wins.
  ASSERT_EQ(RunProgramIn(m_home.path(), {"/Install", "/Uninstall", "/Silent", In("s.qpi")}).status, 0);
  EXPECT_TRUE(QFileInfo::exists(Home("Packages/elves.qdx")));
  ASSERT_EQ(RunProgramIn(m_home.path(), {"--uninstall", "--silent"}).status, 0);
  EXPECT_FALSE(QFileInfo::exists(Home("Packages/elves.qdx")));
  EXPECT_FALSE(QFileInfo::exists(Home("Packages.db")));  // no package left

  ASSERT_EQ(RunProgramIn(m_home.path(), {"--register", In("elves.qdx")}).status, 0);
  EXPECT_TRUE(ReadFile(Home("Library.db")).contains(QByteArray("e\0l\0v\0e\0s\0.\0q\0d\0x", 17)));

  // "/Pack" with one file is no job: the program would open its windows.
  EXPECT_EQ(RunProgramIn(m_home.path(), {"--pack", In("elves.qdx")}).status, exitUsage);
}

TEST_F(PackageCommands, DumpOfASession) {
  const QString dic = In("elves.qdx");
  ASSERT_EQ(RunProgramIn(m_home.path(), {"generate", dic, "-n", "2", "--session", In("s.qgs")}).status, 0);
  const QJsonObject dump = QJsonDocument::fromJson(RunProgram({"dump", In("s.qgs")}).out.toUtf8()).object();
  EXPECT_EQ(dump["type"].toString(), "session");
  EXPECT_EQ(dump["processed"].toInt(), 2);
  EXPECT_EQ(dump["results"].toObject()["title"].toObject()["1033"].toString(), "Elves");
  EXPECT_EQ(RunProgram({"dump", In("none.qgs")}).status, exitFileError);
}

// Processes sharing one program folder keep each other's records: a generation job that read
// the stores before an install, a --select and a second install ran beside it writes nothing
// over them when it ends.
TEST_F(PackageCommands, ProcessesSharingAProgramFolderKeepEachOthersRecords) {
  TDicFile other;
  other.Info().Title().SetEnglishText("Dwarves");
  other.SaveToFile(In("dwarves.qdx"));
  ASSERT_EQ(RunProgram({"pack", In("elves.qdx"), In("elves.qpi")}).status, exitOk);
  ASSERT_EQ(RunProgram({"pack", In("dwarves.qdx"), In("dwarves.qpi")}).status, exitOk);
  TDicFile slow;  // one line that runs until its time-out
  BuildDictionary(ParseJson(QStringLiteral(R"({"nodes": [{"request": "Word", "children": [{"order": "Loop", "children": [
      {"kind": "answer", "value": "no", "children": [{"kind": "condition", "value": "1", "value2": "2"}]}]}]}]})")), m_dir.path(), slow);
  slow.SaveToFile(In("slow.qdx"));

  QProcess generate;
  generate.start(GLOSSMITH_EXE, {"generate", In("slow.qdx"), "-n", "1", "--tries", "1", "--timeout", "6000", "--home", m_home.path()});
  ASSERT_TRUE(generate.waitForStarted());
  QThread::msleep(500);  // it has read the stores
  QProcess first, second;
  first.start(GLOSSMITH_EXE, {"install", In("elves.qpi"), "--home", m_home.path()});
  second.start(GLOSSMITH_EXE, {"install", In("dwarves.qpi"), "--home", m_home.path()});
  ASSERT_TRUE(first.waitForFinished(30000) && second.waitForFinished(30000));
  EXPECT_EQ(first.exitCode(), exitOk) << first.readAllStandardError().toStdString();
  EXPECT_EQ(second.exitCode(), exitOk) << second.readAllStandardError().toStdString();
  ASSERT_EQ(RunProgramIn(m_home.path(), {"--select", In("dwarves.qdx")}).status, exitOk);
  ASSERT_EQ(generate.state(), QProcess::Running);  // the job outlived all of them
  ASSERT_TRUE(generate.waitForFinished(30000));

  TPackages packages(nullptr, m_home.path() + "/Packages/");
  packages.LoadFromFile(Home("Packages.db"));
  ASSERT_EQ(packages.Count(), 2);
  EXPECT_TRUE(ReadFile(Home("Library.db")).contains(QByteArray("d\0w\0a\0r\0v\0e\0s\0", 14)));
  EXPECT_TRUE(ReadFile(Home("Library.db")).contains(QByteArray("e\0l\0v\0e\0s\0", 10)));
  EXPECT_TRUE(ReadFile(Home("glossmith.ini")).contains("dwarves.qdx")) << ReadFile(Home("glossmith.ini")).toStdString();

  // Uninstalled later, the packages are gone with their files: their records were intact.
  ASSERT_EQ(RunProgramIn(m_home.path(), {"--uninstall", "--silent"}).status, exitOk);
  EXPECT_FALSE(QFileInfo::exists(Home("Packages/elves.qdx")));
  EXPECT_FALSE(QFileInfo::exists(Home("Packages/dwarves.qdx")));
}

// An install whose package cannot be recorded (a store of a newer program) is a failure, and
// takes its files back out: without a record they could never be uninstalled.
TEST_F(PackageCommands, AnInstallThatCannotBeRecordedFails) {
  ASSERT_EQ(RunProgram({"pack", In("elves.qdx"), In("elves.qpi")}).status, exitOk);
  const QByteArray newer("\x03\x00\x00\x00\x00\x00", 6);
  WriteFile(Home("Packages.db"), newer);
  const TRun run = RunProgramIn(m_home.path(), {"install", In("elves.qpi")});
  EXPECT_EQ(run.status, exitFileError);
  EXPECT_TRUE(run.err.contains(u"Packages.db")) << run.err.toStdString();
  EXPECT_FALSE(run.out.contains(u"installed")) << run.out.toStdString();
  EXPECT_EQ(ReadFile(Home("Packages.db")), newer);
  EXPECT_FALSE(QFileInfo::exists(Home("Packages/elves.qdx")));
}

// A known file damaged since it was registered is reported like any bad file; the other files
// are registered and the program ends through its shutdown (it aborted before).
TEST_F(PackageCommands, RegisteringADamagedKnownFileReportsIt) {
  ASSERT_EQ(RunProgramIn(m_home.path(), {"--register", In("elves.qdx")}).status, exitOk);
  WriteFile(In("elves.qdx"), QByteArray("QDX\x02\x00", 5) + "and then nothing a dictionary holds");
  QFile damaged(In("elves.qdx"));  // changed later than the library's 2-second stamp can miss
  ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
  ASSERT_TRUE(damaged.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
  damaged.close();
  TDicFile other;
  other.SaveToFile(In("dwarves.qdx"));
  const TRun run = RunProgramIn(m_home.path(), {"--register", In("elves.qdx"), In("dwarves.qdx")});
  EXPECT_EQ(run.status, exitOk);
  EXPECT_TRUE(run.err.contains(u"elves.qdx")) << run.err.toStdString();
  EXPECT_TRUE(ReadFile(Home("Library.db")).contains(QByteArray("d\0w\0a\0r\0v\0e\0s\0", 14)));
  EXPECT_TRUE(QFileInfo::exists(Home("glossmith.ini")));  // shutdown ran
}
