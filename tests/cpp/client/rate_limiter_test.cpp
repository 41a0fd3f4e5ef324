#include <gtest/gtest.h>

#include "client/http/rate_limiter.h"
#include "json/parser.h"

namespace pellrun::client {
namespace {

using namespace std::chrono_literals;
using Clock = RateLimiter::Clock;

TEST(RateLimiter, OffBucketsNeverWait) {
  RateLimiter limiter(0, 0);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(limiter.try_acquire(1'000'000), Duration::zero());
}

TEST(RateLimiter, RequestBucketRefillsContinuously) {
  const auto t0 = Clock::now();
  RateLimiter limiter(60, 0, t0);
  for (int i = 0; i < 60; ++i) ASSERT_EQ(limiter.try_acquire(0, t0), Duration::zero());
  EXPECT_EQ(limiter.try_acquire(0, t0), 1s);
  // A quarter second later the bucket holds 0.25: 0.75 s to wait.
  EXPECT_EQ(limiter.try_acquire(0, t0 + 250ms), 750ms);
  EXPECT_EQ(limiter.try_acquire(0, t0 + 1s), Duration::zero());
}

TEST(RateLimiter, ShortTokenBucketGivesTheRequestBack) {
  const auto t0 = Clock::now();
  RateLimiter limiter(2, 60, t0);
  EXPECT_EQ(limiter.try_acquire(60, t0), Duration::zero());
  // Tokens are short: wait for them, and the request unit is returned.
  EXPECT_EQ(limiter.try_acquire(30, t0), 30s);
  EXPECT_EQ(limiter.try_acquire(0, t0 + 1s), Duration::zero());  // one token, the returned request
}

TEST(RateLimiter, CostAboveCapacityIsClampedInsteadOfWaitingForever) {
  const auto t0 = Clock::now();
  RateLimiter limiter(0, 100, t0);
  // Larger than the bucket can ever hold: granted from a full bucket.
  EXPECT_EQ(limiter.try_acquire(1'000'000, t0), Duration::zero());
  const Duration wait = limiter.try_acquire(1'000'000, t0);
  EXPECT_EQ(wait, 60s);  // a full refill, then it is granted
  EXPECT_EQ(limiter.try_acquire(1'000'000, t0 + wait), Duration::zero());
}

TEST(RateLimiter, EstimateRequestTokens) {
  const auto est = [](std::string_view text) { return estimate_request_tokens(*json::parse(text)); };
  EXPECT_EQ(est(R"({"model":"m"})"), 0u);
  EXPECT_EQ(est(R"({"messages":{}})"), 0u);
  EXPECT_EQ(est(R"({"messages":[]})"), 8u);
  EXPECT_EQ(est(R"({"messages":[{"content":"0123456789"}]})"), 11u);
  EXPECT_EQ(est(R"({"messages":[{"content":"0123456789"},{"content":"01234567890123456789"}]})"), 18u);
  EXPECT_EQ(est(R"({"messages":[{"content":["a"]},{"role":"user"},"x",{"content":"\u00e9"}]})"), 8u);
}

}  // namespace
}  // namespace pellrun::client
