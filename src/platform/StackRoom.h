// SPDX-License-Identifier: GPL-3.0-or-later
// How much stack the calling thread has left. Deep recursions (the generator's walk) ask before
// they go deeper, so a thread with a small stack ends them with an ordinary failure instead of
// running out of stack.
#pragma once

#include <cstddef>
#include <cstdint>

class QThread;

namespace gs {

// The bytes left on the calling thread's stack below the caller's frame (the thread's stack is
// looked up once per thread). A thread whose stack cannot be told reports plenty.
std::size_t StackLeft();

// Whether fewer than kStackReserve bytes are left: deeper recursion must stop.
constexpr std::size_t kStackReserve = 512 * 1024;
bool StackRunningOut();

// Starts the thread with a stack of stackSize bytes or, when so large a stack cannot be had
// (an address-space limit), with the system's default one: a deep walk on it then fails its
// line through StackRunningOut, never the process. False when no thread could be started.
bool StartWithStack(QThread& thread, unsigned stackSize);

} // namespace gs
