// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramRun.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Runs the program with no display at all.
TRun RunWithoutDisplay(const QString& home, QStringList args) {
  args << QStringLiteral("--home") << home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
  QProcess p;
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(home);
  p.start(QStringLiteral(GLOSSMITH_EXE), args);
  EXPECT_TRUE(p.waitForFinished(60000));
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The jobs and the switches need no display; only the window does, and says so.
TEST(Windowless, JobsRunAndTheWindowSaysItNeedsADisplay) {
  QTemporaryDir home;
  const QString samples = QStringLiteral(GLOSSMITH_SAMPLES);
  EXPECT_EQ(RunWithoutDisplay(home.path(), {"generate", samples + "/names.qdx", "-n", "3"}).status, 0);
  EXPECT_EQ(RunWithoutDisplay(home.path(), {"dump", samples + "/names.qdx"}).status, 0);
  const QString installer = QDir(home.path()).filePath("n.qpi");
  EXPECT_EQ(RunWithoutDisplay(home.path(), {"pack", samples + "/names.qdx", installer}).status, 0);
  EXPECT_EQ(RunWithoutDisplay(home.path(), {"/Install", "/Silent", installer}).status, 0);
  EXPECT_TRUE(QDir(home.path()).exists("Packages"));
  const TRun window = RunWithoutDisplay(home.path(), {});
  EXPECT_EQ(window.status, 2);
  EXPECT_TRUE(window.err.contains("needs a display")) << window.err.toStdString();
  // A seed is for the window's start; a switch or a number out of range is refused before any
  // job runs.
  const struct {
    QStringList args;
    int status;
    const char* err;
  } seeds[] = {
      {{"--seed", "7"}, 2, "glossmith: the main window needs a display"},
      {{"--seed=4294967295", samples + "/names.qdx"}, 2, "glossmith: the main window needs a display"},
      {{"--seed", "4294967296"}, 2, "glossmith: --seed takes a whole number from 0 to 4294967295\n"},
      {{"--seed", "x"}, 2, "glossmith: --seed takes a whole number"},
      {{"--select", samples + "/names.qdx", "--seed", "1"}, 2, "glossmith: --seed is for the window; --select takes none\n"},
      {{"--jobs", "2"}, 2, "glossmith: unknown option --jobs\n"},
  };
  for (const auto& c : seeds) {
    const TRun run = RunWithoutDisplay(home.path(), c.args);
    EXPECT_EQ(run.status, c.status) << c.args.join(u' ').toStdString();
    EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(c.err))) << run.err.toStdString();
  }
  // The switch and the window's start ran in the window's program, handed over by glossmith:
  // the settings file keeps the name of the program started.
  EXPECT_EQ(QDir(home.path()).entryList({"*.ini"}, QDir::Files), QStringList{"glossmith.ini"});
}

} // namespace
