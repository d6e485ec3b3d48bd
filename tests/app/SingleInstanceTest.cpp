// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"
#include "ProgramRun.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QDeadlineTimer>
#include <QTemporaryDir>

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
