// How the deterministic checks compare numbers: relative closeness with a
// floor of one, and the test for a value that is approximately zero.
#pragma once

#include <algorithm>
#include <cmath>

namespace pellrun::orchestrator {

// The relative tolerance of every comparison unless a check states another.
inline constexpr double kDefaultCloseness = 1e-9;

// True when both values are finite and |c - e| <= t * max(|e|, |c|, 1).
inline bool is_close(double candidate, double expected, double tolerance = kDefaultCloseness) noexcept {
  if (!std::isfinite(candidate) || !std::isfinite(expected)) return false;
  const double scale = std::max({std::fabs(expected), std::fabs(candidate), 1.0});
  return std::fabs(candidate - expected) <= tolerance * scale;
}

// True when `v` is finite and |v| <= 1e-9 (that is, |v| <= 1e-9 * max(|v|, 1)).
inline bool is_approximately_zero(double v) noexcept { return std::isfinite(v) && std::fabs(v) <= kDefaultCloseness; }

}  // namespace pellrun::orchestrator
