/*
 * Filters capability names down to the known helpers, judges whether a tool intent's arguments
 * suffice to run one, and supplies the tables and the rule-based choice used to pick a helper. The
 * catalogue, the menu and the heuristic work from the helper list passed in and offer nothing
 * outside it. The argument check instead looks only at the intent itself. No state is kept between
 * calls; the tables are constants.
 */
#include "reasoning/planning/exact_helpers.h"

#include <algorithm>

#include "core/text.h"
#include "reasoning/analysis/classification.h"
#include "reasoning/planning/public_equations.h"

namespace pellrun::reasoning {
namespace {

// The row order is the order the model sees. The operation names must match labels that
// parse_operation_choice accepts, and each must lead there to the same helper as in this table.
constexpr ExactOperationBranch kCatalogue[] = {
    {"symbolic_expression", kSympySimplify,
     "The public task asks to simplify, canonicalize, factor, expand, or exactly evaluate a symbolic expression."},
    {"equation_solution", kSympySolve,
     "The public task asks to find roots or a finite solution set for an explicit equation or algebraic relation."},
    {"integer_factorization", kPariFactor,
     "The public task or derivation reduces finite divisibility, modular arithmetic, or base arithmetic to factoring "
     "one explicit public integer."},
    {"integer_gcd", kPariGcd,
     "The public task or derivation requires the exact greatest common divisor of two explicit public integers."},
};

struct UseWhen {
  std::string_view helper;
  std::string_view text;
};
// Holds one row per helper, so each name yields at most one menu entry. The order of rows has no
// effect, because the menu follows the order of the names given.
constexpr UseWhen kUseWhen[] = {
    {kPariGcd, "Use when public reasoning requires the exact greatest common divisor of two explicit integers."},
    {kPariFactor,
     "Use when public reasoning reduces a number-theory, divisibility, modular-arithmetic, or base-arithmetic step "
     "to factoring one explicit integer."},
    {kSympySolve,
     "Use when the public problem or plan asks for roots, equation solutions, or a finite exact solution set for an "
     "algebraic relation."},
    {kSympySimplify,
     "Use when the public problem or plan contains an exact algebraic/trigonometric expression that should be "
     "canonicalized, simplified, factored, expanded, or evaluated symbolically."},
};

constexpr std::string_view kOutputNeededNext =
    "If selected, a later MathRelationIRV1 step will describe the public expression or relation; do not write tool "
    "arguments here.";

bool has(std::span<const std::string> helpers, std::string_view name) {
  return std::find(helpers.begin(), helpers.end(), name) != helpers.end();
}

// A JSON integer (no fraction or exponent) within the signed 64-bit range.
std::optional<std::int64_t> integer_of(const json::Value* v) {
  if (v == nullptr) return std::nullopt;
  if (v->is_i64()) return v->as_i64();
  // The bound is tested before the cast, so 9223372036854775808, one above the signed maximum, is
  // refused instead of turning negative.
  if (v->is_u64() && v->as_u64() <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(v->as_u64());
  return std::nullopt;
}

bool non_blank_text(const json::Value* v) { return v != nullptr && v->is_string() && !core::is_blank(v->as_string()); }

bool non_blank_text_array(const json::Value* v) {
  // The empty array needs its own test, since all_of is true for an empty range.
  if (v == nullptr || !v->is_array() || v->as_array().empty()) return false;
  return std::all_of(v->as_array().begin(), v->as_array().end(), [](const json::Value& e) { return non_blank_text(&e); });
}

// Checks types and basic ranges only; it does not parse the mathematics inside the strings.
// Additional members in `args` are ignored.
bool args_complete(std::string_view capability, const json::Object& args) {
  if (capability == kPariGcd) {
    const auto a = integer_of(args.find("a"));
    const auto b = integer_of(args.find("b"));
    // The gcd of 0 and 0 is the one excluded pair: a=0, b=12 passes, and so do negative values.
    return a && b && !(*a == 0 && *b == 0);
  }
  if (capability == kPariFactor) {
    const auto n = integer_of(args.find("n"));
    // Zero, one and negative numbers are refused; 2 is the smallest accepted value.
    return n && *n > 1;
  }
  if (capability == kSympySolve) {
    // Either the single form or the system form must be complete in itself. An "equation" paired
    // with "vars" does not count, and the two arrays of the system form are not compared in
    // length.
    return (non_blank_text(args.find("equation")) && non_blank_text(args.find("var"))) ||
           (non_blank_text_array(args.find("equations")) && non_blank_text_array(args.find("vars")));
  }
  if (capability == kSympySimplify) return non_blank_text(args.find("expr"));
  return false;
}

// The view points into `object` and is valid only while that value lives. A missing member and one
// that is not a string both read as empty text.
std::string_view string_member(const json::Value& object, std::string_view name) {
  const json::Value* v = object.find(name);
  return v != nullptr && v->is_string() ? std::string_view(v->as_string()) : std::string_view();
}

bool contains_any_char(std::string_view text, std::string_view chars) {
  return text.find_first_of(chars) != std::string_view::npos;
}

bool contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

}  // namespace

json::Value ExactOperationBranch::to_value() const {
  json::Object o;
  o.insert_or_assign("mapped_helper", json::Value(mapped_helper));
  o.insert_or_assign("meaning", json::Value(meaning));
  o.insert_or_assign("operation", json::Value(operation));
  return json::Value(std::move(o));
}

json::Value ExactHelperMenuEntry::to_value() const {
  json::Object o;
  o.insert_or_assign("choice", json::Value(choice));
  o.insert_or_assign("output_needed_next", json::Value(output_needed_next));
  o.insert_or_assign("use_when", json::Value(use_when));
  return json::Value(std::move(o));
}

// This set, args_complete, the two tables and the label mapping in parse_operation_choice must
// agree. A helper added here alone would pass the name filter, but its arguments would never count
// as complete.
bool is_reviewed_exact_helper(std::string_view name) noexcept {
  return name == kPariGcd || name == kPariFactor || name == kSympySolve || name == kSympySimplify;
}

std::vector<std::string> collect_exact_helper_names(std::span<const std::string> capability_names) {
  std::vector<std::string> out;
  for (const std::string& name : capability_names) {
    if (is_reviewed_exact_helper(name)) out.push_back(name);
  }
  return out;
}

// The name is checked before the arguments, so an intent for any other capability is false no
// matter how well filled it is.
bool tool_intent_args_complete(const json::Value& tool_intent) {
  const json::Value* capability = tool_intent.find("capability");
  if (capability == nullptr || !capability->is_string() || !is_reviewed_exact_helper(capability->as_string())) {
    return false;
  }
  const json::Value* args = tool_intent.find("args");
  return args != nullptr && args->is_object() && args_complete(capability->as_string(), args->as_object());
}

bool blueprint_has_args_tool_intent(const json::Value& blueprint) {
  const json::Value* steps = blueprint.find("steps");
  if (steps == nullptr || !steps->is_array()) return false;
  for (const json::Value& step : steps->as_array()) {
    const json::Value* intents = step.find("tool_intents");
    // A step without an intent array is passed over, so one in a later step can still count.
    if (intents == nullptr || !intents->is_array()) continue;
    for (const json::Value& intent : intents->as_array()) {
      if (tool_intent_args_complete(intent)) return true;
    }
  }
  return false;
}

std::vector<ExactOperationBranch> collect_exact_operation_catalogue(std::span<const std::string> helpers) {
  std::vector<ExactOperationBranch> out;
  // Walks the table rather than the names, so a helper given twice still yields one row, whereas
  // describe_exact_helpers would list it twice.
  for (const ExactOperationBranch& row : kCatalogue) {
    if (has(helpers, row.mapped_helper)) out.push_back(row);
  }
  return out;
}

std::vector<ExactHelperMenuEntry> describe_exact_helpers(std::span<const std::string> helpers) {
  std::vector<ExactHelperMenuEntry> out;
  for (const std::string& name : helpers) {
    for (const UseWhen& row : kUseWhen) {
      if (row.helper == name) out.push_back(ExactHelperMenuEntry{name, row.text, kOutputNeededNext});
    }
  }
  return out;
}

// Tries the rules from most to least specific and returns at the first match. The blueprint serves
// only to widen the combinatorial and algebraic gates; the expressions themselves are looked for
// in the problem text.
std::optional<std::string> choose_exact_helper_heuristically(const PlannerRequest& request,
                                                             const json::Value& blueprint,
                                                             std::span<const std::string> helpers) {
  const std::string prior = core::ascii_lower(request.math_signature_prior);
  const std::string problem = core::ascii_lower(request.problem);
  const json::Value* signature = blueprint.find("math_signature");
  const std::string domain_text = core::ascii_lower(signature != nullptr ? string_member(*signature, "domain") : "");
  const std::string strategy = core::ascii_lower(string_member(blueprint, "strategy"));
  const bool simplify = has(helpers, kSympySimplify);
  const bool solve = has(helpers, kSympySolve);

  // The classifier runs only when a test needs it, and at most once.
  std::optional<MathDomain> domain;
  // Caches the classification for the whole call. The tests on the prior stand first in their
  // conditions, so a prior that already names the domain avoids the classifier there.
  auto problem_domain = [&] {
    if (!domain) domain = classify_math_domain(request.problem);
    return *domain;
  };

  if (simplify) {
    const bool combinatorial = contains(prior, "combinatorics") || problem_domain() == MathDomain::Combinatorics ||
                               contains(domain_text, "combinatorics");
    // Being combinatorial is not enough: a subset parity count must also be extractable. Otherwise
    // control goes on to the algebraic rules instead of giving up.
    if (combinatorial && extract_subset_parity_count(request.problem)) return std::string(kSympySimplify);
  }
  // A substring test, so a prior such as "linear_algebra" opens the gate too.
  const bool algebraic = contains(prior, "algebra") || problem_domain() == MathDomain::Algebra ||
                         problem_domain() == MathDomain::LinearAlgebra ||
                         problem_domain() == MathDomain::AbstractAlgebra || contains(domain_text, "algebra") ||
                         contains(strategy, "symbolic_algebra");
  if (!algebraic) return std::nullopt;
  // Must precede the equation rule. A root-sum problem usually mentions roots and contains an
  // equals sign, so the next test would send it to sympy_solve.
  if (simplify && extract_root_sum(request.problem)) return std::string(kSympySimplify);
  // Needs a cue word, an equals sign and one of the listed letters. "Solve x^2 = 4" has all three
  // and gives sympy_solve, provided that helper is available and the algebraic gate was passed.
  if (solve &&
      (contains(problem, "solve") || contains(problem, "root") || contains(problem, "solution") ||
       contains(problem, "equation")) &&
      contains(problem, "=") && contains_any_char(problem, "abctxyz")) {
    return std::string(kSympySolve);
  }
  // The word alone does not suffice; a bracket, power, product or quotient sign must appear.
  // "Simplify (x+1)^2" qualifies, "Simplify x + x" gives no helper.
  if (simplify && contains(problem, "simplify") && contains_any_char(problem, "()^*/")) {
    return std::string(kSympySimplify);
  }
  return std::nullopt;
}

}  // namespace pellrun::reasoning
