/*
 * Decides whether a failed attempt may be repeated and after what wait. The backoff grows by
 * powers of the multiplier, is capped, scaled by the jitter, raised to the server's wait if that
 * is longer, and last cut to the time left. Only the jitter draw is random, so a given factor
 * makes the result repeatable.
 */
#include "client/http/retry_policy.h"

#include <cmath>
#include <random>

namespace pellrun::client {
namespace {

double seconds_of(Duration d) { return static_cast<double>(d.count()) / 1e9; }

Duration duration_of_seconds(double s) {
  if (!(s > 0)) return Duration::zero();
  // Saturate far beyond any sensible delay instead of overflowing.
  if (s > 9.0e9) return Duration(static_cast<Duration::rep>(9.0e18));
  return Duration(static_cast<Duration::rep>(std::llround(s * 1e9)));
}

}  // namespace

double retry_jitter() {
  thread_local std::mt19937_64 generator{[] {
    std::random_device device;
    std::seed_seq seq{device(), device(), device(), device()};
    return std::mt19937_64(seq);
  }()};
  std::uniform_real_distribution<double> dist(0.5, 1.5);
  double v = dist(generator);
  // uniform_real_distribution may round up to the bound; keep it excluded.
  return v >= 1.5 ? 0.5 : v;
}

std::optional<Duration> RetryPolicy::next_delay(std::uint32_t attempt, Duration elapsed,
                                                std::optional<Duration> retry_after) const {
  if (attempt > max_retries || elapsed >= max_elapsed) return std::nullopt;
  return next_delay_with_jitter(attempt, elapsed, retry_after, retry_jitter());
}

std::optional<Duration> RetryPolicy::next_delay_with_jitter(std::uint32_t attempt, Duration elapsed,
                                                            std::optional<Duration> retry_after,
                                                            double jitter) const {
  if (attempt > max_retries) return std::nullopt;
  if (elapsed >= max_elapsed) return std::nullopt;
  // With the defaults, attempt 3 has exponent 2 and a base of 0.5 * 4 = 2 s. The bound keeps the
  // cast within int.
  const int exponent = attempt == 0 ? 0 : static_cast<int>(std::min<std::uint32_t>(attempt - 1, 1u << 20));
  double base = seconds_of(initial_backoff) * std::pow(multiplier, exponent);
  double capped = std::min(base, seconds_of(max_backoff));
  // Jitter comes after the cap, so a capped 8 s can become 11.2 s with a factor of 1.4.
  Duration delay = duration_of_seconds(capped * jitter);
  if (retry_after && delay < *retry_after) delay = *retry_after;
  const Duration remaining = max_elapsed - elapsed;
  // This cut comes last so that a long retry_after cannot outrun the budget either.
  if (delay > remaining) delay = remaining;
  return delay;
}

}  // namespace pellrun::client
