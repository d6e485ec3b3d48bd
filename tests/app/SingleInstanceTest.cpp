// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"
#include "ProgramRun.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace gs;

TEST(SingleInstance, MessagesSurviveSplitsAndStrangers) {
  QByteArray stream = EncodeArgument(QStringLiteral("first.qcu")) + EncodeArgument(QString()) + EncodeArgument(QString::fromUtf8("ünï.qdx"));
  QByteArray buffer = stream.left(7);
  EXPECT_TRUE(TakeArguments(buffer).isEmpty());  // incomplete: kept for later
  buffer += stream.mid(7);
  EXPECT_EQ(TakeArguments(buffer), (QStringList{"first.qcu", "", QString::fromUtf8("ünï.qdx")}));
  EXPECT_TRUE(buffer.isEmpty());
  QByteArray hostile("\xFF\xFF\xFF\x7F" "abcd", 8);
  EXPECT_TRUE(TakeArguments(hostile).isEmpty());
  EXPECT_TRUE(hostile.isEmpty());  // an impossible length drops the rest
}

TEST(SingleInstance, ASecondStartHandsOverItsArguments) {
  QTemporaryDir home;
  TSingleInstance first(home.path());
  EXPECT_FALSE(first.ForwardToRunning({QStringLiteral("x")}, 200));  // nobody runs yet
  ASSERT_TRUE(first.Listen());

  // Another process of the same program folder passes its arguments and ends.
  const TRun second = RunProgramIn(home.path(), {QStringLiteral("a.qcu"), QStringLiteral("--select")});
  EXPECT_EQ(second.status, 0) << second.err.toStdString();
  const QDeadlineTimer deadline(5000);
  while (first.Pending().size() < 2 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(first.Pending(), (QStringList{"a.qcu", "--select"}));  // recorded until windows exist

  QStringList received;
  first.SetReceiver([&](const QStringList& args) { received << args; });
  EXPECT_EQ(received, (QStringList{"a.qcu", "--select"}));
  EXPECT_TRUE(first.Pending().isEmpty());

  // A seeded start cannot reseed the running window: it is refused, and hands nothing over.
  const TRun seeded = RunProgramIn(home.path(), {QStringLiteral("--seed"), QStringLiteral("5"), QStringLiteral("b.qcu")});
  EXPECT_EQ(seeded.status, 2);
  EXPECT_TRUE(seeded.err.contains("open already; --seed applies to a window that starts")) << seeded.err.toStdString();
  QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
  EXPECT_EQ(received, (QStringList{"a.qcu", "--select"}));

  // Another program folder is another instance.
  QTemporaryDir other;
  TSingleInstance stranger(other.path());
  EXPECT_FALSE(stranger.ForwardToRunning({QStringLiteral("y")}, 200));
}

// The receiver may open a dialog (a damaged file's message, the install dialog): its event loop
// runs while the second start disconnects, so nothing of the socket may still be on the stack.
TEST(SingleInstance, AReceiverThatOpensADialogGetsEveryStartWhole) {
  QTemporaryDir home;
  TSingleInstance first(home.path());
  ASSERT_TRUE(first.Listen());
  std::vector<QStringList> received;
  bool insideDialog = false, overlapped = false;
  first.SetReceiver([&](const QStringList& args) {
    overlapped = overlapped || insideDialog;
    received.push_back(args);
    insideDialog = true;
    QDialog dialog;
    QTimer::singleShot(400, &dialog, &QDialog::reject);
    dialog.exec();
    insideDialog = false;
  });
  const TRun one = RunProgramIn(home.path(), {QStringLiteral("one.qcu"), QStringLiteral("two.qcu")});
  const TRun two = RunProgramIn(home.path(), {QStringLiteral("three.qcu")});
  EXPECT_EQ(one.status, 0) << one.err.toStdString();
  EXPECT_EQ(two.status, 0) << two.err.toStdString();
  const QDeadlineTimer deadline(8000);
  while ((received.size() < 2 || insideDialog) && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0], (QStringList{"one.qcu", "two.qcu"}));
  EXPECT_EQ(received[1], (QStringList{"three.qcu"}));
  EXPECT_FALSE(overlapped);  // the second start waited for the first one's dialog
}

namespace {

// Another user listening where the hand-over looks: a child process that gives up root for
// "nobody", listens at path and reports through a pipe how many bytes it received.
struct TStranger {
  pid_t pid = -1;
  int report = -1;

  explicit TStranger(const QByteArray& path) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(pipeEnds[0]);
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      const int server = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
      if (bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(server, 4) != 0) _exit(3);
      chmod(path.constData(), 0777);
      pollfd wait{server, POLLIN, 0};
      long received = 0;
      if (poll(&wait, 1, 4000) > 0) {
        const int client = accept(server, nullptr, nullptr);
        char buffer[256];
        pollfd more{client, POLLIN, 0};
        for (ssize_t got = 1; got > 0 && poll(&more, 1, 1500) > 0;) received += (got = read(client, buffer, sizeof buffer)) > 0 ? got : 0;
      }
      if (write(pipeEnds[1], &received, sizeof received) != sizeof received) _exit(4);
      _exit(0);
    }
    close(pipeEnds[1]);
    report = pipeEnds[0];
  }
  // The bytes it received; -1 when it failed.
  long Received() {
    long received = -1;
    if (report >= 0 && read(report, &received, sizeof received) != sizeof received) received = -1;
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    return received;
  }
};

} // namespace

// The socket lies in the user's private runtime folder, never in the shared temporary folder.
TEST(SingleInstance, TheSocketIsPrivate) {
  QTemporaryDir runtime, home;
  QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  EXPECT_EQ(PrivateRuntimeFolder(), QDir::cleanPath(runtime.path()));
  EXPECT_TRUE(TSingleInstance(home.path()).ServerName().startsWith(QDir::cleanPath(runtime.path()) + u'/'));
  // A runtime folder others may enter is not used; the own folder in the temporary one is
  // private.
  QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther);
  const QString fallback = PrivateRuntimeFolder();
  EXPECT_TRUE(fallback.startsWith(QDir::tempPath() + "/glossmith-")) << fallback.toStdString();
  EXPECT_TRUE(IsPrivateFolder(fallback));
  if (saved.isNull()) qunsetenv("XDG_RUNTIME_DIR");
  else qputenv("XDG_RUNTIME_DIR", saved);
}

// A listener of another user (who got to the name first) receives nothing: the start checks
// its peer and opens a window of its own instead.
TEST(SingleInstance, NothingIsHandedToAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to play another user";
  QTemporaryDir shared, home;
  QFile::setPermissions(shared.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
  TSingleInstance start(home.path(), shared.path());
  TStranger stranger(QFile::encodeName(start.ServerName()));
  const QDeadlineTimer deadline(3000);
  while (!QFileInfo::exists(start.ServerName()) && !deadline.hasExpired()) QThread::msleep(20);
  ASSERT_TRUE(QFileInfo::exists(start.ServerName()));
  EXPECT_FALSE(start.ForwardToRunning({QStringLiteral("/home/secret/plans.qdx"), QStringLiteral("--install")}, 1000));
  EXPECT_EQ(stranger.Received(), 0);
}
