// Objects made once per process, on first use, and never destroyed: the
// descriptions of the readers and writers, and the library's other tables.
//
// A function-local static would do but for fork(). A child of fork() has
// only the forking thread, and a static that another thread was making at
// that moment stays "being made" in the child, whose first use then waits
// for it for ever. std::call_once (pthread_once underneath) knows forks: in
// the child, a making that a thread of the parent left unfinished starts
// afresh (the half-made object is leaked, never used).
//
//   const RecordDesc& desc = json::made_once([&] { return record<R>(...); });
//
// Each lambda type (each call site, and each instantiation of a template
// around it) has its own object. `make` runs at most once per process,
// outside any lock of the caller; it must not reach its own call site again.
// An exception from `make` leaves the object unmade for the next caller.
// After the first call, a call costs one acquire load.
//
// Never destroyed: a thread may use the object until the process ends, also
// while a C-level exit() destroys static objects.
#pragma once

#include <atomic>
#include <mutex>
#include <type_traits>

namespace pellrun::json {

template <class Make>
std::remove_reference_t<std::invoke_result_t<Make&>>& made_once(Make make) {
  using T = std::remove_reference_t<std::invoke_result_t<Make&>>;
  static constinit std::atomic<T*> made{nullptr};
  if (T* done = made.load(std::memory_order_acquire)) return *done;
  static constinit std::once_flag once;
  std::call_once(once, [&] { made.store(new T(make()), std::memory_order_release); });
  return *made.load(std::memory_order_acquire);
}

}  // namespace pellrun::json
