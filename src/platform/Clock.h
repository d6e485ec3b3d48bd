// SPDX-License-Identifier: GPL-3.0-or-later
// A monotonic clock for the engine's time-outs. It is read at every block the generator runs,
// so it is the kernel's coarse clock: a few nanoseconds a read, resolution of a few
// milliseconds, which time-outs in milliseconds can well afford.
#pragma once

#include <QtGlobal>

namespace gs {

qint64 MonotonicMs();
// The monotonic clock in nanoseconds (a few tens of nanoseconds a read).
qint64 MonotonicNs();

// Times many short spans cheaply, on one thread: the processor's time-stamp counter (a few
// nanoseconds a read) converted to the monotonic clock's nanoseconds by its rate, measured
// against that clock since Start and taken again at every Anchor. Until the rate is known, or
// when it drifts (a counter that does not run steadily), and where there is no counter, the
// monotonic clock is read itself. Readings never go back.
class TSpanClock {
public:
  void Start();
  // Nanoseconds since Start.
  qint64 Ns();
  // Call every few milliseconds: it bounds what an error of the rate can add up to.
  void Anchor();
  bool UsesCounter() const { return m_nsPerTick > 0; }

private:
  qint64 m_startNs = 0;
  quint64 m_startTicks = 0;
  qint64 m_anchorNs = 0;  // since Start
  quint64 m_anchorTicks = 0;
  double m_nsPerTick = 0;  // 0: not measured yet, or not to be trusted
  bool m_counterFailed = false;
  qint64 m_last = 0;
};

} // namespace gs
