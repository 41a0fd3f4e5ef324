/*
 * Grants a call or says how long to wait by charging two buckets in a fixed order: first one
 * request, then the token cost. A bucket is topped up from the clock when it is asked, so no timer
 * or thread is needed. If the token bucket is short, the request already taken is put back, and
 * the caller who has to wait has paid nothing.
 */
#include "client/http/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace pellrun::client {
namespace {

Duration wait_of_seconds(double s) {
  // The negated test also catches NaN, which `s <= 0` would let through.
  if (!(s > 0)) return Duration::zero();
  // A positive wait never rounds down to zero: zero means "granted".
  const auto ns = std::max<long long>(1, std::llround(std::min(s, 9.0e9) * 1e9));
  return Duration(ns);
}

}  // namespace

void RateLimiter::Bucket::init(std::uint32_t per_minute, Clock::time_point now) {
  capacity = static_cast<double>(per_minute);
  level = capacity;
  // A limit of 90 a minute refills 1.5 units a second. A limit of 0 gives a refill of 0, so
  // callers check the capacity before they divide by it.
  refill = capacity / 60.0;
  last_refill = now;
}

void RateLimiter::Bucket::refill_to(Clock::time_point now) {
  if (now > last_refill) {
    const double elapsed = std::chrono::duration<double>(now - last_refill).count();
    level = std::min(level + elapsed * refill, capacity);
  }
  // Keeping the later time stops a `now` read before another thread's refill from moving the mark
  // back and crediting the same interval twice.
  last_refill = std::max(last_refill, now);
}

RateLimiter::RateLimiter(std::uint32_t requests_per_minute, std::uint32_t tokens_per_minute)
    : RateLimiter(requests_per_minute, tokens_per_minute, Clock::now()) {}

RateLimiter::RateLimiter(std::uint32_t requests_per_minute, std::uint32_t tokens_per_minute, Clock::time_point now) {
  requests_.init(requests_per_minute, now);
  tokens_.init(tokens_per_minute, now);
}

Duration RateLimiter::try_acquire(std::uint32_t n) { return try_acquire(n, Clock::now()); }

Duration RateLimiter::try_acquire(std::uint32_t n, Clock::time_point now) {
  Duration request_wait = Duration::zero();
  {
    std::lock_guard lock(requests_.mu);
    if (requests_.capacity != 0) {
      requests_.refill_to(now);
      if (requests_.level >= 1) {
        requests_.level -= 1;
      } else {
        // At 60 requests a minute and a level of 0.25, the missing 0.75 takes 0.75 s.
        request_wait = wait_of_seconds((1 - requests_.level) / requests_.refill);
      }
    }
  }
  if (request_wait != Duration::zero()) return request_wait;

  double cost = n == 0 ? 1.0 : static_cast<double>(n);
  Duration token_wait = Duration::zero();
  {
    std::lock_guard lock(tokens_.mu);
    if (tokens_.capacity != 0) {
      // A bucket never holds more than its capacity, so a larger cost could
      // never be granted: clamp it.
      cost = std::min(cost, tokens_.capacity);
      tokens_.refill_to(now);
      if (tokens_.level >= cost) {
        tokens_.level -= cost;
      } else {
        token_wait = wait_of_seconds((cost - tokens_.level) / tokens_.refill);
      }
    }
  }
  if (token_wait != Duration::zero()) {
    std::lock_guard lock(requests_.mu);
    // Another call may have refilled the bucket between the two locks, so the returned request is
    // capped too.
    if (requests_.capacity != 0) requests_.level = std::min(requests_.level + 1, requests_.capacity);
    return token_wait;
  }
  return Duration::zero();
}

std::uint32_t estimate_request_tokens(const json::Value& body) {
  const json::Value* messages = body.find("messages");
  if (messages == nullptr || !messages->is_array()) return 0;
  std::uint32_t sum = 0;
  for (const json::Value& m : messages->as_array()) {
    const json::Value* content = m.find("content");
    if (content != nullptr && content->is_string()) {
      sum += static_cast<std::uint32_t>(content->as_string().size());  // wraps modulo 2^32
    }
  }
  // 3000 content bytes give 1008; an empty array gives 8.
  return sum / 3 + 8;
}

}  // namespace pellrun::client
