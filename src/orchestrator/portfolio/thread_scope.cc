#include "orchestrator/portfolio/thread_scope.h"

#include <utility>

namespace pellrun::orchestrator {

bool ThreadScope::spawn(std::string label, std::move_only_function<void()> body) {
  // Thread creation reports failure by an exception (std::system_error, or
  // std::bad_alloc for the bookkeeping); it is turned into a refusal here.
  try {
    // The worker's body must be copyable, so the move-only body is shared;
    // the started thread holds the only share and takes it over when it
    // runs, so what the body owns goes when the body ends (also by an
    // exception).
    auto shared = std::make_shared<std::move_only_function<void()>>(std::move(body));
    workers_.reserve(workers_.size() + 1);
    auto thread = std::make_unique<core::ScopedWorker>([shared = std::move(shared)](std::stop_token) mutable {
      auto owned = std::move(shared);
      (*owned)();
    });
    workers_.push_back(Worker{std::move(label), std::move(thread)});
    return true;
  } catch (...) {
    return false;
  }
}

void ThreadScope::join() noexcept {
  for (Worker& worker : workers_) worker.thread->stop();
}

std::vector<std::string> ThreadScope::unwound() const {
  std::vector<std::string> labels;
  for (const Worker& worker : workers_) {
    if (worker.thread->failed()) labels.push_back(worker.label);
  }
  return labels;
}

}  // namespace pellrun::orchestrator
