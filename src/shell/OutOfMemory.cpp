// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/OutOfMemory.h"

#include "shell/CommandLine.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <unistd.h>

namespace gs {
namespace {

// The handler that was installed before ours; Terminate calls it for anything but an allocation
// failure.
std::terminate_handler g_previous = nullptr;

[[noreturn]] void Terminate() {
  // The pending exception is rethrown only to learn its type; any other exception type falls
  // through to the previous handler, then to abort.
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
      // Nothing here may allocate: the memory is what ran out.
      static const char kText[] = "glossmith: not enough memory to go on\n";
      [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kText, sizeof kText - 1);
      // _exit skips destructors and atexit handlers, any of which might allocate again.
      _exit(exitFileError);
    } catch (...) {
    }
  }
  if (g_previous) g_previous();
  std::abort();
}

} // namespace

void ExitOnUncaughtOutOfMemory() {
  const std::terminate_handler previous = std::set_terminate(Terminate);
  // Installing twice would store Terminate as its own predecessor and make it call itself, so that
  // case keeps the earlier value.
  if (previous != Terminate) g_previous = previous;
}

} // namespace gs
