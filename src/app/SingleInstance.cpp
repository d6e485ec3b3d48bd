// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtEndian>

namespace gs {
namespace {

// A message longer than any path or switch is a stranger's: the connection is dropped.
constexpr quint32 kMaxArgumentUnits = 1u << 20;

} // namespace

QByteArray EncodeArgument(const QString& argument) {
  QByteArray bytes(4 + argument.size() * 2, Qt::Uninitialized);
  qToLittleEndian<quint32>(quint32(argument.size()), bytes.data());
  qToLittleEndian<quint16>(argument.utf16(), argument.size(), bytes.data() + 4);
  return bytes;
}

QStringList TakeArguments(QByteArray& buffer) {
  QStringList arguments;
  qsizetype at = 0;
  while (buffer.size() - at >= 4) {
    const quint32 units = qFromLittleEndian<quint32>(buffer.constData() + at);
    if (units > kMaxArgumentUnits) {
      buffer.clear();
      return arguments;
    }
    if (buffer.size() - at - 4 < qsizetype(units) * 2) break;
    QString text(qsizetype(units), Qt::Uninitialized);
    qFromLittleEndian<quint16>(buffer.constData() + at + 4, units, text.data());
    arguments << text;
    at += 4 + qsizetype(units) * 2;
  }
  buffer.remove(0, at);
  return arguments;
}

TSingleInstance::TSingleInstance(const QString& programDir, const QString& folder) {
  // One folder, however it is spelled, gives one name.
  const QByteArray program = QDir::cleanPath(QDir(programDir).absolutePath()).toUtf8();
  const QByteArray hash = QCryptographicHash::hash(program, QCryptographicHash::Sha1).toHex().left(16);
  if (!folder.isEmpty()) m_name = QDir(folder).filePath(QStringLiteral("glossmith-") + QString::fromLatin1(hash));
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::ForwardToRunning(const QStringList& args, int timeoutMs) {
  if (m_name.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(m_name);
  if (!socket.waitForConnected(timeoutMs)) return false;
  // File names and install jobs go to this user's own program only.
  if (!PeerIsThisUser(socket.socketDescriptor())) return false;
  for (const QString& arg : args) {
    const QFileInfo file(arg);
    socket.write(EncodeArgument(file.exists() ? file.absoluteFilePath() : arg));
  }
  socket.flush();
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
  socket.disconnectFromServer();
  return true;
}

bool TSingleInstance::Listen() {
  if (m_name.isEmpty()) return false;
  m_server = std::make_unique<QLocalServer>();
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(m_name)) {
    // A socket left by an instance that crashed: nobody answered ForwardToRunning.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name)) return false;
  }
  QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { Accept(); });
  return true;
}

void TSingleInstance::Accept() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    if (!PeerIsThisUser(socket->socketDescriptor())) {
      // Another user's files are not opened here.
      socket->abort();
      socket->deleteLater();
      continue;
    }
    struct TIncoming {
      QByteArray bytes;
      QStringList arguments;
      bool done = false;
    };
    auto incoming = std::make_shared<TIncoming>();
    // The handlers only read; the arguments go on from the event loop once the start is done.
    const auto read = [socket, incoming] {
      incoming->bytes.append(socket->readAll());
      incoming->arguments << TakeArguments(incoming->bytes);
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, read);
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket, read, incoming] {
      read();
      if (std::exchange(incoming->done, true)) return;
      socket->deleteLater();
      const QStringList arguments = incoming->arguments;
      QMetaObject::invokeMethod(m_server.get(), [this, arguments] { Deliver(arguments); }, Qt::QueuedConnection);
    });
    read();
  }
}

void TSingleInstance::Deliver(const QStringList& arguments) {
  if (arguments.isEmpty()) return;
  // A receiver still busy with an earlier start (a dialog of its own is open) gets the next
  // one when it is done, not from inside its dialog's event loop.
  if (!m_receiver || m_delivering) {
    m_waiting.push_back(arguments);
    if (!m_receiver) m_pending << arguments;
    return;
  }
  m_delivering = true;
  m_receiver(arguments);
  m_delivering = false;
  if (!m_waiting.empty()) {
    const QStringList next = m_waiting.front();
    m_waiting.erase(m_waiting.begin());
    QMetaObject::invokeMethod(m_server.get(), [this, next] { Deliver(next); }, Qt::QueuedConnection);
  }
}

void TSingleInstance::SetReceiver(std::function<void(const QStringList&)> receiver) {
  m_receiver = std::move(receiver);
  m_pending.clear();
  if (!m_receiver) return;
  // What came before the receiver, one start after another.
  std::vector<QStringList> waiting = std::exchange(m_waiting, {});
  QStringList all;
  for (const QStringList& arguments : waiting) all << arguments;
  if (!all.isEmpty()) Deliver(all);
}

} // namespace gs
