// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ProgramLock.h"

namespace gs {
namespace {

constexpr int kWaitMs = 15000;

} // namespace

TProgramLock::TProgramLock(const QString& programDir) : TProgramLock(programDir + QStringLiteral(".glossmith.lock"), kWaitMs) {}

TProgramLock::TProgramLock(const QString& fileName, int waitMs) : m_lock(fileName) {
  if (waitMs < 0) {
    // Held for a whole run: not stale while its holder lives, however long that is.
    m_lock.setStaleLockTime(0);
    m_locked = m_lock.lock();
  } else {
    m_locked = m_lock.tryLock(waitMs);
  }
}

std::unique_ptr<TProgramLock> TProgramLock::SessionLock(const QString& programDir) {
  return std::unique_ptr<TProgramLock>(new TProgramLock(programDir + QStringLiteral(".glossmith-session.lock"), -1));
}

} // namespace gs
