// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Clock.h"

#include <cmath>
#include <ctime>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define GLOSSMITH_HAS_COUNTER 1
#endif

namespace gs {

qint64 MonotonicMs() {
  timespec ts{};
#ifdef CLOCK_MONOTONIC_COARSE
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
#else
  clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
  return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

qint64 MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

namespace {

// The rate is measured over at least this long before the counter is trusted.
constexpr qint64 kMeasureNs = 2000000;
// A rate that moves by more than this from one anchor to the next is not a steady counter's.
constexpr double kDrift = 0.01;

quint64 Ticks() {
#ifdef GLOSSMITH_HAS_COUNTER
  return __rdtsc();
#else
  return 0;
#endif
}

} // namespace

void TSpanClock::Start() {
  m_startNs = MonotonicNs();
  m_startTicks = Ticks();
  m_anchorNs = 0;
  m_anchorTicks = m_startTicks;
  m_nsPerTick = 0;
  m_counterFailed = false;
  m_last = 0;
}

qint64 TSpanClock::Ns() {
  qint64 ns = 0;
  if (m_nsPerTick > 0) {
    ns = m_anchorNs + qint64(double(Ticks() - m_anchorTicks) * m_nsPerTick);
  } else {
    ns = MonotonicNs() - m_startNs;
#ifdef GLOSSMITH_HAS_COUNTER
    if (!m_counterFailed && ns >= kMeasureNs) Anchor();  // the rate can be measured now
#endif
  }
  if (ns > m_last) m_last = ns;
  return m_last;
}

void TSpanClock::Anchor() {
  const qint64 now = MonotonicNs() - m_startNs;
  const quint64 ticks = Ticks();
#ifdef GLOSSMITH_HAS_COUNTER
  if (!m_counterFailed && now >= kMeasureNs && ticks > m_startTicks) {
    const double rate = double(now) / double(ticks - m_startTicks);
    m_counterFailed = m_nsPerTick > 0 && std::fabs(rate / m_nsPerTick - 1) > kDrift;
    m_nsPerTick = m_counterFailed ? 0 : rate;
  }
#endif
  m_anchorNs = now;
  m_anchorTicks = ticks;
}

} // namespace gs
