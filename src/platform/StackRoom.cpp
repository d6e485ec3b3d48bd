// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StackRoom.h"

#include <QThread>
#include <pthread.h>

namespace gs {
namespace {

// The lowest address of this thread's stack; 0 until looked up, 1 when it cannot be told.
thread_local std::uintptr_t t_stackLow = 0;

std::uintptr_t LookUpStackLow() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 1;
  void* address = nullptr;
  std::size_t size = 0;
  const bool known = pthread_attr_getstack(&attr, &address, &size) == 0 && address;
  pthread_attr_destroy(&attr);
  return known ? std::uintptr_t(address) : 1;
}

} // namespace

std::size_t StackLeft() {
  if (t_stackLow == 0) t_stackLow = LookUpStackLow();
  const auto here = std::uintptr_t(__builtin_frame_address(0));
  if (t_stackLow == 1) return SIZE_MAX;
  return here > t_stackLow ? here - t_stackLow : 0;
}

bool StackRunningOut() {
  return StackLeft() < kStackReserve;
}

bool StartWithStack(QThread& thread, unsigned stackSize) {
  for (const unsigned size : {stackSize, 0u}) {
    thread.setStackSize(size);
    thread.start();
    // A thread that could not be made is neither running nor finished.
    if (thread.isRunning() || thread.isFinished()) return true;
  }
  return false;
}

} // namespace gs
