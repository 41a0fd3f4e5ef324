// ThreadScope: the scoped threads of one admission cycle or one lineage
// wave. Every thread started in a scope is joined before the scope ends
// (join(), or the destructor), so no thread outlives the objects its body
// borrows: declare the scope after those objects.
//
// A body that ends by an exception does not end the process: the thread
// records it (its ScopedWorker's failed flag) and the owner asks unwound()
// after join() which labelled threads ended that way, so a thread that did
// not report is never taken for one that did.
//
// Thread safety: one owning thread starts, joins and inspects the scope.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/scoped_worker.h"

namespace pellrun::orchestrator {

class ThreadScope {
 public:
  ThreadScope() = default;
  ThreadScope(const ThreadScope&) = delete;
  ThreadScope& operator=(const ThreadScope&) = delete;
  // Joins every thread still running.
  ~ThreadScope() { join(); }

  // Starts `body` on a new thread (default name and stack size) labelled
  // `label`. The body may own move-only state (a channel sender, a
  // concurrency slot); it is destroyed on its thread when the body has
  // ended, however it ended. False when no thread could be started: then
  // nothing runs and `body` (with whatever it owns) is destroyed on this
  // thread before spawn returns.
  bool spawn(std::string label, std::move_only_function<void()> body);

  // Waits until every started thread has ended. Idempotent.
  void join() noexcept;

  // The labels of the threads whose body ended by an exception, in start
  // order. Meaningful after join().
  std::vector<std::string> unwound() const;

 private:
  struct Worker {
    std::string label;
    std::unique_ptr<core::ScopedWorker> thread;
  };
  std::vector<Worker> workers_;
};

}  // namespace pellrun::orchestrator
