#include "orchestrator/verification/closeness.h"

#include <optional>
#include <utility>

namespace pellrun::orchestrator {
namespace {

// The exact number a point value stands for: its exact side, else its
// double's binary value; none when it is not finite.
std::optional<ExactNumber> point_of(const NumericValue& v) noexcept {
  if (v.exact) return v.exact;
  return ExactNumber::from_double(v.approx);
}

const ExactNumber& larger(const ExactNumber& a, const ExactNumber& b) noexcept { return a < b ? b : a; }

// The smallest and the largest distance between a number of `a` and one of
// `b`; none when a distance passes the bound of exact numbers.
struct Gaps {
  ExactNumber smallest;
  ExactNumber largest;
};

std::optional<Gaps> gaps(const Enclosure& a, const Enclosure& b) noexcept {
  const auto above = a.lower().minus(b.upper());  // a lies this far above b at least
  const auto below = b.lower().minus(a.upper());  // a lies this far below b at least
  const auto up = a.upper().minus(b.lower());
  const auto down = b.upper().minus(a.lower());
  if (!above || !below || !up || !down) return std::nullopt;
  return Gaps{larger(ExactNumber(), larger(*above, *below)), larger(*up, *down)};
}

// judge_within_unit on known enclosures.
Verdict within_unit(const Gaps& g) noexcept {
  const ExactNumber one = ExactNumber::from_u64(1);
  if (g.largest < one) return Verdict::Match;
  if (!(g.smallest < one)) return Verdict::Mismatch;
  return Verdict::Undecided;
}

// The closeness over every pair of numbers of the enclosures: Match when the
// largest distance is within the smallest tolerance, Mismatch when the
// smallest distance passes the largest tolerance.
Verdict close_everywhere(const Enclosure& candidate, const Enclosure& expected, const Gaps& g,
                         const Closeness& closeness) noexcept {
  const std::optional<ExactNumber> relative = ExactNumber::from_double(closeness.relative);
  const std::optional<ExactNumber> absolute = ExactNumber::from_double(closeness.absolute);
  if (!relative || !absolute) return Verdict::Undecided;
  const auto tolerance = [&](const ExactNumber& expected_magnitude,
                             const ExactNumber& candidate_magnitude) -> std::optional<ExactNumber> {
    const ExactNumber& scale =
        closeness.scaled_by_candidate ? larger(expected_magnitude, candidate_magnitude) : expected_magnitude;
    const auto scaled = relative->times(scale);
    if (!scaled) return std::nullopt;
    return larger(*scaled, *absolute);
  };
  const std::optional<ExactNumber> smallest =
      tolerance(expected.smallest_magnitude(), candidate.smallest_magnitude());
  const std::optional<ExactNumber> largest = tolerance(expected.largest_magnitude(), candidate.largest_magnitude());
  if (!smallest || !largest) return Verdict::Undecided;
  if (!(*smallest < g.largest)) return Verdict::Match;
  if (*largest < g.smallest) return Verdict::Mismatch;
  return Verdict::Undecided;
}

}  // namespace

bool Closeness::holds(double candidate, double expected) const noexcept {
  if (!std::isfinite(candidate) || !std::isfinite(expected)) return false;
  const double scale = scaled_by_candidate ? std::max(std::fabs(expected), std::fabs(candidate)) : std::fabs(expected);
  return std::fabs(candidate - expected) <= std::max(relative * scale, absolute);
}

Verdict judge_within_unit(const NumericValue& candidate, const NumericValue& expected) noexcept {
  if (candidate.too_large || expected.too_large) return Verdict::Undecided;
  if (!candidate.bounds && !expected.bounds) {
    const std::optional<ExactNumber> c = point_of(candidate);
    const std::optional<ExactNumber> e = point_of(expected);
    if (!c || !e) return Verdict::Mismatch;  // a value that is not finite
    return c->at_least_one_from(*e) ? Verdict::Mismatch : Verdict::Match;
  }
  const std::optional<Enclosure> c = candidate.enclosure();
  const std::optional<Enclosure> e = expected.enclosure();
  if (!c || !e) return Verdict::Mismatch;  // a value that is not finite
  const std::optional<Gaps> g = gaps(*c, *e);
  return g ? within_unit(*g) : Verdict::Undecided;
}

Verdict judge_match(const NumericValue& candidate, const NumericValue& expected,
                    const Closeness& closeness) noexcept {
  if (candidate.too_large || expected.too_large) return Verdict::Undecided;
  if (!candidate.bounds && !expected.bounds) {
    if (!closeness.holds(candidate.best_double(), expected.best_double())) return Verdict::Mismatch;
    return judge_within_unit(candidate, expected);
  }
  const std::optional<Enclosure> c = candidate.enclosure();
  const std::optional<Enclosure> e = expected.enclosure();
  if (!c || !e) return Verdict::Mismatch;  // a value that is not finite
  const std::optional<Gaps> g = gaps(*c, *e);
  if (!g) return Verdict::Undecided;
  return both(close_everywhere(*c, *e, *g, closeness), within_unit(*g));
}

}  // namespace pellrun::orchestrator
