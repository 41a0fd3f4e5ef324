#include "python/thread_presence.h"

#include <unistd.h>

namespace pellrun::python {

constinit thread_local ThreadPresence t_presence = {};

// The process's main thread has the process's id as its thread id (so has
// the thread that forked, in the child).
bool on_finalizing_thread() noexcept { return ::gettid() == ::getpid(); }

}  // namespace pellrun::python
