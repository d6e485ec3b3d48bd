// Process-wide settings of the memory allocator.
#pragma once

namespace gs {

// For the headless generation command, before its job's thread starts. A generation job keeps
// every result it makes: grown from a heap of its own thread, that heap would be extended one
// page at a time with a system call each. One heap for all threads, grown in large steps,
// avoids that. Not for the window: it would put the window's thread and the job's behind one
// allocator lock.
void TuneAllocator();

} // namespace gs
