// SPDX-License-Identifier: GPL-3.0-or-later
// TProgramLock: serialises the read-modify-write of the program-wide stores between processes
// that share one program folder (a generation job beside an install, two installs). Held for
// the lifetime of the object; the lock of a process that died is taken over.
#pragma once

#include <QLockFile>
#include <QString>

namespace gs {

class TProgramLock {
public:
  explicit TProgramLock(const QString& programDir);  // with its trailing separator
  // False when another process kept the lock for too long; the caller goes on regardless
  // rather than lose the user's change.
  bool Locked() const { return m_locked; }

private:
  QLockFile m_lock;
  bool m_locked;
};

} // namespace gs
