// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Clock.h"

#include <QThread>
#include <gtest/gtest.h>

using namespace gs;

// The span clock follows the monotonic clock, before its counter's rate is known and after,
// across anchors, and never goes back.
TEST(SpanClock, FollowsTheMonotonicClockAndNeverGoesBack) {
  TSpanClock clock;
  const qint64 start = MonotonicNs();
  clock.Start();
  qint64 last = 0;
  const auto check = [&] {
    const qint64 before = MonotonicNs() - start;
    const qint64 ns = clock.Ns();
    const qint64 after = MonotonicNs() - start;
    EXPECT_GE(ns, last);
    // Within the two readings around it, give or take what a rate measured over milliseconds
    // can be off by.
    EXPECT_GE(ns, before - 200000) << before;
    EXPECT_LE(ns, after + 200000) << after;
    last = ns;
  };
  for (int i = 0; i < 1000; ++i) check();
  for (int round = 0; round < 5; ++round) {
    QThread::msleep(3);
    check();
    clock.Anchor();
    for (int i = 0; i < 1000; ++i) check();
  }
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_TRUE(clock.UsesCounter()) << "the processor's counter, once its rate was measured";
#endif
}
