#include "core/cancellation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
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

}  // namespace
}  // namespace pellrun::core
