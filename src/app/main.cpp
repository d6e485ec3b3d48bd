// SPDX-License-Identifier: GPL-3.0-or-later
// Glossmith as started: the commands run here, in a program without the window's libraries
// (loading them takes longer than most commands); any other start is handed over to the
// window's program, which takes the same arguments.
#include "shell/CommandLine.h"
#include "shell/OutOfMemory.h"
#include "shell/ProgramTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// Installed with the program's private files, or beside this program in a build folder; when
// neither is there, the installed one is named in the error.
QString WindowProgram() {
  const QDir here(QCoreApplication::applicationDirPath());
  const QString installed = QDir::cleanPath(here.filePath(QStringLiteral(GLOSSMITH_WINDOW_FROM_BIN "/glossmith-window")));
  const QString beside = here.filePath(QStringLiteral("glossmith-window"));
  return QFileInfo(installed).isExecutable() || !QFileInfo(beside).isExecutable() ? installed : beside;
}

// Replaces this process with the window's program. It finds the program's folder and name, for
// its data and its settings file, in GLOSSMITH_STARTED_AS. Returns only when that failed.
int StartWindow(char** argv, QTextStream& err) {
  const QString program = WindowProgram();
  qputenv("GLOSSMITH_STARTED_AS", QFile::encodeName(QCoreApplication::applicationFilePath()));
  execv(QFile::encodeName(program).constData(), argv);
  err << "glossmith: cannot start the window's program " << program << ": " << std::strerror(errno) << "\n";
  return gs::exitFileError;
}

int RunCommands(const QStringList& args, char** original) {
  QTextStream out(stdout);
  QTextStream err(stderr);
  const gs::TProgramTables tables;
  if (const std::optional<int> status = gs::RunHeadless(args, out, err)) return *status;
  out.flush();
  return StartWindow(original, err);
}

} // namespace

int main(int argc, char** argv) {
  gs::ExitOnUncaughtOutOfMemory();
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  // The window's program gets the arguments as they came, before Qt takes its own out.
  std::vector<char*> original(argv, argv + argc + 1);
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Glossmith"));
  return RunCommands(args, original.data());
}
