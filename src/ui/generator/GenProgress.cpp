// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/GenProgress.h"

#include "formats/LangFrm.h"

#include <cmath>

namespace gs {

// A run without a known total (Amount 0) never gets the display, and a line in work for 500 ms
// gets it whatever the estimate says.
bool ProgressDisplayDue(const TSessionStats& stats, TDateTime now) {
  if (stats.Amount == 0) return false;
  if (stats.LineStart > 0 && DaysToMs(now - stats.LineStart) >= kProgressDelayMs) return true;
  // Paused time is left out: begun 700 ms ago with 300 ms of downtime, the run has lasted 400 ms,
  // so the display is not due yet.
  const TDateTime lasted = now - stats.RunStart - stats.Downtime;
  if (stats.RunStart <= 0 || lasted <= 0 || DaysToMs(lasted) < kProgressDelayMs) return false;
  const TDateTime remaining = stats.Estimate() - stats.Elapsed();
  return remaining > 0 && DaysToMs(remaining) >= kProgressDelayMs;
}

int ProgressPercent(const TSessionStats& stats) {
  // Progress beyond 1 is held at 100 percent.
  return int(std::lround(std::min(stats.Progress(), 1.0) * 100));
}

QString ProgressStatus(const TSessionStats& stats) {
  constexpr std::uint16_t kAmount = 403;
  return QStringLiteral("%1: %2 / %3").arg(LangString(TLangSection::Strings, kAmount)).arg(stats.Processed).arg(stats.Amount);
}

} // namespace gs
