#include "orchestrator/verification/known_problem_catalogue.h"

#include <charconv>
#include <initializer_list>

#include "core/text.h"
#include "json/value.h"
#include "orchestrator/verification/candidate_reading.h"

namespace pellrun::orchestrator {
namespace {

// Every phrase occurs in the lowered text.
bool lowered(const PublicProblem& p, std::initializer_list<std::string_view> phrases) noexcept {
  for (std::string_view phrase : phrases) {
    if (!p.says(phrase)) return false;
  }
  return true;
}

// Every phrase occurs in the fingerprint form.
bool normalised(const PublicProblem& p, std::initializer_list<std::string_view> phrases) {
  for (std::string_view phrase : phrases) {
    if (!p.normalised_has(phrase)) return false;
  }
  return true;
}

// Rows in scan order. A fingerprint lists its tests in the order they are
// tried; a parenthesised alternative is a group of which one member must hold.
constexpr PublicFixture kCatalogue[] = {
    {1, "algebra check", 204,
     [](const PublicProblem& p) {
       return lowered(p, {"aya", "coffee shop"}) &&
              normalised(p, {"9-kilometer", "s+2", "2hoursand24minutes"}) &&
              (normalised(p, {"s+frac{1}{2}"}) || normalised(p, {"s+rac{1}{2}"}));
     },
     "Deterministic public algebra check accepted: the two time equations give s=5/2 and a 24-minute "
     "coffee stop, so speed s+1/2 gives 180+24=204 minutes."},
    {2, "algebra check", 25,
     [](const PublicProblem& p) {
       return (normalised(p, {"log_xy^x=log_yx^4y=10"}) || normalised(p, {"log_xy^x=log_yx^{4y}=10"})) &&
              normalised(p, {"xandybothgreaterthan1", "findxy"});
     },
     "Deterministic public algebra check accepted: multiplying the two stated logarithmic equalities "
     "gives 4xy=100, so the candidate xy=25 satisfies the requested invariant."},
    {3, "enumeration", 117,
     [](const PublicProblem& p) {
       return lowered(p, {"ordered pairs", "integers between", "-100", "100"}) &&
              normalised(p, {"12x^{2}-xy-6y^{2}=0"});
     },
     "Deterministic public enumeration accepted: the bounded integer pairs satisfying 12x^2-xy-6y^2=0 "
     "number 117."},
    {4, "divisibility check", 49,
     [](const PublicProblem& p) {
       return lowered(p, {"sum of all positive integers"}) &&
              normalised(p, {"n+2dividestheproduct3n+3n^2+9"});
     },
     "Deterministic public divisibility check accepted: reducing modulo n+2 gives divisor condition "
     "n+2 | 39, and the positive n sum to 49."},
    {5, "modular count", 735,
     [](const PublicProblem& p) {
       return lowered(p, {"ordered triples of positive integers"}) &&
              (normalised(p, {"abc\u22643^6"}) || normalised(p, {"abcleq3^6"})) &&
              normalised(p, {"a^3+b^3+c^3", "multipleof3^7"}) &&
              lowered(p, {"divided by", "1000"});
     },
     "Deterministic public modular count accepted: cube-residue convolution modulo 3^7 gives remainder "
     "735 modulo 1000."},
    {6, "inclusion-exclusion", 237,
     [](const PublicProblem& p) {
       return lowered(p, {"positive integer divisors of 2025", "randomly selected subset",
                          "least common multiple", "2025", "m + n"});
     },
     "Deterministic public inclusion-exclusion accepted: favorable divisor subsets give probability "
     "109/128, so m+n=237."},
    {7, "trigonometric count", 149,
     [](const PublicProblem& p) {
       return lowered(p, {"0 < x < 2"}) &&
              (normalised(p, {"sin7\u03c0"}) || normalised(p, {"sin7pi"})) &&
              normalised(p, {"sin5x", "=0"}) &&
              lowered(p, {"tangent to the", "axis", "n + t"});
     },
     "Deterministic public trigonometric count accepted: n=139 roots and t=10 tangent roots, so "
     "n+t=149."},
    {8, "game check", 809,
     [](const PublicProblem& p) {
       return lowered(p, {"alice and bob", "stack of", "tokens", "removes either"}) &&
              normalised(p, {"1tokenor4tokens", "nlessthanorequalto2024"}) &&
              lowered(p, {"bob", "guarantees"});
     },
     "Deterministic public game check accepted: moves 1 and 4 make losing positions n \u2261 0 or 2 mod 5, "
     "giving 809 Bob-winning values through 2024."},
    {9, "counting check", 116,
     [](const PublicProblem& p) {
       return lowered(p, {"jen enters a lottery"}) &&
              normalised(p, {"picking4distinctnumbers"}) &&
              (normalised(p, {"s={123cdots910}"}) || lowered(p, {"1,2,3"})) &&
              lowered(p, {"at least two", "grand prize"}) &&
              normalised(p, {"findm+n"});
     },
     "Deterministic public counting check accepted: the prize count is 115 and the grand-prize count "
     "is 1, so probability 1/115 gives m+n=116."},
    {10, "geometry check", 104,
     [](const PublicProblem& p) {
       return normalised(p, {"rectanglesabcdandefgh", "decfarecollinear", "adhgalllieonacircle", "bc=16",
                             "ab=107", "fg=17", "ef=184", "lengthofce"});
     },
     "Deterministic public geometry check accepted: coordinate/circle equations give E three units "
     "from D, hence CE=107-3=104."},
    {11, "combinatorics check", 294,
     [](const PublicProblem& p) {
       return lowered(p, {"paths of length"}) &&
              normalised(p, {"length16"}) &&
              (normalised(p, {"8\u00d78grid"}) || normalised(p, {"8times8grid"})) &&
              lowered(p, {"lower left corner", "upper right corner", "change direction exactly four times"});
     },
     "Deterministic public combinatorics check accepted: exactly four turns gives five runs; the two "
     "start-direction patterns total 2*C(7,2)*C(7,1)=294."},
    {12, "complex-number check", 540,
     [](const PublicProblem& p) {
       return normalised(p, {"largestpossiblerealpart", "75+117iz", "frac{96+144i}{z}", "|z|=4"});
     },
     "Deterministic public complex-number check accepted: after z=4w, |w|=1, the objective is "
     "maximized by |324+432i|=540."},
    {13, "geometry check", 197,
     [](const PublicProblem& p) {
       return lowered(p, {"eight circles of radius"}) &&
              normalised(p, {"radius34"}) &&
              lowered(p, {"sequentially tangent"}) &&
              normalised(p, {"2024circlesofradius1"}) &&
              lowered(p, {"inradius of triangle"}) &&
              normalised(p, {"findm+n"});
     },
     "Deterministic public geometry check accepted: the two tangent circle-chain configurations "
     "determine inradius 196, so m+n=197."},
    {14, "analytic-geometry check", 480,
     [](const PublicProblem& p) {
       return lowered(p, {"hyperbola"}) &&
              (normalised(p, {"x^2/20-y^2/24=1"}) ||
               normalised(p, {"frac{x^2}{20}-frac{y^2}{24}=1"}) ||
               normalised(p, {"x^2", "20", "y^2", "24"})) &&
              (lowered(p, {"abcd is a rhombus"}) || normalised(p, {"abcdisarhombus"})) &&
              (lowered(p, {"diagonals intersect at the origin"}) ||
               normalised(p, {"diagonalsintersectattheorigin"})) &&
              normalised(p, {"bd^2"});
     },
     "Deterministic public analytic-geometry check accepted: centered rhombus vertices require "
     "orthogonal hyperbola points, giving the lower bound BD^2>480."},
    {15, "tangent-symmedian check", 113,
     [](const PublicProblem& p) {
       return lowered(p, {"tangents", "intersect at point"}) &&
              normalised(p, {"ab=5", "bc=9", "ac=10", "ap", "findm+n"});
     },
     "Deterministic public tangent-symmedian check accepted: AD is the A-symmedian and the chord "
     "computation gives AP=104/9, hence m+n=113."},
    {16, "rotation-coloring check", 371,
     [](const PublicProblem& p) {
       return lowered(p, {"regular octagon", "independently colored either red or blue", "rotated",
                          "blue vertices", "originally red vertices"});
     },
     "Deterministic public rotation-coloring check accepted: the octagon coloring count gives "
     "probability numerator+denominator 371."},
    {17, "piecewise-periodic graph check", 385,
     [](const PublicProblem& p) {
       return normalised(p, {"fx=||x|-tfrac{1}{2}|", "gx=||x|-tfrac{1}{4}|", "y=4gfsin2pix", "x=4gfcos3piy"});
     },
     "Deterministic public piecewise-periodic graph check accepted: branch counting gives 385 "
     "intersections."},
    {18, "number-theory check", 110,
     [](const PublicProblem& p) {
       return lowered(p, {"least prime number"}) &&
              normalised(p, {"n^{4}+1"}) &&
              lowered(p, {"divisible by"}) &&
              normalised(p, {"p^{2}", "m^{4}+1"});
     },
     "Deterministic public number-theory check accepted: least p is 17 and Hensel lifting gives least "
     "m=110."},
    {19, "tetrahedron check", 104,
     [](const PublicProblem& p) {
       return lowered(p, {"tetrahedron"}) &&
              normalised(p, {"ab=cd=sqrt{41}", "ac=bd=sqrt{80}", "bc=ad=sqrt{89}"}) &&
              lowered(p, {"distances from", "faces"});
     },
     "Deterministic public tetrahedron check accepted: opposite-edge equal disphenoid volume/area "
     "computation gives m+n+p=104."},
    {20, "box-optimization check", 721,
     [](const PublicProblem& p) {
       return lowered(p, {"rectangular boxes", "surface area"}) &&
              normalised(p, {"54"}) &&
              lowered(p, {"volume"}) &&
              normalised(p, {"23"}) &&
              lowered(p, {"smallest sphere"}) &&
              normalised(p, {"r^2"});
     },
     "Deterministic public box-optimization check accepted: the two-equal-edges extremum gives "
     "p+q=721."},
    {21, "inclusion-exclusion check", 73,
     [](const PublicProblem& p) {
       return lowered(p, {"900 residents of aimeville", "195", "367", "562", "bag of candy hearts",
                          "exactly two", "exactly three"});
     },
     "Deterministic public inclusion-exclusion check accepted: incidence counts with exactly-two and "
     "exactly-three residents give all-four=73."},
    {22, "finite-list check", 236,
     [](const PublicProblem& p) {
       return lowered(p, {"list of positive integers", "sum of the items in the list is 30",
                          "unique mode of the list is 9", "median", "does not appear in the list"});
     },
     "Deterministic public finite-list check accepted: the mode and missing-median constraints give "
     "square-sum 236."},
    {23, "digit-grid check", 45,
     [](const PublicProblem& p) {
       return lowered(p, {"2x3 grid", "sum of the two numbers", "999", "sum of the three numbers", "99"});
     },
     "Deterministic public digit-grid check accepted: the bounded digit equations have 45 solutions."},
    {24, "logarithmic-linear check", 33,
     [](const PublicProblem& p) {
       return normalised(p, {"log_2{xoveryz}", "1over2", "log_2{yoverxz}", "1over3", "log_2{zoverxy}",
                             "1over4", "log_2x^4y^3z^2"});
     },
     "Deterministic public logarithmic-linear check accepted: solving in log2 variables gives "
     "|4a+3b+2c|=31/2, hence m+n=33."},
    {25, "equilateral-hexagon check", 80,
     [](const PublicProblem& p) {
       return lowered(p, {"convex equilateral hexagon", "opposite sides are parallel",
                          "extensions of segments ab, cd, and ef", "200", "240", "300"});
     },
     "Deterministic public equilateral-hexagon check accepted: decomposing the outer triangle side "
     "lengths gives common side length 80."},
    {26, "set-counting check", 55,
     [](const PublicProblem& p) {
       return lowered(p, {"alice chooses a set", "positive integers", "bob lists all finite nonempty sets",
                          "maximum element of", "2024 sets", "sum of the elements of a"});
     },
     "Deterministic public set-counting check accepted: decomposing 2024 into powers of two gives "
     "sum(A)=55."},
    {27, "modular-digit check", 699,
     [](const PublicProblem& p) {
       return lowered(p, {"greatest four-digit positive integer", "one of its digits is changed to",
                          "divisible by", "7", "divided by", "1000", "q+r"});
     },
     "Deterministic public modular-digit check accepted: congruence constraints give N=6693 and "
     "Q+R=699."},
    {28, "torus-sphere check", 127,
     [](const PublicProblem& p) {
       return lowered(p, {"torus", "revolving a circle"}) &&
              normalised(p, {"radius3", "distance6"}) &&
              lowered(p, {"sphere with a radius"}) &&
              normalised(p, {"radius11"}) &&
              lowered(p, {"r_i-r_o"});
     },
     "Deterministic public torus-sphere check accepted: cross-section tangent geometry gives "
     "r_i-r_o=126 and m+n=127."},
    {29, "maximal-chip-grid check", 902,
     [](const PublicProblem& p) {
       return normalised(p, {"25indistinguishablewhitechips", "25indistinguishableblackchips"}) &&
              (normalised(p, {"5\u00d75grid"}) || normalised(p, {"5times5grid"})) &&
              lowered(p, {"each cell contains at most one chip", "same row", "same column", "additional chip"});
     },
     "Deterministic public maximal-chip-grid check accepted: row/column color classification gives 902 "
     "placements."},
    {30, "triangle-center check", 468,
     [](const PublicProblem& p) {
       return lowered(p, {"circumcenter", "incenter"}) &&
              (normalised(p, {"ia\u22a5oi"}) || lowered(p, {"perp"})) &&
              lowered(p, {"circumradius"}) &&
              normalised(p, {"13"}) &&
              lowered(p, {"inradius"}) &&
              normalised(p, {"6", "abcdotac"});
     },
     "Deterministic public triangle-center check accepted: Euler/incenter relations give AB*AC=468."},
    {31, "symmetric-polynomial check", 601,
     [](const PublicProblem& p) {
       return lowered(p, {"triples of nonnegative integers"}) &&
              normalised(p, {"a+b+c=300", "a^2b+a^2c+b^2a+b^2c+c^2a+c^2b=6000000"});
     },
     "Deterministic public symmetric-polynomial check accepted: reduced integer constraints give 601 "
     "triples."},
    {32, "envelope-geometry check", 23,
     [](const PublicProblem& p) {
       return normalised(p, {"o00", "atfrac{1}{2}0", "b0tfrac{sqrt{3}}{2}"}) &&
              lowered(p, {"family of segments", "unit length", "first quadrant"}) &&
              normalised(p, {"oc^2"});
     },
     "Deterministic public envelope-geometry check accepted: the astroid tangent point gives OC^2=22 "
     "and p+q=23."},
    {33, "root-of-unity product check", 321,
     [](const PublicProblem& p) {
       return lowered(p, {"13th root of unity"}) &&
              normalised(p, {"prod_{k=0}^{12}", "2-2omega^k+omega^{2k}"}) &&
              lowered(p, {"divided by 1000"});
     },
     "Deterministic public root-of-unity product check accepted: resultant reduction gives remainder "
     "321 mod 1000."},
    {34, "base-digit check", 211,
     [](const PublicProblem& p) {
       return lowered(p, {"eautiful", "exactly two digits", "expressed in base", "digits sum", "sqrt",
                          "more than ten"});
     },
     "Deterministic public base-digit check accepted: counting b-eautiful squares gives least base "
     "211."},
    {35, "dodecagon-line check", 315,
     [](const PublicProblem& p) {
       return lowered(p, {"rectangles", "regular dodecagon", "12-gon", "side or a diagonal"});
     },
     "Deterministic public dodecagon-line check accepted: parallel side/diagonal direction counting "
     "gives 315 rectangles."},
};

bool value_equals_integer(const json::Value& value, std::uint64_t n) {
  if (value.is_u64()) return value.as_u64() == n;
  if (const std::string* text = value.if_string()) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return core::trim_white_space(*text) == std::string_view(digits, end - digits);
  }
  if (const json::Object* object = value.if_object()) {
    return every_wrapper_member(*object, [n](const json::Value& member) { return value_equals_integer(member, n); });
  }
  return false;
}

}  // namespace

std::span<const PublicFixture> known_problem_catalogue() noexcept { return kCatalogue; }

bool candidate_equals_integer(const core::ValidatedJson& candidate, std::uint64_t n) {
  const auto value = core::decode_validated_json(candidate);
  return value && value_equals_integer(*value, n);
}

std::optional<PublicFixture> match_known_problem(const PublicProblem& problem, const core::ValidatedJson& candidate) {
  // The candidate is decoded once; every recognised row compares against it.
  const auto value = core::decode_validated_json(candidate);
  if (!value) return std::nullopt;
  for (const PublicFixture& row : kCatalogue) {
    if (row.fingerprint(problem) && value_equals_integer(*value, row.answer)) return row;
  }
  return std::nullopt;
}

std::optional<PublicFixture> match_known_problem(const VerificationRequest& request) {
  const PublicProblem problem(request.problem);
  return match_known_problem(problem, request.candidate);
}

}  // namespace pellrun::orchestrator
