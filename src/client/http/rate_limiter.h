// Client-side rate limiter: two continuously refilling buckets, requests per
// minute and estimated tokens per minute. It never refuses; it says how long
// to wait. A bucket of capacity 0 is off. Each bucket has its own lock, held
// only for the arithmetic; the two are never held together. Thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

#include "client/http/client_error.h"
#include "json/value.h"

namespace pellrun::client {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // Both buckets start full.
  RateLimiter(std::uint32_t requests_per_minute, std::uint32_t tokens_per_minute);
  RateLimiter(std::uint32_t requests_per_minute, std::uint32_t tokens_per_minute, Clock::time_point now);
  RateLimiter(const RateLimiter&) = delete;
  RateLimiter& operator=(const RateLimiter&) = delete;

  // Zero: one request and max(n, 1) tokens were taken. Otherwise nothing is
  // held and the caller waits that long and asks again. A cost above the
  // token bucket's capacity is clamped to the capacity, so a large request
  // waits for a full bucket instead of forever.
  Duration try_acquire(std::uint32_t n);
  Duration try_acquire(std::uint32_t n, Clock::time_point now);

  bool enabled() const noexcept { return requests_.capacity > 0 || tokens_.capacity > 0; }

 private:
  struct Bucket {
    std::mutex mu;
    double level = 0;
    double capacity = 0;
    double refill = 0;  // units per second
    Clock::time_point last_refill;

    void init(std::uint32_t per_minute, Clock::time_point now);
    void refill_to(Clock::time_point now);
  };

  Bucket requests_;
  Bucket tokens_;
};

// Estimated tokens of a request body value: the UTF-8 byte lengths of the
// string "content" members of the "messages" elements, summed modulo 2^32,
// divided by 3, plus 8; 0 when there is no "messages" array.
std::uint32_t estimate_request_tokens(const json::Value& body);

}  // namespace pellrun::client
