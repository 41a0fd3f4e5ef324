/*
 * Sorts a problem text by keyword into a domain, then adds a task-form weight, a capped bonus for
 * text features and a domain weight into a score that picks the difficulty and risk band. Domain
 * groups are tried in table order and the first match wins, whereas task forms are all tested and
 * then reduced to one. Keywords are compared with a lower-cased copy, while length and punctuation
 * are measured on the original text. The tables are constants and no state is kept between calls.
 */
#include "reasoning/analysis/classification.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include <string.h>

#include "core/text.h"
#include "reasoning/analysis/unicode_lower.h"

namespace pellrun::reasoning {
namespace {

using Keywords = std::initializer_list<std::string_view>;

// The keyword list is an initializer_list, which does not own its strings; it stays valid because
// the tables using it are namespace-scope constants. A group built from a temporary list at run
// time would dangle.
struct DomainGroup {
  MathDomain domain;
  Keywords keywords;
};

// The domain lexicon, tested in this order. Number theory sits between
// RealAnalysis and LinearAlgebra with its geometry guard (below).
const DomainGroup kGroupsBeforeNumberTheory[] = {
    {MathDomain::Pde,
     {"partial differential", "heat equation", "wave equation", "laplace equation", "poisson equation", "dirichlet",
      "neumann", "navier-stokes", "偏微分", "pde"}},
    {MathDomain::ComplexAnalysis,
     {"contour", "residue", "residues", "holomorphic", "laurent", "cauchy", "pole", "residue at", "complex number",
      "real part", "|z|", "留数", "极点", "复分析"}},
    {MathDomain::DifferentialGeometry, {"riemannian", "curvature", "geodesic", "ricci", "黎曼", "曲率"}},
    {MathDomain::Topology,
     {"fundamental group", "homology", "homotopy", "homeomorph*", "topological", "拓扑"}},
    {MathDomain::Ode, {"runge-kutta", "initial value problem", "ordinary differential", "常微分", "ode"}},
    {MathDomain::NumericalAnalysis,
     {"quadrature", "numerical error", "finite difference", "floating point", "数值分析"}},
    {MathDomain::Optimization,
     {"kkt", "convex optimization", "linear program", "optimal control", "minimum value", "maximum value",
      "minimizes", "maximizes", "最优化"}},
    {MathDomain::Combinatorics,
     {"generating function", "combinator*", "counting", "number of subsets", "subsets of", "subset of",
      "finite set", "number of ways", "ways to", "number of triples", "number of pairs", "nonnegative integers",
      "positive integers", "grid", "unit cells", "row and column", "placement", "colored", "coloring", "rotated",
      "rotation", "regular octagon", "unique mode", "median", "sum of the squares", "ramsey", "burnside",
      "pigeonhole", "greedy algorithm", "coin denominations", "collection of coins", "number of values", "组合"}},
    {MathDomain::Statistics,
     {"maximum likelihood", "estimator", "confidence interval", "hypothesis test", "统计"}},
    {MathDomain::Probability, {"expected value", "stopping time", "random variable", "probability", "概率"}},
    {MathDomain::FunctionalAnalysis,
     {"bounded linear operator", "banach", "hilbert", "operator is compact", "泛函"}},
    {MathDomain::RealAnalysis, {"uniformly", "uniform convergence", "real functions", "measure theory", "实分析"}},
};

const Keywords kNumberTheory = {
    "prime", "primes", "divisib*", "congruence", "diophantine", "number theory", "modulo", "mod ", "remainder",
    "quotient", "digit", "digits", "integer base", "integer bases", "base arithmetic", "base-arithmetic",
    "base representation", "base-b", "_b", "数论"};
// A single word from this list vetoes NumberTheory, however many of its keywords matched.
const Keywords kNumberTheoryGuard = {"triangle", "circle", "coordinate plane", "x-axis", "y-axis",
                                         "segment",  "sphere", "torus",            "tangent", "radius"};

// Order decides in this table too: a text with both "matrix" and "polynomial" becomes
// LinearAlgebra because that group comes first. Broad words of the last group, such as
// "equation*", count only when no earlier group has matched, so moving that group up would change
// many results.
const DomainGroup kGroupsAfterNumberTheory[] = {
    {MathDomain::LinearAlgebra,
     {"eigenvalue*", "eigenvector*", "matrix", "matrices", "determinant", "linear algebra", "线性代数"}},
    {MathDomain::AbstractAlgebra,
     {"finite group", "finite field", "cyclic group", "ring", "field extension", "abstract algebra", "有限域",
      "抽象代数"}},
    {MathDomain::Geometry,
     {"triangle", "circle", "angle", "euclidean geometry", "coordinate plane", "x-axis", "y-axis", "diagonal",
      "diagonals", "segment", "segments", "sphere", "torus", "hyperbola", "ellipse", "parabola", "rhombus",
      "tangent", "radius", "radii", "inradius", "几何"}},
    {MathDomain::Calculus,
     {"integral", "integrals", "\\int", "derivative", "differentiate", "inverse function", "unit interval",
      "微积分"}},
    {MathDomain::Algebra,
     {"polynomial*", "factor", "factors", "factoring", "factorization", "equation*", "algebraic equation",
      "constant speed", "kilometers per hour", "miles per hour", "minutes spent", "takes her", "takes him",
      "takes them", "多项式", "方程", "因式分解"}},
};

struct FormKeywords {
  TaskForm form;
  Keywords keywords;
};

// Each form has a single row, and the score relies on it: matching rows are counted as forms, so
// splitting one form over two rows would make it look like two. Rows may overlap, as "find all"
// marks Enumerate while its "find" marks Compute; the scoring step settles such cases.
const FormKeywords kFormKeywords[] = {
    {TaskForm::Prove, {"prove", "show that", "求证", "证明", "证明下列", "判断", "是否成立"}},
    {TaskForm::Disprove, {"counterexample", "反例", "否定"}},
    {TaskForm::Classify, {"classify", "classification", "discuss", "分类", "分类讨论", "讨论参数", "参数"}},
    {TaskForm::Enumerate,
     {"find all", "all solutions", "how many", "count", "enumerate", "求所有", "所有", "求个数", "共有多少",
      "所有解", "全部"}},
    {TaskForm::Solve, {"solve", "root", "equation", "system", "解", "方程", "求解"}},
    {TaskForm::Optimize, {"minimum", "maximum", "minimize", "maximize", "optimal", "最大值", "最小值", "最优"}},
    {TaskForm::Approximate, {"approximate", "numerical", "近似", "数值"}},
    {TaskForm::Construct, {"construct", "give an example", "构造", "给出"}},
    {TaskForm::Compute,
     {"compute", "evaluate", "determine", "find", "calculate", "求", "计算", "确定", "推导"}},
};

constexpr std::uint16_t form_weight(TaskForm form) noexcept {
  switch (form) {
    case TaskForm::Compute: return 180;
    case TaskForm::Solve: return 360;
    case TaskForm::Enumerate: return 470;
    case TaskForm::Prove: return 500;
    case TaskForm::Classify: return 620;
    case TaskForm::Optimize: return 430;
    case TaskForm::Approximate: return 360;
    case TaskForm::Construct: return 520;
    case TaskForm::Disprove: return 540;
    case TaskForm::Mixed: return 600;
  }
  // Reached only by a value outside the enumeration. The switch has no default, which lets a
  // compiler warn when a new form has no weight.
  return 0;
}

// Indexed by MathDomain.
constexpr std::array<std::uint16_t, kMathDomainCount> kDomainWeights{
    80,   // Algebra
    120,  // NumberTheory
    120,  // Combinatorics
    80,   // Geometry
    220,  // DifferentialGeometry
    220,  // Topology
    120,  // RealAnalysis
    280,  // ComplexAnalysis
    220,  // FunctionalAnalysis
    160,  // ODE
    220,  // PDE
    120,  // LinearAlgebra
    280,  // AbstractAlgebra
    160,  // Probability
    160,  // Statistics
    280,  // Optimization
    280,  // NumericalAnalysis
    80,   // Calculus
    0,    // General
};

// Each of these four lists earns its bonus once, whether one of its words matches or several. A
// word may stand in more than one list, so "find all" can raise both the all-solutions bonus and
// the request test below.
const Keywords kQuantifierBonus = {"for all", "exists", "unique", "任意", "存在", "唯一"};
const Keywords kParameterBonus = {"parameter", "lambda", "alpha", "参数", "分类讨论"};
const Keywords kStructureBonus = {"irreducible", "galois", "sylow", "cohomology", "homology", "quotient",
                                      "不可约", "伽罗瓦", "商环", "上同调", "同调"};
const Keywords kAllSolutionsBonus = {"all solutions", "find all", "求所有", "所有解",
                                         "necessary and sufficient", "充要"};
// This list and the next two work together: a text must match all three to earn the contest
// points. "Find the least positive integer divisible by 6" does so through "find", "least positive
// integer" and "divisible".
const Keywords kRequestWords = {"find", "what is", "compute", "determine", "calculate", "求", "计算", "确定"};
const Keywords kAnswerShapeWords = {"m+n", "m + n", "relatively prime", "least positive integer",
                                        "least prime", "sum of the squares", "can be written", "positive integers",
                                        "unique mode", "median", "number of minutes", "minutes"};
const Keywords kContestTopicWords = {"constant speed", "kilometers per hour", "miles per hour", "minutes spent",
                                         "takes her", "takes him", "takes them", "probability", "divisible",
                                         "divisibility", "congruence", "modulo", "rotation", "rotated", "colored",
                                         "coloring", "triangle", "circle", "tangent", "polynomial", "integer"};

constexpr std::uint16_t kQuantifierPoints = 160;
constexpr std::uint16_t kParameterPoints = 170;
constexpr std::uint16_t kStructurePoints = 220;
constexpr std::uint16_t kAllSolutionsPoints = 180;
constexpr std::uint16_t kContestPoints = 420;
constexpr std::uint16_t kRelationPoints = 35;   // per <, =, >, ≤, ≥
constexpr std::uint16_t kSeparatorPoints = 20;  // per , ; ， ；
constexpr std::uint16_t kBackslashPoints = 18;  // per backslash, at most 12 counted
// With 18 points each, backslashes add at most 216, so heavy formula markup cannot fill the text
// bonus alone.
constexpr std::size_t kMaxBackslashes = 12;
constexpr std::size_t kBytesPerLengthPoint = 140;
// The length term reaches this limit at 35000 bytes, since 250 times 140 is 35000.
constexpr std::uint16_t kMaxLengthTerm = 250;
// The five keyword bonuses alone could add up to 1150, so this cap is what keeps the text features
// from outweighing everything else.
constexpr std::uint16_t kMaxTextBonus = 650;
constexpr std::uint16_t kMaxScore = 1000;
constexpr std::uint16_t kMultiStepFrom = 320;
constexpr std::uint16_t kCompetitionHardFrom = 650;

// Adds in 64 bits and clamps to 65535, so a large count cannot wrap a 16-bit bonus round to a
// small one.
constexpr std::uint16_t sat_add(std::uint16_t a, std::uint64_t b) noexcept {
  const std::uint64_t s = static_cast<std::uint64_t>(a) + b;
  return s > 65535 ? std::uint16_t{65535} : static_cast<std::uint16_t>(s);
}

// The division detects a too-large product before it is computed, and the test for zero guards
// that division. For 2000 relations at 35 points, 65535 / 2000 is 32, which is below 35, so the
// result is 65535 rather than 70000.
std::uint64_t sat_mul(std::uint64_t a, std::uint64_t b) noexcept {
  if (a != 0 && b > 65535 / a) return 65535;
  return std::min<std::uint64_t>(a * b, 65535);
}

bool any_matches(std::string_view lowered, Keywords keywords) noexcept {
  for (auto k : keywords) {
    if (keyword_matches(lowered, k)) return true;
  }
  return false;
}

// Position of the first occurrence of `needle` in `text` at or after `from`
// (glibc's memmem skips far faster than a first-byte scan on prose).
std::size_t find_from(std::string_view text, std::string_view needle, std::size_t from) noexcept {
  // Without this test the unsigned subtraction below would wrap and the search would read past the
  // text.
  if (from > text.size()) return std::string_view::npos;
  const void* hit = ::memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
  return hit == nullptr ? std::string_view::npos : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

// The underscore is not a word byte here, unlike in is_word_char of ascii_text.h, so "x_prime"
// still contains the whole word "prime".
bool is_word_byte(unsigned char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Counts occurrences that do not overlap, resuming after each hit. The needle must not be empty:
// the position would then never advance and the loop would not end.
std::size_t count_occurrences(std::string_view text, std::string_view needle) noexcept {
  std::size_t n = 0;
  for (std::size_t pos = find_from(text, needle, 0); pos != std::string_view::npos;
       pos = find_from(text, needle, pos + needle.size())) {
    ++n;
  }
  return n;
}

}  // namespace

bool keyword_matches(std::string_view text, std::string_view keyword) noexcept {
  if (keyword.empty()) return false;
  bool ascii = true;
  for (unsigned char c : keyword) {
    // A single byte from 0x80 up marks the keyword as non-ASCII UTF-8. Chinese text puts no spaces
    // between words, so a boundary test would have little meaning and a plain substring search is
    // used.
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (!ascii) return find_from(text, keyword, 0) != std::string_view::npos;
  const bool stem = keyword.back() == '*';
  if (stem) {
    keyword.remove_suffix(1);
    // A keyword of just "*" has no stem left and matches nothing.
    if (keyword.empty()) return false;
  }
  std::size_t pos = find_from(text, keyword, 0);
  while (pos != std::string_view::npos) {
    const std::size_t end = pos + keyword.size();
    const bool word_before = pos > 0 && is_word_byte(static_cast<unsigned char>(text[pos - 1]));
    // A stem needs only a free left side, and the end of the text counts as a right boundary. This
    // also keeps text[end] below from being read past the end.
    if (stem || end == text.size()) {
      if (!word_before) return true;
    } else if (!word_before && !is_word_byte(static_cast<unsigned char>(text[end]))) {
      return true;
    }
    // A hit inside a longer word does not end the search. For "ring" in "string ring", the hit at
    // 2 fails because "t" precedes it, and the next one at 7 matches.
    pos = find_from(text, keyword, end);
  }
  return false;
}

// The first matching group ends the search, so a text with both "number of ways" and "probability"
// is Combinatorics, whose group stands before Probability.
MathDomain classify_lowered_math_domain(std::string_view lowered) {
  for (const auto& group : kGroupsBeforeNumberTheory) {
    if (any_matches(lowered, group.keywords)) return group.domain;
  }
  // When a guard word vetoes this match, the text goes on to the later groups: "a circle has a
  // prime radius" ends as Geometry through "circle".
  if (any_matches(lowered, kNumberTheory) && !any_matches(lowered, kNumberTheoryGuard)) {
    return MathDomain::NumberTheory;
  }
  for (const auto& group : kGroupsAfterNumberTheory) {
    if (any_matches(lowered, group.keywords)) return group.domain;
  }
  // The trailing blank in "solve " keeps a text starting with "solver" from counting.
  return core::trim_start_white_space(lowered).starts_with("solve ") ? MathDomain::Algebra : MathDomain::General;
}

MathDomain classify_math_domain(std::string_view text) { return classify_lowered_math_domain(unicode_lower(text)); }

namespace {

// Needs both forms of one text: `lowered` must be the lower-cased copy of `text`, or keywords and
// counts would describe different inputs. As an example, "What is 2 + 2?" matches no form or
// bonus, so it keeps Compute with 180 and, in General, adds 0 for a total of 180.
std::uint16_t score_lowered(std::string_view text, std::string_view lowered, MathDomain domain) {
  // 1-2: the primary task form.
  bool present[static_cast<std::size_t>(TaskForm::Mixed) + 1] = {};
  std::size_t forms = 0;
  for (const auto& f : kFormKeywords) {
    if (any_matches(lowered, f.keywords)) {
      present[static_cast<std::size_t>(f.form)] = true;
      ++forms;
    }
  }
  TaskForm primary = TaskForm::Compute;
  // With no form found, the default Compute stands; with exactly one, the loop looks up which it
  // was.
  if (forms == 1) {
    for (const auto& f : kFormKeywords) {
      if (present[static_cast<std::size_t>(f.form)]) primary = f.form;
    }
  } else if (forms >= 2) {
    // Prove with Compute is settled first, so a text that also matches Enumerate still counts as
    // Prove. Otherwise Enumerate wins over whatever it is paired with, and other mixtures become
    // Mixed at 600.
    if (present[static_cast<std::size_t>(TaskForm::Prove)] && present[static_cast<std::size_t>(TaskForm::Compute)]) {
      primary = TaskForm::Prove;
    } else if (present[static_cast<std::size_t>(TaskForm::Enumerate)]) {
      primary = TaskForm::Enumerate;
    } else {
      primary = TaskForm::Mixed;
    }
  }

  // 3-7: the text bonus, on the input text itself.
  std::uint16_t bonus = static_cast<std::uint16_t>(
      std::min<std::size_t>(text.size() / kBytesPerLengthPoint, kMaxLengthTerm));
  // These counters are 64 bits wide and are clamped only when turned into points.
  std::uint64_t relations = 0, separators = 0, backslashes = 0;
  for (unsigned char c : text) {
    if (c == '<' || c == '=' || c == '>') ++relations;
    if (c == ',' || c == ';') ++separators;
    if (c == '\\') ++backslashes;
  }
  // The signs ≤ and ≥ and the full-width comma and semicolon take several bytes each in UTF-8, so
  // the byte loop above cannot see them and they are searched for as strings.
  relations += count_occurrences(text, "\u2264") + count_occurrences(text, "\u2265");
  separators += count_occurrences(text, "\uFF0C") + count_occurrences(text, "\uFF1B");
  bonus = sat_add(bonus, sat_mul(relations, kRelationPoints));
  bonus = sat_add(bonus, sat_mul(separators, kSeparatorPoints));
  bonus = sat_add(bonus, sat_mul(std::min<std::uint64_t>(backslashes, kMaxBackslashes), kBackslashPoints));
  if (any_matches(lowered, kQuantifierBonus)) bonus = sat_add(bonus, kQuantifierPoints);
  if (any_matches(lowered, kParameterBonus)) bonus = sat_add(bonus, kParameterPoints);
  if (any_matches(lowered, kStructureBonus)) bonus = sat_add(bonus, kStructurePoints);
  if (any_matches(lowered, kAllSolutionsBonus)) bonus = sat_add(bonus, kAllSolutionsPoints);
  if (any_matches(lowered, kRequestWords) && any_matches(lowered, kAnswerShapeWords) &&
      any_matches(lowered, kContestTopicWords)) {
    bonus = sat_add(bonus, kContestPoints);
  }
  // The cap applies before the form and domain weights are added, so those two still separate
  // texts whose bonus is already full.
  bonus = std::min(bonus, kMaxTextBonus);  // 8

  // 9.
  std::uint16_t score = sat_add(form_weight(primary), bonus);
  // The index is not range-checked, so the domain must be a real enumerator, and the weight table
  // must keep the order of MathDomain.
  score = sat_add(score, kDomainWeights[static_cast<std::size_t>(domain)]);
  // The largest parts, 620 for Classify, 650 for the bonus and 280 for the domain, add up to 1550,
  // so this limit is really reached. "Find the minimum value of x, y." stays below it: Mixed 600,
  // one comma 20 and Optimization 280 give 900.
  return std::min(score, kMaxScore);
}

}  // namespace

// Takes the domain as given and does not compare it with the text, so another domain gives another
// score for the same words.
std::uint16_t difficulty_score(std::string_view text, MathDomain domain) {
  return score_lowered(text, unicode_lower(text), domain);
}

Difficulty difficulty_bucket(std::uint16_t score) noexcept {
  if (score < kMultiStepFrom) return Difficulty::Routine;
  if (score < kCompetitionHardFrom) return Difficulty::MultiStep;
  return Difficulty::CompetitionHard;
}

RiskBand risk_band_of(Difficulty difficulty) noexcept {
  switch (difficulty) {
    case Difficulty::Routine: return RiskBand::Low;
    case Difficulty::MultiStep: return RiskBand::Medium;
    case Difficulty::CompetitionHard: return RiskBand::High;
  }
  // A value outside the enumeration falls to the highest band rather than the lowest.
  return RiskBand::High;
}

std::pair<Difficulty, RiskBand> classify_difficulty(std::string_view text) {
  // One lower-cased copy serves both classifiers.
  const std::string lowered = unicode_lower(text);
  const MathDomain domain = classify_lowered_math_domain(lowered);
  const Difficulty difficulty = difficulty_bucket(score_lowered(text, lowered, domain));
  return {difficulty, risk_band_of(difficulty)};
}

}  // namespace pellrun::reasoning
