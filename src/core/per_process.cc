#include "core/per_process.h"

#include <pthread.h>

#include <atomic>

namespace pellrun::core {

namespace {

std::atomic<std::uint64_t> g_generation{0};

// Runs in the child, on its one thread, before fork() returns there.
void count_fork_in_child() { g_generation.fetch_add(1, std::memory_order_relaxed); }

// Installed when the library is loaded: one installed on first use could be
// half installed (its guard taken) when another thread forks, and the child
// would wait on that guard for ever. Installing fails only without memory
// for the handler; the count then stays 0 in every child, and each process
// uses its parent's objects, as it would without this file.
const bool g_counting = pthread_atfork(nullptr, nullptr, count_fork_in_child) == 0;

}  // namespace

std::uint64_t fork_generation() noexcept { return g_generation.load(std::memory_order_relaxed); }

}  // namespace pellrun::core
