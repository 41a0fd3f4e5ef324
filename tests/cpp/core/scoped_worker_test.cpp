#include "core/scoped_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace pellrun::core {
namespace {

using namespace std::chrono_literals;

// A body that would otherwise wait an hour returns as soon as the stop is
// requested, and stop() returns only after it has.
TEST(ScopedWorkerTest, StopWakesTheBodyAndJoins) {
  std::atomic<bool> returned{false};
  std::atomic<bool> woke_by_stop{false};
  std::latch running(1);
  ScopedWorker worker([&](std::stop_token stop) {
    running.count_down();
    woke_by_stop = wait_for_stop(stop, 1h);
    returned = true;
  });
  running.wait();
  worker.stop();
  EXPECT_TRUE(returned.load());
  EXPECT_TRUE(woke_by_stop.load());
  EXPECT_TRUE(worker.stop_requested());
  EXPECT_FALSE(worker.failed());
  worker.stop();  // idempotent
}

TEST(ScopedWorkerTest, DestructionJoins) {
  std::atomic<int> rounds{0};
  {
    std::latch running(1);
    ScopedWorker worker([&](std::stop_token stop) {
      running.count_down();
      while (!wait_for_stop(stop, 1h)) ++rounds;
    });
    running.wait();
  }
  EXPECT_EQ(rounds.load(), 0);  // the one wait ended by the stop, not the timeout
}

// Waits on a condition variable with the stop token, as background loops do.
TEST(ScopedWorkerTest, ConditionWaitsEndOnStop) {
  std::mutex mutex;
  std::condition_variable_any signal;
  int signals = 0;  // guarded by mutex
  int handled = 0;  // guarded by mutex
  std::latch handled_one(1);
  ScopedWorker worker([&](std::stop_token stop) {
    std::unique_lock lock(mutex);
    while (signal.wait(lock, stop, [&] { return signals > handled; })) {
      ++handled;
      handled_one.count_down();
    }
  });
  {
    std::lock_guard lock(mutex);
    ++signals;
  }
  signal.notify_one();
  handled_one.wait();
  worker.stop();
  std::lock_guard lock(mutex);
  EXPECT_EQ(handled, 1);
}

TEST(ScopedWorkerTest, AnEscapingExceptionEndsTheThreadAndIsRecorded) {
  ScopedWorker worker([](std::stop_token) { throw std::runtime_error("body fault"); });
  worker.stop();
  EXPECT_TRUE(worker.failed());
}

// From the worker's own thread stop() only requests the stop (a thread
// cannot join itself); the owner's stop() then joins as usual.
TEST(ScopedWorkerTest, StopFromTheBodyOnlyRequests) {
  std::promise<ScopedWorker*> self;
  std::atomic<bool> requested{false};
  ScopedWorker worker([&, handle = self.get_future().share()](std::stop_token stop) {
    handle.get()->stop();
    requested = stop.stop_requested();
  });
  self.set_value(&worker);
  worker.stop();
  EXPECT_TRUE(requested.load());
  EXPECT_FALSE(worker.failed());
}

TEST(ScopedWorkerTest, WaitForStopTimesOutWithoutAStop) {
  std::stop_source source;
  EXPECT_FALSE(wait_for_stop(source.get_token(), 1ms));
  source.request_stop();
  EXPECT_TRUE(wait_for_stop(source.get_token(), 1h));
}

}  // namespace
}  // namespace pellrun::core
