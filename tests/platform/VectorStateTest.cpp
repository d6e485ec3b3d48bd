// SPDX-License-Identifier: GPL-3.0-or-later
#include "VectorStateSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <optional>

using namespace gs;

namespace {

// Records whether the state was dirty when it received an event.
class TStateProbe : public QObject {
public:
  // Stays empty until a User event reaches the probe, so an event that was never delivered shows
  // as nullopt rather than as a clean or dirty reading.
  std::optional<bool> dirtyAtEvent;

protected:
  bool event(QEvent* e) override {
    // Only User events are recorded; all other events go to QObject's own handling, so the probe
    // still works as an ordinary object.
    if (e->type() != QEvent::User) return QObject::event(e);
    // The reading is taken inside the handler, after any application-wide event filter has already
    // run for this event.
    dirtyAtEvent = UpperVectorStateDirty();
    return true;
  }
};

} // namespace

TEST(VectorState, ClearingLeavesTheUpperHalvesClean) {
  if (!VectorStateObservable()) GTEST_SKIP() << "the processor does not tell its vector state";
  DirtyUpperVectorState();
  EXPECT_EQ(UpperVectorStateDirty(), true);
  ClearUpperVectorState();
  EXPECT_EQ(UpperVectorStateDirty(), false);
}

TEST(VectorState, ACleanThreadStartsClean) {
  if (!ThreadsInheritVectorState()) GTEST_SKIP() << "threads start clean here anyway";
  std::optional<bool> dirty;
  DirtyUpperVectorState();
  std::thread thread = CleanThread([&dirty] { dirty = UpperVectorStateDirty(); });
  thread.join();
  // The main thread was dirtied before the thread started, so it is cleared after the join to keep
  // later tests on this thread from starting dirty.
  ClearUpperVectorState();
  EXPECT_EQ(dirty, false);
}

TEST(VectorState, TheApplicationFilterClearsBeforeEachEvent) {
  if (!VectorStateObservable()) GTEST_SKIP() << "the processor does not tell its vector state";
  TVectorStateFilter filter;
  qApp->installEventFilter(&filter);
  TStateProbe probe;
  // The first pass keeps the filter and expects a clean state at the event. The second pass
  // removes it and expects the dirt to survive, which shows the filter did the clearing.
  for (const bool installed : {true, false}) {
    if (!installed) qApp->removeEventFilter(&filter);
    DirtyUpperVectorState();
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&probe, &event);
    EXPECT_EQ(probe.dirtyAtEvent, !installed) << (installed ? "with the filter" : "without it");
  }
}
