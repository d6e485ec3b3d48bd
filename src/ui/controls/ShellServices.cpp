// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/ShellServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace gs {

bool IsWebAddress(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == u"mailto") return !url.path().isEmpty();
  return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool OpenWebAddress(const QString& address) {
  // The check short-circuits, so a refused address never reaches the desktop, and the text opened
  // is the same trimmed text that was checked.
  return IsWebAddress(address) && QDesktopServices::openUrl(QUrl(address.trimmed()));
}

bool OpenLocalFile(const QString& fileName) {
  // isFile is false for a folder or a missing path, so only an existing regular file is handed to
  // the desktop.
  return QFileInfo(fileName).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

void OpenLocalFileOrTell(const QString& fileName, QObject* context, std::function<void()> failed) {
  if (!QFileInfo(fileName).isFile()) {
    // Here failed runs at once, before returning; on the process path it comes later, from the
    // event loop.
    failed();
    return;
  }
  const QUrl url = QUrl::fromLocalFile(fileName);
  // QDesktopServices starts xdg-open and reports success once it runs, whatever it finds; its
  // exit status tells whether any program took the file.
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    // With no xdg-open found, the result of QDesktopServices alone decides whether failed runs.
    if (!QDesktopServices::openUrl(url)) failed();
    return;
  }
  // Owned by no window: an opener that waits for the browser it started outlives the program
  // rather than being killed with it.
  auto* process = new QProcess;
  // The opener's own output goes straight to this program's standard output and error rather than
  // into an unread buffer.
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  // The guard turns null when context is destroyed, so tell drops the call instead of running
  // failed for a gone owner.
  const QPointer<QObject> guard(context);
  const auto tell = [guard, failed] {
    if (guard) failed();
  };
  QObject::connect(process, &QProcess::finished, process, [process, tell](int code, QProcess::ExitStatus status) {
    // A crash or a non-zero exit code means no program took the file; the process deletes itself
    // later in either case.
    if (status != QProcess::NormalExit || code != 0) tell();
    process->deleteLater();
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError error) {
    // Qt emits no finished signal when the program cannot start, so this case must tell and delete
    // the process itself; a crash is followed by finished, which handles it.
    if (error != QProcess::FailedToStart) return;
    tell();
    process->deleteLater();
  });
  process->start(opener, {url.toString()});
}

bool ShowInFileManager(const QString& fileName) {
  const QFileInfo info(fileName);
  // exists also accepts a folder, unlike the other functions here; what opens is always the parent
  // folder.
  if (!info.exists()) return false;
  const QUrl folder = QUrl::fromLocalFile(info.absolutePath());
  QDBusConnection bus = QDBusConnection::sessionBus();
  // With no session bus, the folder opens directly and its result is returned.
  if (!bus.isConnected()) return QDesktopServices::openUrl(folder);
  // The freedesktop file-manager interface selects the file; without one, the folder opens.
  QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                     QStringLiteral("/org/freedesktop/FileManager1"),
                                                     QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // ShowItems takes a list of file URLs and a startup id, left empty here.
  call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
  // The call waits at most 5000 ms but this function does not wait: it returns true before the
  // answer arrives. The watcher has no parent and is deleted in its handler.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [folder](QDBusPendingCallWatcher* done) {
    // An error reply or a timeout falls back to opening the folder; that result is not reported.
    if (done->isError()) QDesktopServices::openUrl(folder);
    done->deleteLater();
  });
  return true;
}

bool MoveToTrash(const QString& fileName) {
  // A folder is refused by isFile before anything is moved.
  return QFileInfo(fileName).isFile() && QFile::moveToTrash(fileName);
}

} // namespace gs
