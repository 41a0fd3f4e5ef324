/*
 * Checks the order in which the merge queue hands out 64-bit keys, first with a fixed list, then
 * with random pushes and pops mirrored in a std::priority_queue. The rank fills the upper half of
 * a key and the start the lower, so plain integer order is the order wanted. The random test
 * compares the two queues pop by pop.
 */
#include "client/tokens/bpe_merge_queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <queue>
#include <random>
#include <vector>

namespace pellrun::client::bpe {
namespace {

// Widening comes before the shift, as shifting a 32-bit value by 32 is undefined. key(2, 9) is 2 *
// 2^32 + 9 and so sorts below key(7, 1) despite its larger start.
std::uint64_t key(std::uint32_t rank, std::uint32_t start) { return static_cast<std::uint64_t>(rank) << 32 | start; }

TEST(TokenMergeQueue, HandsOutLowestRankThenLeftmostStart) {
  MergeQueue q;
  for (auto k : {key(7, 3), key(2, 9), key(7, 1), key(2, 4), key(300, 0)}) q.push(k);
  std::vector<std::uint64_t> out;
  while (!q.empty()) out.push_back(q.pop());
  EXPECT_EQ(out, (std::vector<std::uint64_t>{key(2, 4), key(2, 9), key(7, 1), key(7, 3), key(300, 0)}));
}

// As a merge uses it: pushes between pops, some below the rank last handed
// out (a longer token of lower rank), some of that very rank.
TEST(TokenMergeQueue, AgreesWithABinaryHeapWhateverOrderKeysArriveIn) {
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    MergeQueue q;
    std::priority_queue<std::uint64_t, std::vector<std::uint64_t>, std::greater<>> reference;
    std::uint32_t last_rank = 0;
    // The span of 8 makes equal ranks frequent, so that the start often decides.
    const std::uint32_t rank_span = round % 2 ? 8 : 200000;
    for (int step = 0; step < 2000; ++step) {
      // An empty reference forces a push, so neither queue is popped while empty.
      if (reference.empty() || rng() % 3 != 0) {
        std::uint32_t rank = 0;
        switch (rng() % 4) {
          case 0: rank = last_rank; break;                                     // the current rank
          case 1: rank = last_rank > 0 ? rng() % last_rank : 0; break;       // below it
          default: rank = last_rank + static_cast<std::uint32_t>(rng() % rank_span);  // above it
        }
        const std::uint64_t k = key(rank, static_cast<std::uint32_t>(rng() % 100000));
        q.push(k);
        reference.push(k);
      } else {
        ASSERT_FALSE(q.empty());
        const std::uint64_t got = q.pop();
        ASSERT_EQ(got, reference.top()) << "round " << round << " step " << step;
        reference.pop();
        last_rank = static_cast<std::uint32_t>(got >> 32);
      }
    }
    while (!reference.empty()) {
      ASSERT_EQ(q.pop(), reference.top());
      reference.pop();
    }
    EXPECT_TRUE(q.empty());
    // A cleared queue must take new keys, even ones below the ranks it handed out earlier.
    q.clear();
    q.push(key(1, 1));
    EXPECT_EQ(q.pop(), key(1, 1));
  }
}

}  // namespace
}  // namespace pellrun::client::bpe
