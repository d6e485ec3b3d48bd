// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StackRoom.h"

#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using namespace gs;

namespace {

// Goes deeper, a kilobyte a level, until the stack runs out; returns the depth reached.
[[gnu::noinline]] int Descend(int depth) {
  [[maybe_unused]] volatile char frame[1024];
  frame[0] = char(depth);
  if (StackRunningOut()) return depth;
  const int reached = Descend(depth + 1);
  // A write after the call keeps the frame alive across it: an optimiser may not turn the
  // recursion into a loop (which would never reach the end of the stack).
  frame[1] = char(reached);
  return reached;
}

} // namespace

// What a thread's stack has left is told from its real size; a recursion that asks before it
// goes deeper uses it up to the reserve and never overflows.
TEST(StackRoom, AThreadKnowsTheStackItHasLeft) {
  for (const std::size_t size : {std::size_t(2) << 20, std::size_t(16) << 20}) {
    std::size_t left = 0;
    int depth = 0;
    std::unique_ptr<QThread> thread(QThread::create([&] {
      left = StackLeft();
      depth = Descend(0);
    }));
    thread->setStackSize(uint(size));
    thread->start();
    thread->wait();
    EXPECT_LT(left, size);
    EXPECT_GT(left, size - size / 4) << "a new thread has used little of its stack";
    EXPECT_GT(depth, int((size - kStackReserve) / 4096)) << "most of the stack was used";
    EXPECT_LE(depth, int(size / 1024));
  }
  EXPECT_GT(StackLeft(), kStackReserve) << "the main thread";
}
