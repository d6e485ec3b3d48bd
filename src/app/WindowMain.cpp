// SPDX-License-Identifier: GPL-3.0-or-later
// The window's program: glossmith hands over every start that is not a command to it. It
// parses the command line again and runs the shell, with the main window where there is a
// display.
#include "app/SingleInstance.h"
#include "formats/FileMessages.h"
#include "platform/VectorState.h"
#include "shell/CommandLine.h"
#include "shell/Folders.h"
#include "shell/ProgramTables.h"
#include "shell/Shell.h"
#include "ui/controls/IconList.h"
#include "ui/main/MainFrm.h"
#include "ui/controls/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <memory>
#if __has_include(<sys/prctl.h>)
#include <sys/prctl.h>
#endif

namespace {

// The main window over the shell; files named on the command line open as documents and a
// second start's files arrive through the single-instance receiver.
int RunWindow(gs::TShell& shell, gs::TSingleInstance& instance, const QStringList& files) {
  gs::UseMessageBoxes();
  int status = 0;
  {
    gs::TMainForm window(shell);
    instance.SetReceiver([&window](const QStringList& files) { window.ReceiveFiles(files); });
    window.show();
    window.OpenFiles(files);
    status = QApplication::exec();
    instance.SetReceiver(nullptr);
  }
  // The stores and the session are written while message boxes still work: a session that
  // cannot be kept is said once.
  shell.Shutdown();
  if (const std::optional<QString>& reason = shell.SessionFailure()) gs::ShowWriteFailure(shell.SessionFile(), *reason);
  gs::SetMessageHandler(nullptr);
  return status;
}

// Only the window path needs a display: the jobs and the switches run without one.
bool WantsWindow(const QStringList& args) {
  const gs::TParsedArgs parsed = gs::ParseArgs(args);
  if (!parsed.error.isEmpty()) return false;
  for (const auto& option : parsed.options)
    if (option.first != u"--seed") return false;
  if (!parsed.positional.isEmpty() && gs::IsCommandName(parsed.positional.front())) return false;
  return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
         qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

// The program the user started, glossmith, which handed the start over and said where it is.
// Read before Qt starts threads that may read the environment, and taken out of it: it is not
// for the programs the window starts.
QString TakeStartedProgram() {
  const QByteArray started = qgetenv("GLOSSMITH_STARTED_AS");
  qunsetenv("GLOSSMITH_STARTED_AS");
  return QFile::decodeName(started);
}

// Started itself: the glossmith beside this program (a build folder) or where an installation
// keeps it, so that the data and the settings file are found as glossmith finds them.
QString GlossmithOfThisProgram() {
  const QDir here(QCoreApplication::applicationDirPath());
  for (const QString& program : {here.filePath(QStringLiteral("glossmith")),
                                 here.filePath(QStringLiteral(GLOSSMITH_BIN_FROM_WINDOW "/glossmith"))})
    if (QFileInfo(program).isExecutable()) return QFileInfo(program).absoluteFilePath();
  return QCoreApplication::applicationFilePath();
}

// Start-up without a window: the shell, the single-instance check and the command-line jobs.
int RunShell(const QStringList& args, QTextStream& err) {
  const gs::TParsedArgs parsed = gs::ParseArgs(args);
  const gs::TWindowStart start = gs::ReadWindowStart(parsed);  // RunHeadless refused its faults
  QStringList rest = parsed.positional;
  for (const auto& [name, value] : parsed.options)
    if (name != u"--seed") rest << name;  // switches such as --select
  // The session is read only for the window: a start that hands its files to the running
  // window neither reads nor writes it.
  gs::TShell shell({parsed.home, gs::StartedProgramDir(), gs::StartedProgramName(), true, start.seed, false});
  gs::TSingleInstance instance(shell.Folders().programDir);
  // The running window's random source has long moved on: a seed can only start a window.
  // An empty hand-over delivers nothing, so asking whether one runs changes nothing there.
  if (start.seed && instance.ForwardToRunning({})) {
    err << "glossmith: the window of this program folder is open already; --seed applies to a window that starts\n";
    return gs::exitUsage;
  }
  if (instance.ForwardToRunning(rest)) return gs::exitOk;
  instance.Listen();
  try {
    if (shell.ProcessCommandLine(rest)) return gs::exitOk;
  } catch (const std::exception& e) {
    // Whatever a job could not report itself ends the job, not the program: shutdown still
    // writes the settings and the stores.
    err << "glossmith: " << e.what() << "\n";
    return gs::exitFileError;
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    err << "glossmith: the main window needs a display (DISPLAY or WAYLAND_DISPLAY); see glossmith --help\n";
    return gs::exitUsage;
  }
  shell.ReadSession();
  return RunWindow(shell, instance, parsed.positional);
}

} // namespace

int main(int argc, char** argv) {
#ifdef PR_SET_NAME
  prctl(PR_SET_NAME, "glossmith");  // the name the user started, for ps, pgrep and killall
#endif
  const QString started = TakeStartedProgram();
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  std::unique_ptr<QCoreApplication> app;
  if (WantsWindow(args)) app = std::make_unique<QApplication>(argc, argv);
  else app = std::make_unique<QCoreApplication>(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Glossmith"));
  gs::SetStartedProgram(started.isEmpty() ? GlossmithOfThisProgram() : started);
  if (auto* gui = qobject_cast<QApplication*>(app.get())) {
    gs::InitUiResources();
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    gui->setWindowIcon(QIcon(QStringLiteral(":/images/glossmith.svg")));
    // The desktop finds the window's menu entry, and with it its icon, by this name (Wayland's
    // application id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.glossmith.Glossmith"));
    // Painting leaves the vector registers dirty now and then; the window's own work and the
    // threads it starts should not pay for it.
    gui->installEventFilter(new gs::TVectorStateFilter(gui));
    gs::ClearUpperVectorState();
  }

  QTextStream out(stdout);
  QTextStream err(stderr);
  const gs::TProgramTables tables;
  if (const std::optional<int> status = gs::RunHeadless(args, out, err)) return *status;
  return RunShell(args, err);
}
