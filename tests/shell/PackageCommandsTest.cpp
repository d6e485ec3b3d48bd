// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "InstallerWriter.h"
#include "ProgramRun.h"
#include "documents/ConFiles.h"
#include "model/DicFiles.h"
#include "platform/FileTimes.h"
#include "model/DicTextForm.h"
#include "shell/Packages.h"
#include "shell/CommandLine.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Runs the program at a terminal of its own (a pseudo-terminal) and types input into it.
TRun RunAtTerminal(const QString& home, const QStringList& args, const QByteArray& input) {
  QList<QByteArray> words{QByteArray(GLOSSMITH_EXE)};
  for (const QString& a : args + QStringList{"--home", home}) words << a.toLocal8Bit();
  std::vector<char*> argv;
  for (QByteArray& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  EXPECT_GT(child, 0);
  if (write(terminal, input.constData(), size_t(input.size())) != input.size()) ADD_FAILURE() << "input not typed";
  QByteArray output;
  char buffer[4096];
  for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;) output.append(buffer, got);
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, QString::fromUtf8(output), QString()};
}

QStringList Listing(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// A file of the user's is replaced only with consent: asked at a terminal, refused without one
// (naming it) unless --overwrite says so; a replaced file is kept beside as NAME~, so the
// uninstall that removes the package's file loses nothing.
TEST_F(PackageCommands, InstallAsksBeforeReplacingTheUsersFiles) {
  ASSERT_EQ(RunProgram({"pack", In("elves.qdx"), In("elves.qpi")}).status, exitOk);
  QDir().mkpath(Home("Packages"));
  WriteFile(Home("Packages/elves.qdx"), "USER DATA");

  const TRun refused = RunProgramIn(m_home.path(), {"install", In("elves.qpi")});
  EXPECT_EQ(refused.status, exitFileError);
  EXPECT_TRUE(refused.err.contains(u"\n  elves.qdx\n")) << refused.err.toStdString();
  EXPECT_TRUE(refused.out.isEmpty());
  EXPECT_EQ(ReadFile(Home("Packages/elves.qdx")), "USER DATA");
  EXPECT_FALSE(QFileInfo::exists(Home("Packages.db")));

  const TRun no = RunAtTerminal(m_home.path(), {"install", In("elves.qpi")}, "n\n");
  EXPECT_EQ(no.status, exitOk) << no.out.toStdString();
  EXPECT_TRUE(no.out.contains(u"File \"elves.qdx\" also exists.")) << no.out.toStdString();
  EXPECT_TRUE(no.out.contains(u"[y]es, yes to [a]ll, [n]o?")) << no.out.toStdString();
  EXPECT_EQ(ReadFile(Home("Packages/elves.qdx")), "USER DATA");
  ASSERT_EQ(RunProgramIn(m_home.path(), {"--uninstall", "--silent"}).status, exitOk);
  EXPECT_EQ(ReadFile(Home("Packages/elves.qdx")), "USER DATA") << "not the package's file";

  const TRun yes = RunAtTerminal(m_home.path(), {"install", In("elves.qpi")}, "y\n");
  EXPECT_EQ(yes.status, exitOk) << yes.out.toStdString();
  EXPECT_TRUE(yes.out.contains(u"kept as elves.qdx~")) << yes.out.toStdString();
  EXPECT_EQ(ReadFile(Home("Packages/elves.qdx~")), "USER DATA");
  EXPECT_NE(ReadFile(Home("Packages/elves.qdx")), "USER DATA");

  // Again, the user's edit of the installed file: --overwrite replaces it, keeping it too.
  WriteFile(Home("Packages/elves.qdx"), "EDITED");
  // Changes are told by the file's time at two seconds' resolution: the edit is a minute later.
  ASSERT_TRUE(SetFileModified(Home("Packages/elves.qdx"), Now() + 1.0 / 1440));
  const TRun overwrite = RunProgramIn(m_home.path(), {"install", "--overwrite", In("elves.qpi")});
  EXPECT_EQ(overwrite.status, exitOk) << overwrite.err.toStdString();
  EXPECT_EQ(ReadFile(Home("Packages/elves.qdx~2")), "EDITED");
  ASSERT_EQ(RunProgramIn(m_home.path(), {"--uninstall", "--silent"}).status, exitOk);
  EXPECT_EQ(Listing(Home("Packages")), QStringList({"elves.qdx~", "elves.qdx~2"}));
}

// Entries that lead outside the packages folder, pass a link there or hold a NUL are named and
// left out; the rest is installed, and the command says it was not all.
TEST_F(PackageCommands, HostileEntriesAreNamedAndLeftOut) {
  QTemporaryDir outside;
  QDir().mkpath(Home("Packages"));
  ASSERT_TRUE(QFile::link(outside.path(), Home("Packages/linkdir")));
  WriteFile(outside.filePath("victim.txt"), "outside");
  ASSERT_TRUE(QFile::link(outside.filePath("victim.txt"), Home("Packages/victim.txt")));
  const QString nul = QStringLiteral("good") + QChar(0) + QStringLiteral("bad.txt");
  WriteInstaller(In("hostile.qpi"), {{"ok.txt", "fine"},
                                     {"../outside.txt", "x"},
                                     {outside.filePath("abs.txt"), "x"},
                                     {nul, "x"},
                                     {"linkdir/pwn.txt", "x"},
                                     {"victim.txt", "x"}});
  const TRun run = RunProgramIn(m_home.path(), {"install", In("hostile.qpi")});
  EXPECT_EQ(run.status, exitPartial);
  EXPECT_TRUE(run.out.startsWith(u"installed ")) << run.out.toStdString();
  const struct {
    QString name;
    const char* why;
  } lines[] = {{"../outside.txt", "it leads outside the package folder"},
               {outside.filePath("abs.txt"), "it leads outside the package folder"},
               {nul, "it is no file name"},
               {"linkdir/pwn.txt", "a link lies on its way or in its place"},
               {"victim.txt", "a link lies on its way or in its place"}};
  for (const auto& l : lines)
    EXPECT_TRUE(run.err.contains(QStringLiteral("hostile.qpi: entry \"%1\" left out: %2\n").arg(l.name, QString::fromUtf8(l.why))))
        << l.why << "\n" << run.err.toStdString();
  EXPECT_FALSE(run.err.contains(u"Broken filename"));
  EXPECT_EQ(ReadFile(Home("Packages/ok.txt")), "fine");
  EXPECT_EQ(Listing(outside.path()), QStringList{"victim.txt"});
  EXPECT_EQ(ReadFile(outside.filePath("victim.txt")), "outside");
  EXPECT_EQ(Listing(Home("Packages")), QStringList({"linkdir", "ok.txt", "victim.txt"}));
  EXPECT_FALSE(QFileInfo::exists(m_home.path() + "/outside.txt"));
}

// The failures of the package commands give their real reason.
TEST_F(PackageCommands, FailuresSayWhatWentWrong) {
  ASSERT_EQ(RunProgram({"pack", In("elves.qdx"), In("elves.qpi")}).status, exitOk);
  WriteInstaller(In("claims.qpi"), {{"a.txt", "x"}}, 0, 0, 0x7fffffff);
  WriteFile(In("Packages.db"), QByteArray("\x02\x02\x00\x00\x00\x00", 6));
  QTemporaryDir fileHome;  // its Packages is a file
  WriteFile(fileHome.filePath("Packages"), "a file");
  const struct {
    QStringList args;
    QString home;
    const char* says;
  } cases[] = {
      {{"pack", In("elves.qdx"), In("missing/x.qpi")}, m_home.path(), "File \"x.qpi\" cannot be written: "},
      {{"pack", In("elves.qdx"), In("elves.qdx")}, m_home.path(), "is also the input"},
      {{"dump", In("Packages.db")}, m_home.path(), "Packages.db is none of the files dump shows"},
      {{"dump", In("claims.qpi")}, m_home.path(), "\"claims.qpi\""},
      {{"install", In("elves.qpi")}, fileHome.path(), "could not be installed into"},
  };
  for (const auto& c : cases) {
    const std::string line = c.args.join(u' ').toStdString();
    const TRun run = RunProgramIn(c.home, c.args);
    EXPECT_NE(run.status, exitOk) << line;
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << line << "\n" << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(u"another process")) << line << "\n" << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(u"QDX")) << line << "\n" << run.err.toStdString();
  }
  // The system's words for the installation that failed.
  const TRun install = RunProgramIn(fileHome.path(), {"install", In("elves.qpi")});
  EXPECT_TRUE(install.err.contains(u"Not a directory")) << install.err.toStdString();
  EXPECT_EQ(ReadFile(fileHome.filePath("Packages")), "a file");
}

// Packing names each file it leaves out because an installation would refuse it.
TEST_F(PackageCommands, PackWarnsOfFilesOutsideTheDocumentsFolder) {
  QDir(m_dir.path()).mkpath("doc");
  WriteFile(In("outside.txt"), "out");
  WriteFile(In("doc/inside.txt"), "in");
  TConFile con;
  for (const QString& f : {In("outside.txt"), In("doc/inside.txt")}) {
    auto item = std::make_unique<TItem>(ikFile);
    item->SetFileName(f);
    con.Root().AddChild(std::move(item));
  }
  con.SaveToFile(In("doc/all.qpc"));
  const TRun run = RunProgram({"pack", In("doc/all.qpc"), In("all.qpi")});
  EXPECT_EQ(run.status, exitOk);
  EXPECT_EQ(run.out, "packed 2 files into " + In("all.qpi") + "\n");
  EXPECT_TRUE(run.err.contains(In("outside.txt") + " left out")) << run.err.toStdString();
}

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
