// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's last word on running out of memory. Where a command catches the failure
// it says more (what it was doing, what was kept); but Qt's containers cannot carry an
// allocation failure out of every call (some of their operations are noexcept), and there the
// program would abort. Installed, such an end prints this message and exits with the status of
// a file fault instead.
#pragma once

namespace gs {

void ExitOnUncaughtOutOfMemory();

} // namespace gs
