// SPDX-License-Identifier: GPL-3.0-or-later
// TProgramLock: serialises the read-modify-write of the program-wide stores between processes
// that share one program folder (a generation job beside an install, two installs). Held for
// the lifetime of the object; the lock of a process that died is taken over.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace gs {

class TProgramLock {
public:
  explicit TProgramLock(const QString& programDir);  // with its trailing separator
  // The lock of the session alone, waited for as long as its holder lives: a run that appends
  // holds it from reading the session to writing it.
  static std::unique_ptr<TProgramLock> SessionLock(const QString& programDir);
  // False when another process kept the lock for too long; the caller goes on regardless
  // rather than lose the user's change.
  bool Locked() const { return m_locked; }

private:
  TProgramLock(const QString& fileName, int waitMs);

  QLockFile m_lock;
  bool m_locked;
};

} // namespace gs
