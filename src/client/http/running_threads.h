// Whether the process still has a thread that runs, besides some given ones.
//
// A process lives as long as one of its threads does, whatever that thread
// is doing. A thread of the library that serves the program's threads (the
// HTTP engine's I/O thread) asks this to end once none of them is left, so
// that it never keeps the process alive on its own: in a child forked on a
// thread other than the main one, the program's last thread ends by
// returning, and the process ends with it only if no other thread runs.
//
// A thread that has ended does not run, the process's first thread included:
// Linux keeps that one listed, as a zombie, until the process's last thread
// ends.
#pragma once

#include <sys/types.h>

#include <span>

namespace pellrun::client {

// True when a thread of this process other than those in `besides` (kernel
// thread ids, gettid()) has not ended. Reads /proc/self/task; where that
// cannot be read, true, so that a caller that ends its work on false never
// does so by mistake. Any thread; allocates (the directory's handle).
bool other_threads_running(std::span<const pid_t> besides);

}  // namespace pellrun::client
