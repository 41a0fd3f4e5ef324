/*
 * Checks how long a client waits before a retry and how a Retry-After value becomes a delay. The
 * policy takes the attempt number, the time already spent and the server's wait, and gives a
 * delay, or nothing when no retry is left. Tests pass a fixed jitter factor or current time where
 * they need exact results, and sample the random jitter only against its bounds.
 */
#include <gtest/gtest.h>

#include "client/http/retry_after.h"
#include "client/http/retry_policy.h"

namespace pellrun::client {
namespace {

using namespace std::chrono_literals;

TEST(RetryPolicy, DefaultSeriesWithJitterBounds) {
  const RetryPolicy p;
  struct Row {
    std::uint32_t attempt;
    Duration low, high;
  };
  // The base is 500 ms doubled per attempt, times a jitter of 0.5 to 1.5: attempt 3 has a 2 s
  // base, hence 1 s to 3 s.
  for (const Row& row : {Row{1, 250ms, 750ms}, Row{2, 500ms, 1500ms}, Row{3, 1s, 3s}}) {
    EXPECT_EQ(p.next_delay_with_jitter(row.attempt, 0s, std::nullopt, 0.5), row.low);
    EXPECT_EQ(p.next_delay_with_jitter(row.attempt, 0s, std::nullopt, 1.5), row.high);
    for (int i = 0; i < 200; ++i) {
      const auto d = p.next_delay(row.attempt, 0s, std::nullopt);
      ASSERT_TRUE(d.has_value());
      EXPECT_GE(*d, row.low);
      EXPECT_LT(*d, row.high);
    }
  }
  EXPECT_FALSE(p.next_delay(4, 0s, std::nullopt).has_value());
}

TEST(RetryPolicy, BudgetAndRetryAfter) {
  const RetryPolicy p;
  EXPECT_FALSE(p.next_delay(1, 30s, std::nullopt).has_value());
  // Only 100 ms of the 30 s budget remain, which cuts the server's 5 s short.
  EXPECT_EQ(p.next_delay(1, 29900ms, 5s), 100ms);
  // The server's wait is taken without jitter and may exceed the 8 s cap.
  EXPECT_EQ(p.next_delay(1, 0s, 10s), 10s);
  RetryPolicy many;
  many.max_retries = 10;
  // The base doubles to the 8 s cap: 4 s to 12 s after jitter.
  EXPECT_EQ(many.next_delay_with_jitter(6, 0s, std::nullopt, 0.5), 4s);
  // Attempt 6 would have a 16 s base; jitter applies after the cap, so 12 s is possible.
  EXPECT_EQ(many.next_delay_with_jitter(6, 0s, std::nullopt, 1.5), 12s);
  RetryPolicy flat;
  flat.multiplier = 1.0;
  EXPECT_EQ(flat.next_delay_with_jitter(3, 0s, std::nullopt, 1.0), 500ms);
}

TEST(RetryPolicy, JitterStaysInItsRange) {
  for (int i = 0; i < 10000; ++i) {
    const double j = retry_jitter();
    ASSERT_GE(j, 0.5);
    ASSERT_LT(j, 1.5);
  }
}

TEST(RetryAfter, SecondsAndDates) {
  const double now = 1'000'000'000.0;  // 2001-09-09T01:46:40Z
  struct Case {
    std::string value;
    std::optional<Duration> expected;
  };
  const std::vector<Case> cases = {
      {"120", 120s},
      {"+7", 7s},
      {"0", 0s},
      {"-1", std::nullopt},
      {"1.5", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"5\x01", std::nullopt},
      {"Sun, 09 Sep 2001 01:47:40 GMT", 60s},
      {"Sun, 09 Sep 2001 01:46:40 UTC", 0s},
      {"Sun, 09 Sep 2001 01:46:39 GMT", std::nullopt},
      {"Sunday, 09-Sep-01 01:47:40 GMT", std::nullopt},
  };
  // A date equal to now gives zero, but one a second earlier gives no value.
  for (const auto& c : cases) EXPECT_EQ(retry_after_from_value(c.value, now), c.expected) << c.value;
}

TEST(RetryAfter, HttpDateParsing) {
  EXPECT_EQ(parse_http_date("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777u);
  EXPECT_EQ(parse_http_date("Thu, 01 Jan 2099 00:00:00 GMT"), 4070908800u);
  // Day 31 is accepted for every month and rolls over: February 2001 has 28 days, so it becomes 3
  // March. The weekday and zone words are not checked.
  EXPECT_EQ(parse_http_date("x, 31 Feb 2001 00:00:00 y"), parse_http_date("x, 03 Mar 2001 00:00:00 y"));
  EXPECT_EQ(parse_http_date("Thu, 01 Jan 1970 00:00:00 GMT"), 0u);
  EXPECT_EQ(parse_http_date("Thu,  01   Jan 1970 00:00:05:99 GMT"), 5u);
  EXPECT_FALSE(parse_http_date("Wed, 31 Dec 1969 23:59:59 GMT").has_value());
  EXPECT_FALSE(parse_http_date("Thu, 32 Jan 2000 00:00:00 GMT").has_value());
  EXPECT_FALSE(parse_http_date("Thu, 00 Jan 2000 00:00:00 GMT").has_value());
  EXPECT_FALSE(parse_http_date("Thu, 01 jan 2000 00:00:00 GMT").has_value());
  EXPECT_FALSE(parse_http_date("Thu, 01 Jan 2000 00:00 GMT").has_value());
  EXPECT_FALSE(parse_http_date("01 Jan 2000 00:00:00 GMT").has_value());
}

}  // namespace
}  // namespace pellrun::client
