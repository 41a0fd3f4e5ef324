#include "core/cancellation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace pellrun::core {
namespace {

TEST(CancellationTokenTest, FreshRootIsNotCancelled) {
  const CancellationToken root;
  EXPECT_FALSE(root.is_cancelled());
  EXPECT_EQ(root.depth(), 0u);
  root.cancel();
  EXPECT_TRUE(root.is_cancelled());
  root.cancel();  // idempotent
  EXPECT_TRUE(root.is_cancelled());
}

TEST(CancellationTokenTest, ChildCancelLeavesParentAndSiblings) {
  const CancellationToken root;
  const CancellationToken a = root.child();
  const CancellationToken b = root.child();
  const CancellationToken a1 = a.child();
  EXPECT_EQ(a1.depth(), 2u);
  a.cancel();
  EXPECT_TRUE(a.is_cancelled());
  EXPECT_TRUE(a1.is_cancelled());
  EXPECT_FALSE(root.is_cancelled());
  EXPECT_FALSE(b.is_cancelled());
}

TEST(CancellationTokenTest, ParentCancelReachesEveryDescendantBeforeAndAfter) {
  const CancellationToken root;
  const CancellationToken child = root.child();
  const CancellationToken grandchild = child.child();
  root.cancel();
  EXPECT_TRUE(child.is_cancelled());
  EXPECT_TRUE(grandchild.is_cancelled());
  const CancellationToken later = grandchild.child().child();  // derived after the cancel
  EXPECT_TRUE(later.is_cancelled());
  EXPECT_EQ(later.depth(), 4u);
}

TEST(CancellationTokenTest, CopiesShareTheFlag) {
  const CancellationToken original;
  const CancellationToken copy = original;  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_TRUE(copy.same_token(original));
  EXPECT_FALSE(original.child().same_token(original));
  copy.cancel();
  EXPECT_TRUE(original.is_cancelled());

  const CancellationToken other;
  const CancellationToken other_copy = other;
  other.cancel();
  EXPECT_TRUE(other_copy.is_cancelled());
}

TEST(CancellationTokenTest, AncestorFlagsOutliveDroppedAncestors) {
  CancellationToken grandchild;
  CancellationToken root_copy;
  {
    const CancellationToken root;
    root_copy = root;
    grandchild = root.child().child();  // the middle token is dropped at once
  }
  EXPECT_FALSE(grandchild.is_cancelled());
  root_copy.cancel();
  EXPECT_TRUE(grandchild.is_cancelled());
}

// Many threads derive, copy, cancel and check tokens of one tree at the same
// time. Cancelling a descendant never reaches the root or other branches.
TEST(CancellationTokenTest, ConcurrentDescendantsNeverCancelUpwards) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  const CancellationToken root;
  std::vector<CancellationToken> branches;
  for (int i = 0; i < kThreads; ++i) branches.push_back(root.child());
  std::atomic<int> faults{0};
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      const CancellationToken& branch = branches[t];
      for (int i = 0; i < kRounds; ++i) {
        // Derive from a shared token (another thread's branch) and cancel the child.
        const CancellationToken foreign = branches[(t + 1) % kThreads].child();
        const CancellationToken mine = branch.child();
        const CancellationToken deeper = mine.child();
        const CancellationToken copy = deeper;
        copy.cancel();
        foreign.cancel();
        if (!deeper.is_cancelled() || mine.is_cancelled() || branch.is_cancelled()) faults.fetch_add(1);
        if (root.is_cancelled()) faults.fetch_add(1);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(faults.load(), 0);
  EXPECT_FALSE(root.is_cancelled());
  for (const auto& branch : branches) EXPECT_FALSE(branch.is_cancelled());
}

// Worker threads hold descendants of one root, some derived while the cancel
// happens, and poll; one cancel of the root reaches all of them.
TEST(CancellationTokenTest, RootCancelReachesWorkerThreads) {
  constexpr int kThreads = 8;
  constexpr auto kPatience = std::chrono::seconds(20);  // a fault shows as a failure, not a hang
  CancellationToken root;
  std::atomic<int> observed{0};
  std::atomic<int> gave_up{0};
  std::latch started(kThreads + 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&observed, &gave_up, &started, parent = root.child(), t, kPatience] {
      started.arrive_and_wait();
      CancellationToken token = parent.child();
      const auto until = std::chrono::steady_clock::now() + kPatience;
      for (int round = 0;; ++round) {
        if (token.is_cancelled()) {
          observed.fetch_add(1);
          return;
        }
        if (std::chrono::steady_clock::now() > until) {
          gave_up.fetch_add(1);
          return;
        }
        // Keep deriving while the cancel may be under way; half of the threads
        // move down the tree, the others keep fresh siblings.
        token = (t % 2 == 0 && token.depth() < 256) ? token.child() : parent.child();
        if (round % 64 == 0) std::this_thread::yield();
      }
    });
  }
  started.arrive_and_wait();
  root.cancel();
  root = CancellationToken();  // drop the main thread's share while workers hold theirs
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(observed.load(), kThreads);
  EXPECT_EQ(gave_up.load(), 0);
  EXPECT_FALSE(root.is_cancelled());
}

// Which cancel fires a callback registered on `target`, and how often.
struct FireCase {
  const char* name;
  int cancelled_level;  // 0 the root, 1 the parent, 2 the token itself, 3 a child of it
  bool fires;
};

TEST(CancellationTokenTest, CallbackRunsOnceForItsOwnOrAnAncestorsCancel) {
  const FireCase cases[] = {
      {"root", 0, true}, {"parent", 1, true}, {"itself", 2, true}, {"a child", 3, false}};
  for (const FireCase& c : cases) {
    const CancellationToken root;
    const CancellationToken parent = root.child();
    const CancellationToken target = parent.child();
    const CancellationToken grandchild = target.child();
    const CancellationToken levels[] = {root, parent, target, grandchild};
    int runs = 0;
    CancellationCallback registration = target.on_cancel([&runs] { ++runs; });
    levels[c.cancelled_level].cancel();
    EXPECT_EQ(runs, c.fires ? 1 : 0) << c.name;
    // Every other cancel afterwards leaves a run callback alone.
    for (const CancellationToken& token : levels) token.cancel();
    EXPECT_EQ(runs, 1) << c.name;
  }
}

TEST(CancellationTokenTest, CallbackOnACancelledTokenRunsAtOnceOnTheRegisteringThread) {
  const CancellationToken root;
  const CancellationToken child = root.child();
  root.cancel();
  std::thread::id ran_on;
  CancellationCallback registration = child.on_cancel([&ran_on] { ran_on = std::this_thread::get_id(); });
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(CancellationTokenTest, DroppedRegistrationNeverRuns) {
  const CancellationToken root;
  const CancellationToken child = root.child();
  int runs = 0;
  {
    CancellationCallback dropped = child.on_cancel([&runs] { ++runs; });
  }
  CancellationCallback reset = child.on_cancel([&runs] { ++runs; });
  reset.reset();
  reset.reset();  // idempotent
  CancellationCallback moved_from = root.on_cancel([&runs] { runs += 10; });
  CancellationCallback kept = std::move(moved_from);
  root.cancel();
  EXPECT_EQ(runs, 10);  // only the registration that is still held
}

// A callback that throws does not keep the cancel from reaching the others.
TEST(CancellationTokenTest, ThrowingCallbackIsDroppedAndTheOthersStillRun) {
  const CancellationToken token;
  int runs = 0;
  CancellationCallback first = token.on_cancel([] { throw std::runtime_error("callback fault"); });
  CancellationCallback second = token.on_cancel([&runs] { ++runs; });
  token.cancel();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(token.is_cancelled());
}

// Dropping a registration while its callback runs on the cancelling thread
// waits until the callback has returned, so what it uses may go right after.
TEST(CancellationTokenTest, DeregistrationWaitsForTheRunningCallback) {
  const CancellationToken token;
  std::latch entered(1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> finished{false};
  auto registration = std::make_unique<CancellationCallback>(token.on_cancel([&] {
    entered.count_down();
    released.wait();
    finished.store(true);
  }));
  std::thread canceller([&token] { token.cancel(); });
  entered.wait();
  std::atomic<bool> finished_when_reset_returned{false};
  std::thread dropper([&] {
    registration->reset();
    finished_when_reset_returned.store(finished.load());
  });
  release.set_value();
  dropper.join();
  canceller.join();
  EXPECT_TRUE(finished_when_reset_returned.load());
}

TEST(CancellationTokenTest, CallbackMayDropItsOwnRegistration) {
  const CancellationToken token;
  CancellationCallback registration;
  int runs = 0;
  registration = token.on_cancel([&] {
    ++runs;
    registration.reset();  // must not wait for itself
  });
  token.cancel();
  EXPECT_EQ(runs, 1);
}

TEST(CancellationTokenTest, WaitEndsEarlyWhenAnAncestorIsCancelled) {
  constexpr auto kPatience = std::chrono::seconds(20);  // a fault shows as a failure, not a hang
  const CancellationToken root;
  const CancellationToken grandchild = root.child().child();
  std::latch waiting(1);
  std::promise<bool> result;
  const auto started = std::chrono::steady_clock::now();
  std::thread waiter([&] {
    waiting.count_down();
    result.set_value(grandchild.wait_for(kPatience));
  });
  waiting.wait();
  root.cancel();
  EXPECT_TRUE(result.get_future().get());
  waiter.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, kPatience);
}

TEST(CancellationTokenTest, WaitWithoutCancelEndsAtTheDeadline) {
  const CancellationToken token;
  EXPECT_FALSE(token.wait_for(std::chrono::milliseconds(1)));
  EXPECT_FALSE(token.wait_for(std::chrono::milliseconds(-5)));
  EXPECT_FALSE(token.wait_until(CancellationToken::Clock::now() - std::chrono::seconds(1)));
  token.cancel();
  // Cancelled: even the longest waits return at once (and a huge timeout
  // does not overflow the deadline).
  EXPECT_TRUE(token.wait_for(std::chrono::hours::max()));
  EXPECT_TRUE(token.wait_until(CancellationToken::Clock::time_point::max()));
}

// Threads register and drop callbacks on descendants while another thread
// cancels the root. Every callback still registered at the cancel runs
// exactly once; none runs after its registration was dropped.
TEST(CancellationTokenTest, RegistrationsRacingTheCancelRunOnceOrNever) {
  constexpr int kThreads = 6;
  constexpr int kPerThread = 300;
  const CancellationToken root;
  struct Slot {
    std::atomic<int> runs{0};
    std::atomic<bool> dropped{false};
  };
  std::vector<std::unique_ptr<Slot>> slots;
  for (int i = 0; i < kThreads * kPerThread; ++i) slots.push_back(std::make_unique<Slot>());
  std::atomic<int> late_runs{0};
  std::latch start(kThreads + 1);
  std::vector<std::vector<CancellationCallback>> kept(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const CancellationToken branch = root.child();
      start.arrive_and_wait();
      for (int i = 0; i < kPerThread; ++i) {
        Slot& slot = *slots[static_cast<std::size_t>(t * kPerThread + i)];
        const CancellationToken token = i % 3 == 0 ? branch : branch.child();
        CancellationCallback registration = token.on_cancel([&slot, &late_runs] {
          if (slot.dropped.load()) late_runs.fetch_add(1);
          slot.runs.fetch_add(1);
        });
        if (i % 2 == 0) {
          registration.reset();
          slot.dropped.store(true);
        } else {
          kept[static_cast<std::size_t>(t)].push_back(std::move(registration));
        }
      }
    });
  }
  start.arrive_and_wait();
  root.cancel();
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(late_runs.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kPerThread; ++i) {
      const Slot& slot = *slots[static_cast<std::size_t>(t * kPerThread + i)];
      if (i % 2 == 0) {
        EXPECT_LE(slot.runs.load(), 1);
      } else {
        EXPECT_EQ(slot.runs.load(), 1) << "thread " << t << " registration " << i;
      }
    }
  }
}

}  // namespace
}  // namespace pellrun::core
