// SPDX-License-Identifier: GPL-3.0-or-later
// When the generator panel shows its progress display instead of the result rows: only for a
// run with a known total, once the line in work has run for half a second, or once the run has
// lasted half a second and is expected to take at least half a second more.
#pragma once

#include "engine/Session.h"

namespace gs {

constexpr quint32 kProgressDelayMs = 500;

bool ProgressDisplayDue(const TSessionStats& stats, TDateTime now);
// The progress in whole percent, rounded, for the display and the status bar.
int ProgressPercent(const TSessionStats& stats);
// The status over the progress bar: the lines done of the lines asked for.
QString ProgressStatus(const TSessionStats& stats);

} // namespace gs
