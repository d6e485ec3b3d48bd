// SPDX-License-Identifier: GPL-3.0-or-later
// One running instance per program folder: a second start hands its arguments to the first
// over a local socket in the user's private runtime folder and ends; each side checks that the
// other runs as the same user. The first reads a start's arguments whole (until the second
// start disconnects) and hands them over from a queued call, never inside a socket handler: the
// receiver may open dialogs, whose event loops could delete the socket under a running handler.
// What arrives before a receiver (the main window) is set is kept for it.
#pragma once

#include "platform/RuntimeFolder.h"

#include <QLocalServer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace gs {

class TSingleInstance {
public:
  // The socket lies in folder, by default the user's private runtime folder (nobody else may
  // enter it); without one there is no hand-over and every start opens its own window.
  explicit TSingleInstance(const QString& programDir, const QString& folder = PrivateRuntimeFolder());
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

  const QString& ServerName() const { return m_name; }
  // True when a running instance took every argument (this one should then end). Arguments
  // that name existing files are sent as absolute paths. Nothing is sent to a listener that
  // runs as another user: this one then opens a window of its own.
  bool ForwardToRunning(const QStringList& args, int timeoutMs = 2000);
  // Becomes the running instance; false when the socket cannot be had.
  bool Listen();
  // From now on each start's arguments go to receiver; the recorded ones go first.
  void SetReceiver(std::function<void(const QStringList&)> receiver);
  QStringList Pending() const { return m_pending; }

private:
  void Accept();
  void Deliver(const QStringList& arguments);

  QString m_name;
  std::unique_ptr<QLocalServer> m_server;
  std::function<void(const QStringList&)> m_receiver;
  QStringList m_pending;                 // every argument that waits for a receiver
  std::vector<QStringList> m_waiting;    // starts that wait for the receiver, in order
  bool m_delivering = false;
};

// Messages are a 4-byte little-endian count of UTF-16 code units and then the code units.
QByteArray EncodeArgument(const QString& argument);
// Takes every complete message from the front of buffer.
QStringList TakeArguments(QByteArray& buffer);

} // namespace gs
