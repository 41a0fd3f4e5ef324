/*
 * Builds the prompts for the short model turns and turns the two kinds of choice reply back into a
 * helper name or a non-choice. Each prompt joins fixed text pieces around a rendered list of
 * helpers, the problem text and a compact JSON summary of the blueprint. Both reply readers take
 * the same path: strip the fence, parse, reject private markers, read a label, check the
 * confidence, then match the label against the caller's helper list. Renderer and reader should
 * therefore be given the same list, since a helper missing from it is refused however clearly the
 * reply names it.
 */
#include "reasoning/planning/enrichment_prompts.h"

#include <algorithm>
#include <vector>

#include "core/text.h"
#include "json/parser.h"
#include "json/writer.h"
#include "reasoning/planning/exact_helpers.h"
#include "reasoning/planning/planner_reply.h"

namespace pellrun::reasoning {

// The rendered prompt ends with the blueprint summary, so the leading newline starts the note on
// its own line. The note keeps the JSON shape of the first turn, which lets
// parse_exact_helper_choice read this reply too.
const std::string_view kHelperChoiceReviewNote =
    "\nReview instruction: the prior bounded choice did not select an exact helper. Confirm that none is safe only "
    "if no listed helper can make a symbolic expression, algebraic simplification, finite equation-solution set, "
    "integer factorization, or integer gcd check auditable. For base arithmetic, divisibility, congruence, finite "
    "divisor enumeration, or modular integer checks, prefer a number-theory helper when the public derivation can "
    "expose explicit integers for it. If a listed helper clearly matches the public operation, choose that helper "
    "now. Return the same compact JSON object shape and still do not write equations, expressions, tool arguments, "
    "or answers.";

const std::string_view kRelationIrReviewNote =
    "\nSecond-pass review: the prior public relation document did not lower to an available exact helper. Do not "
    "answer the problem. Do not write a final value. If a finite algebra, divisibility, modular, base-arithmetic, "
    "equation-solving, or exact expression subtask can be exposed, return a corrected MathRelationIRV1 with "
    "target.kind mapped to one listed helper. For number theory, prefer deriving the explicit integer for "
    "factor_integer or the two explicit integers for gcd_integer. If no such public helper input exists after a "
    "short reduction, return target.kind=\"unsupported\".";

namespace {

// The JSON catalogue goes between this piece and the next. The operation labels listed in the next
// piece must stay among those parse_operation_choice compares against, or a reply that follows the
// prompt ends as Undecided.
constexpr std::string_view kOperationPiece1 =
    "Classify the public mathematical operation before choosing any tool. This is a route-tree decision, not a tool "
    "call and not a solution. Available operation branches: ";
constexpr std::string_view kOperationPiece2 =
    "; always also allowed: proof_only, unsupported. Return exactly one compact JSON object: "
    "{\"operation\":\"symbolic_expression|equation_solution|integer_factorization|integer_gcd|proof_only|"
    "unsupported\",\"confidence\":0.0,\"public_rationale_summary\":\"short public reason\"}. Pick "
    "integer_factorization for finite integer divisibility, modular arithmetic, or base-arithmetic reductions that "
    "derive one public integer to factor; pick integer_gcd when two public integers require a Euclidean check. Pick "
    "symbolic_expression or equation_solution when that public operation is present and mapped_helper is available; "
    "pick proof_only only for conceptual proof tasks. Do not include markdown, private chain-of-thought, worked "
    "solution, final answer, candidate answer, problem_id, ground_truth, expected/known/official answer, *_answer "
    "fields, equations, expressions, or tool arguments.\nProblem:\n";
// Shared by the three renderers, which each put the summary JSON last, after the problem text.
constexpr std::string_view kSummaryPiece = "\nBlueprint summary:\n";

// The text ends inside an open list, after "none" and a comma, so the renderer has to continue
// with quoted helper names and the next piece closes the bracket.
constexpr std::string_view kHelperPiece1 =
    "Choose whether one exact CAS helper should be used before public reasoning continues. This is a "
    "multiple-choice routing decision, not a tool call and not a solution. Use the helper when it can reduce "
    "symbolic algebra mistakes or make a finite equation-solution set auditable; choose none only for proof-only, "
    "conceptual, or unsupported tasks. Available choices: [\"none\", ";
constexpr std::string_view kHelperPiece2 = "]. Tool menu: ";
// Ends inside an open JSON string: the renderer adds a bar and a name for each helper after the
// first, and the next piece starts with the closing quote.
constexpr std::string_view kHelperPiece3 = ". Return exactly one compact JSON object: {\"choice\":\"none|";
constexpr std::string_view kHelperPiece4 =
    "\",\"confidence\":0.0,\"public_rationale_summary\":\"short public reason\"}. Do not include markdown, private "
    "chain-of-thought, worked solution, final answer, candidate answer, problem_id, ground_truth, "
    "expected/known/official answer, or *_answer fields. Do not write equations, expressions, or tool arguments in "
    "this response.\nProblem:\n";

// The helper names follow this piece as plain text; the next piece begins with the full stop that
// ends the sentence.
constexpr std::string_view kRelationPiece1 =
    "Return one compact public MathRelationIRV1 JSON object only. Describe mathematical relations, not tool syntax. "
    "No SymPy `**`, Python code, prose, markdown, hidden chain-of-thought, worked solution, answer/candidate, "
    "problem_id, ground_truth, expected/known/official answer, or *_answer fields. Downstream CAS capabilities: ";
constexpr std::string_view kRelationPiece2 =
    ". Shape: {\"schema_version\":\"math-relation-ir/v1\",\"problem_kind\":\"algebra|number_theory|geometry|"
    "analytic_geometry|combinatorics|...\",\"variables\":[\"x\"],\"relations\":[{\"relation_id\":\"r1\",\"kind\":"
    "\"equation\",\"lhs\":\"x^2\",\"op\":\"=\",\"rhs\":\"4\"}],\"target\":{\"kind\":\"evaluate_expression|"
    "solve_equation|solve_system|factor_integer|gcd_integer|unsupported\",\"expression\":\"ordinary math "
    "notation\",\"integer\":\"56\",\"integers\":[\"144\",\"60\"],\"variable\":\"x\",\"variables\":[\"x\"],"
    "\"relation_refs\":[\"r1\"],\"quantity\":\"computed quantity\"},\"public_derivation_summary\":\"one short "
    "public reason\"}. For finite integer divisibility, modular arithmetic, or base-arithmetic reductions, do a "
    "short public algebraic reduction before answering: convert public base notation or congruence notation into "
    "ordinary integer expressions, isolate the exact integer whose divisors/factors/gcd control the finite cases, "
    "then use factor_integer or gcd_integer when that integer is explicit. For example, a condition of the public "
    "form A_b divides C_b should be reduced symbolically to an ordinary divisibility statement over b before "
    "choosing the integer helper. Use factor_integer only when it derives one explicit integer to factor; use "
    "gcd_integer only for two explicit integers. Use ^ for powers. If the listed exact tools are not useful for this "
    "problem, use target.kind=\"unsupported\" rather than forcing a tool call.\nProblem:\n";

// How many step goals the relation-document summary shows.
constexpr std::size_t kRelationSummaryStepGoals = 4;

// Copies the member, so the summaries own their data and the blueprint stays untouched. A missing
// member becomes null, which keeps the set of summary keys the same for every blueprint.
json::Value member_or_null(const json::Value& object, std::string_view name) {
  const json::Value* v = object.find(name);
  return v != nullptr ? *v : json::Value();
}

// Gives the relation turn more of the plan than blueprint_summary does: the goals of the first few
// steps instead of the first goal alone.
std::string relation_ir_summary(const json::Value& blueprint) {
  json::Object o;
  o.insert_or_assign("math_signature", member_or_null(blueprint, "math_signature"));
  o.insert_or_assign("normalized_goal", member_or_null(blueprint, "normalized_goal"));
  o.insert_or_assign("strategy", member_or_null(blueprint, "strategy"));
  json::Array goals;
  if (const json::Value* steps = blueprint.find("steps"); steps != nullptr && steps->is_array()) {
    const auto& list = steps->as_array();
    // The limit counts steps looked at, not goals collected. With six steps of which the second
    // has no string goal, the result holds the goals of steps 1, 3 and 4, and step 5 is not used
    // to fill the gap.
    for (std::size_t i = 0; i < list.size() && i < kRelationSummaryStepGoals; ++i) {
      if (const json::Value* goal = list[i].find("goal"); goal != nullptr && goal->is_string()) goals.push_back(*goal);
    }
  }
  // Written even when no goal was found, as an empty array.
  o.insert_or_assign("step_goals", json::Value(std::move(goals)));
  return json::to_compact_string(json::Value(std::move(o)));
}

// The object of a choice reply, or nullopt when it is unreadable, not an
// object or carries a private marker.
std::optional<json::Value> read_choice_reply(std::string_view reply) {
  // Models often wrap JSON in a Markdown fence, which would make the parse fail, so it is removed
  // first.
  auto parsed = json::parse(strip_code_fence(reply));
  // The order matters: the parsed value may be dereferenced only after the first test. The marker
  // scan covers the whole reply, so a marker in an unused member such as the rationale also
  // rejects an otherwise good choice.
  if (!parsed || !parsed->is_object() || json_has_private_marker(*parsed)) return std::nullopt;
  return std::move(*parsed);
}

// The label: `primary`, or `fallback` only when `primary` is absent.
std::optional<std::string> read_label(const json::Value& reply, std::string_view primary, std::string_view fallback) {
  const json::Value* label = reply.find(primary);
  if (label == nullptr) label = reply.find(fallback);
  // A primary member of the wrong type is not rescued by the fallback:
  // {"operation":5,"choice":"integer_gcd"} gives no label.
  if (label == nullptr || !label->is_string()) return std::nullopt;
  // Only surrounding white space is forgiven. Case is kept, so "Integer_GCD" matches none of the
  // labels later on.
  return std::string(core::trim_white_space(label->as_string()));
}

// The default lies inside the accepted range, so a reply that leaves the confidence out is still
// usable.
double read_confidence(const json::Value& reply) {
  const json::Value* c = reply.find("confidence");
  return c != nullptr && c->is_number() ? c->number_as_double() : kDefaultChoiceConfidence;
}

// Both ends are included: 0.25 and 1.0 pass, 0.2 and 1.5 do not. A NaN fails both comparisons and
// is refused as well.
bool in_range(double confidence) { return confidence >= kMinChoiceConfidence && confidence <= kMaxChoiceConfidence; }

bool is_one_of(std::string_view label, std::initializer_list<std::string_view> labels) {
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

bool has(std::span<const std::string> helpers, std::string_view name) {
  return std::find(helpers.begin(), helpers.end(), name) != helpers.end();
}

}  // namespace

// The short summary, used as is in the helper-choice prompt.
std::string blueprint_summary(const json::Value& blueprint) {
  json::Object o;
  json::Value first_goal;
  // The emptiness test must come before front(), which needs at least one element. When any of
  // these tests fails, first_goal keeps its initial null.
  if (const json::Value* steps = blueprint.find("steps"); steps != nullptr && steps->is_array() &&
                                                         !steps->as_array().empty()) {
    first_goal = member_or_null(steps->as_array().front(), "goal");
  }
  o.insert_or_assign("first_step_goal", std::move(first_goal));
  o.insert_or_assign("math_signature", member_or_null(blueprint, "math_signature"));
  o.insert_or_assign("normalized_goal", member_or_null(blueprint, "normalized_goal"));
  o.insert_or_assign("strategy", member_or_null(blueprint, "strategy"));
  return json::to_compact_string(json::Value(std::move(o)));
}

// Takes the summary as ready text, unlike the other two renderers, which build it from the
// blueprint themselves.
std::string render_operation_choice_prompt(std::span<const std::string> helpers, std::string_view problem,
                                           std::string_view summary) {
  json::Array catalogue;
  // Only rows whose helper is available are shown, although the fixed text after them names all
  // four operations. That is why the reader checks availability again.
  for (const ExactOperationBranch& row : collect_exact_operation_catalogue(helpers)) catalogue.push_back(row.to_value());
  std::string prompt(kOperationPiece1);
  prompt += json::to_compact_string(json::Value(std::move(catalogue)));
  prompt += kOperationPiece2;
  prompt += problem;
  prompt += kSummaryPiece;
  prompt += summary;
  return prompt;
}

// Maps an operation label to the helper that performs it. Operation names are expected here, not
// helper names: "pari_gcd" itself matches no branch and gives Undecided.
OperationDecision parse_operation_choice(std::string_view reply, std::span<const std::string> helpers) {
  using Kind = OperationDecision::Kind;
  const OperationDecision undecided{Kind::Undecided, {}};
  auto object = read_choice_reply(reply);
  if (!object) return undecided;
  auto label = read_label(*object, "operation", "choice");
  // Checked before any label is interpreted, so "proof_only" with confidence 0.1 is Undecided
  // rather than a firm NoTool.
  if (!label || !in_range(read_confidence(*object))) return undecided;
  // "unsupported" is not in this list, although the prompt offers it; it falls through to
  // Undecided, so the two refusals stay distinct for the caller.
  if (is_one_of(*label, {"none", "no_tool", "proof_only"})) return OperationDecision{Kind::NoTool, {}};
  std::string_view helper;
  // Each branch also takes the matching target.kind name of the relation document, such as
  // "gcd_integer", because the model may mix the two vocabularies.
  if (is_one_of(*label, {"gcd", "integer_gcd", "gcd_integer"})) {
    helper = kPariGcd;
  } else if (is_one_of(*label, {"factor", "factor_integer", "integer_factorization"})) {
    helper = kPariFactor;
  } else if (is_one_of(*label, {"roots", "solve_equation", "equation_solution"})) {
    helper = kSympySolve;
  } else if (is_one_of(*label, {"symbolic_expression", "simplify_expression", "evaluate_expression"})) {
    helper = kSympySimplify;
  } else {
    return undecided;
  }
  // A known operation without its helper is Undecided, not NoTool: "integer_gcd" with only
  // "sympy_solve" available picks nothing.
  if (!has(helpers, helper)) return undecided;
  return OperationDecision{Kind::Helper, std::string(helper)};
}

// Shows the helpers three times: as a quoted list, as a described menu and as the pattern for the
// "choice" member. For pari_gcd and sympy_solve the list reads ["none", "pari_gcd", "sympy_solve"]
// and the pattern "none|pari_gcd|sympy_solve".
std::string render_helper_choice_prompt(const PlannerRequest& request, const json::Value& blueprint,
                                        std::span<const std::string> helpers) {
  json::Array menu;
  for (const ExactHelperMenuEntry& entry : describe_exact_helpers(helpers)) menu.push_back(entry.to_value());
  std::string prompt(kHelperPiece1);
  // Names are inserted without JSON escaping, so they must be plain identifiers.
  for (std::size_t i = 0; i < helpers.size(); ++i) {
    if (i > 0) prompt += ", ";
    prompt += '"';
    prompt += helpers[i];
    prompt += '"';
  }
  prompt += kHelperPiece2;
  prompt += json::to_compact_string(json::Value(std::move(menu)));
  prompt += kHelperPiece3;
  for (std::size_t i = 0; i < helpers.size(); ++i) {
    if (i > 0) prompt += '|';
    prompt += helpers[i];
  }
  prompt += kHelperPiece4;
  prompt += request.problem;
  prompt += kSummaryPiece;
  prompt += blueprint_summary(blueprint);
  return prompt;
}

// Expects the helper's own name as label, unlike parse_operation_choice. A deliberate "none", a
// low confidence and an unreadable reply all give nullopt, so the caller cannot tell them apart.
std::optional<std::string> parse_exact_helper_choice(std::string_view reply, std::span<const std::string> helpers) {
  auto object = read_choice_reply(reply);
  if (!object) return std::nullopt;
  auto label = read_label(*object, "choice", "capability");
  if (!label || !in_range(read_confidence(*object))) return std::nullopt;
  // Membership in the given list is what admits a label, so an invented tool name is refused in
  // the same way as "none".
  if (is_one_of(*label, {"none", "no_tool", "unsupported"}) || !has(helpers, *label)) return std::nullopt;
  return label;
}

std::string render_relation_ir_prompt(const PlannerRequest& request, const json::Value& blueprint,
                                      std::span<const std::string> chosen) {
  std::string prompt(kRelationPiece1);
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (i > 0) prompt += ", ";
    prompt += chosen[i];
  }
  prompt += kRelationPiece2;
  prompt += request.problem;
  prompt += kSummaryPiece;
  // Uses the summary with several step goals, since a relation may come from a later step than the
  // first.
  prompt += relation_ir_summary(blueprint);
  return prompt;
}

bool json_has_private_marker(const json::Value& value) {
  // An explicit stack of pointers into `value` replaces recursion, so deep nesting costs heap
  // memory rather than call stack. The pointers stay valid because nothing is copied or changed
  // during the walk.
  std::vector<const json::Value*> pending{&value};
  while (!pending.empty()) {
    const json::Value* v = pending.back();
    pending.pop_back();
    if (const std::string* s = v->if_string()) {
      if (text_has_private_marker(*s)) return true;
    } else if (const json::Array* a = v->if_array()) {
      // Pushed back to front so that the first element is popped first and the scan follows
      // document order. The order affects only how soon a marker is found, not the result.
      for (auto it = a->rbegin(); it != a->rend(); ++it) pending.push_back(&*it);
    } else if (const json::Object* o = v->if_object()) {
      // Keys are text from the model as much as values are, so all keys of this object are tested
      // before any of its values is visited. Numbers, booleans and nulls hold no text and are
      // simply dropped.
      for (const json::Member& m : *o) {
        if (text_has_private_marker(m.key)) return true;
      }
      for (auto it = o->end(); it != o->begin();) {
        --it;
        pending.push_back(&it->value);
      }
    }
  }
  return false;
}

}  // namespace pellrun::reasoning
