// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/GenProgress.h"

#include <gtest/gtest.h>

using namespace gs;

namespace {

constexpr TDateTime kMs = 1.0 / 86400000.0;
constexpr TDateTime kStart = 46000.5;

// A run that started at kStart and has finished `processed` of `amount` lines, the last one
// ending `lastEnd` ms in, the one in work started `lineStart` ms in (0: none).
TSessionStats RunOf(quint32 amount, quint32 processed, double lastEndMs, double lineStartMs) {
  TSessionStats s;
  s.Amount = amount;
  s.Processed = processed;
  s.RunStart = kStart;
  s.LastEnd = kStart + lastEndMs * kMs;
  s.LineStart = lineStartMs > 0 ? kStart + lineStartMs * kMs : 0;
  return s;
}

TEST(GenProgress, TheDisplayComesAfterHalfASecondOfWorkLeft) {
  struct TCase {
    const char* what;
    TSessionStats stats;
    double nowMs;
    bool due;
  };
  const TCase cases[] = {
      {"no known total", RunOf(0, 0, 0, 1), 5000, false},
      // Times a little off the limits: date-time values are doubles of some 46,000 days.
      {"a line in work for 498 ms", RunOf(100, 0, 0, 1), 499, false},
      {"a line in work for 501 ms", RunOf(100, 0, 0, 1), 502, true},
      // 10 of 100 lines in 100 ms: 900 ms to go.
      {"the run has lasted 498 ms", RunOf(100, 10, 100, 490), 498, false},
      {"the run has lasted 502 ms, 900 ms to go", RunOf(100, 10, 100, 499), 502, true},
      // 99 of 100 lines in 990 ms: 10 ms to go.
      {"a second gone, 10 ms to go", RunOf(100, 99, 990, 995), 1000, false},
      // 50 of 100 in 520 ms: 520 ms to go.
      {"520 ms to go", RunOf(100, 50, 520, 519.5), 521, true},
      // 52 of 100 in 520 ms: 480 ms to go.
      {"480 ms to go", RunOf(100, 52, 520, 519.5), 521, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(ProgressDisplayDue(c.stats, kStart + c.nowMs * kMs), c.due) << c.what;
}

TEST(GenProgress, PercentRoundsAndStopsAtAHundred) {
  EXPECT_EQ(ProgressPercent(RunOf(3, 1, 0, 0)), 33);
  EXPECT_EQ(ProgressPercent(RunOf(200, 1, 0, 0)), 1);  // 0.5 rounds away from zero
  EXPECT_EQ(ProgressPercent(RunOf(0, 0, 0, 0)), 0);
  EXPECT_EQ(ProgressPercent(RunOf(10, 12, 0, 0)), 100);
}

} // namespace
