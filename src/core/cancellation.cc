#include "core/cancellation.h"

#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace pellrun::core {

// Relaxed ordering is enough for the flags: no other data is published
// through a flag, so a cancel only has to become visible to other threads
// at their next check. Callbacks are handed over under each flag's mutex:
// cancel() sets the flag, then takes the list under the mutex; a
// registration checks the flag and appends under the same mutex. Whichever
// comes second sees the other, so no callback is lost to the race.
//
// A registration on a token of depth d is linked into d + 1 lists (its own
// flag's and each ancestor's), since any of them may fire it; the node's
// phase makes sure it runs at most once.

struct CancellationToken::Node {
  enum Phase : int { kPending, kRunning, kDone, kRemoved };

  explicit Node(std::function<void()> fn) : callback(std::move(fn)) {}

  // Runs the callback unless it already ran, is running or was removed.
  void fire() noexcept {
    int expected = kPending;
    if (!phase.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel)) return;
    runner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    try {
      callback();
    } catch (...) {
      // A callback must not throw; dropping the exception keeps the other
      // callbacks of this cancel running.
    }
    phase.store(kDone, std::memory_order_release);
    phase.notify_all();
  }

  std::function<void()> callback;
  std::atomic<int> phase{kPending};
  std::atomic<std::thread::id> runner{};  // the thread running the callback

  struct Link {
    std::weak_ptr<State> state;
    std::list<std::shared_ptr<Node>>::iterator at;
  };
  // Written by the registering thread before the registration is handed
  // out; read only by its owner when deregistering.
  std::vector<Link> links;
};

struct CancellationToken::State {
  std::atomic<bool> flag{false};
  std::mutex mutex;
  bool fired = false;                          // guarded by mutex: the list was taken by cancel()
  std::list<std::shared_ptr<Node>> callbacks;  // guarded by mutex
};

CancellationToken::CancellationToken() : state_(std::make_shared<State>()) {}

CancellationToken CancellationToken::child() const {
  auto ancestors = std::make_shared<Ancestors>();
  ancestors->reserve(depth() + 1);
  if (ancestors_) ancestors->insert(ancestors->end(), ancestors_->begin(), ancestors_->end());
  ancestors->push_back(state_);
  return CancellationToken(std::make_shared<State>(), std::move(ancestors));
}

void CancellationToken::cancel() const noexcept {
  if (state_->flag.exchange(true, std::memory_order_relaxed)) return;  // callbacks taken by the first cancel
  std::list<std::shared_ptr<Node>> taken;
  {
    std::lock_guard lock(state_->mutex);
    state_->fired = true;
    taken.swap(state_->callbacks);
  }
  for (const auto& node : taken) node->fire();
}

bool CancellationToken::is_cancelled() const noexcept {
  if (state_->flag.load(std::memory_order_relaxed)) return true;
  if (!ancestors_) return false;
  for (const auto& state : *ancestors_) {
    if (state->flag.load(std::memory_order_relaxed)) return true;
  }
  return false;
}

CancellationCallback CancellationToken::on_cancel(std::function<void()> callback) const {
  auto node = std::make_shared<Node>(std::move(callback));
  node->links.reserve(depth() + 1);
  CancellationCallback registration(node);  // deregisters what was linked should a later step throw

  // Root first: a cancelled ancestor ends the walk, as it fires the node.
  bool cancelled = false;
  auto link = [&](const std::shared_ptr<State>& state) {
    std::lock_guard lock(state->mutex);
    if (state->flag.load(std::memory_order_relaxed)) {
      cancelled = true;
      return;
    }
    state->callbacks.push_back(node);
    node->links.push_back(Node::Link{state, std::prev(state->callbacks.end())});
  };
  if (ancestors_) {
    for (const auto& state : *ancestors_) {
      link(state);
      if (cancelled) break;
    }
  }
  if (!cancelled) link(state_);
  if (cancelled) node->fire();
  return registration;
}

bool CancellationToken::wait_until(Clock::time_point deadline) const {
  if (is_cancelled()) return true;
  std::mutex mutex;
  std::condition_variable woken;
  bool cancelled = false;  // guarded by mutex
  {
    // Declared after what it uses: it is dropped (and waits for a running
    // callback) before they go.
    CancellationCallback wake = on_cancel([&] {
      {
        std::lock_guard lock(mutex);
        cancelled = true;
      }
      woken.notify_all();
    });
    std::unique_lock lock(mutex);
    if (deadline == Clock::time_point::max()) {
      woken.wait(lock, [&] { return cancelled; });
    } else {
      woken.wait_until(lock, deadline, [&] { return cancelled; });
    }
  }
  return is_cancelled();
}

void CancellationCallback::reset() noexcept {
  if (!node_) return;
  std::shared_ptr<CancellationToken::Node> node = std::move(node_);
  for (const auto& link : node->links) {
    auto state = link.state.lock();
    if (!state) continue;
    std::lock_guard lock(state->mutex);
    if (!state->fired) state->callbacks.erase(link.at);  // else the list belongs to the cancel that took it
  }
  int expected = CancellationToken::Node::kPending;
  if (node->phase.compare_exchange_strong(expected, CancellationToken::Node::kRemoved, std::memory_order_acq_rel)) {
    return;  // never started, and now never will
  }
  // Running or done. A callback that drops its own registration must not
  // wait for itself.
  if (expected == CancellationToken::Node::kRunning &&
      node->runner.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    return;
  }
  while (expected == CancellationToken::Node::kRunning) {
    node->phase.wait(expected, std::memory_order_acquire);
    expected = node->phase.load(std::memory_order_acquire);
  }
}

}  // namespace pellrun::core
