// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ProgramLock.h"

namespace gs {
namespace {

constexpr int kWaitMs = 15000;

} // namespace

TProgramLock::TProgramLock(const QString& programDir) : m_lock(programDir + QStringLiteral(".glossmith.lock")) {
  m_locked = m_lock.tryLock(kWaitMs);
}

} // namespace gs
