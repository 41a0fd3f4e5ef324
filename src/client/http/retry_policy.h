// Retry policy: how long to wait before another attempt of a chat call, or
// whether to stop. Pure apart from the jitter draw, whose generator is per
// thread (seeded from the operating system), so threads never contend.
#pragma once

#include <cstdint>
#include <optional>

#include "client/http/client_error.h"

namespace pellrun::client {

struct RetryPolicy {
  Duration initial_backoff = std::chrono::milliseconds(500);
  Duration max_backoff = std::chrono::seconds(8);
  Duration max_elapsed = std::chrono::seconds(30);  // budget counted from the first send
  double multiplier = 2.0;
  std::uint32_t max_retries = 3;  // at most max_retries + 1 attempts

  // attempt: the number of the attempt that just failed, from 1. elapsed:
  // time since the first send. retry_after: the server's requested wait.
  // Returns the wait before the next attempt, or nothing to stop. The
  // jittered exponential delay may be lengthened by retry_after but never
  // reaches past the remaining budget.
  std::optional<Duration> next_delay(std::uint32_t attempt, Duration elapsed,
                                     std::optional<Duration> retry_after) const;
  // The same with a given jitter factor in [0.5, 1.5), for tests.
  std::optional<Duration> next_delay_with_jitter(std::uint32_t attempt, Duration elapsed,
                                                 std::optional<Duration> retry_after, double jitter) const;

  friend bool operator==(const RetryPolicy&, const RetryPolicy&) = default;
};

// A uniform draw from [0.5, 1.5) from this thread's generator.
double retry_jitter();

}  // namespace pellrun::client
