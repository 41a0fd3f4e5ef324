/*
 * Runs three stages in a row: strings read from the problem text fill a relation document, the
 * document is lowered to a tool call, and the call is admitted into the blueprint. The first stage
 * to fail ends the run, and only its enum value is reported. Within the first stage the readers go
 * from specific to general, because a text that suits a specific one often suits a looser one too.
 * The blueprint is handed to the admission stage alone.
 */
#include "reasoning/planning/route_backed_relations.h"

#include <utility>

#include "core/text.h"
#include "reasoning/planning/exact_helpers.h"
#include "reasoning/ir/expression_lowering.h"
#include "reasoning/planning/tool_call_admission.h"

namespace pellrun::reasoning {
namespace {

constexpr std::string_view kSystemDescription = "route-backed public equation extracted for exact system solving";
constexpr std::string_view kEquationDescription = "route-backed public equation extracted for exact solving";

// Fills the fields shared by the documents built here. Relations, variables and the target fields
// that depend on the kind are left for the caller.
MathRelationIrV1 document(std::string problem_kind, std::string target_kind, std::string quantity,
                          std::string summary) {
  MathRelationIrV1 d;
  d.schema_version = std::string(kMathRelationIrVersion);
  d.problem_kind = std::move(problem_kind);
  d.target.kind = std::move(target_kind);
  d.target.quantity = std::move(quantity);
  d.public_derivation_summary = std::move(summary);
  return d;
}

MathRelationIrV1 expression_document(std::string problem_kind, std::string expression, std::string quantity,
                                     std::string summary) {
  MathRelationIrV1 d = document(std::move(problem_kind), "evaluate_expression", std::move(quantity), std::move(summary));
  d.target.expression = std::move(expression);
  return d;
}

std::optional<MathRelationIrV1> solve_document(std::string_view problem) {
  // The system must be tried first: the single-equation reader looks only at the first "=", so it
  // would reduce a displayed system to one of its equations.
  if (auto system = extract_equation_system(problem)) {
    MathRelationIrV1 d = document("linear_algebra", "solve_system", "ordered solution tuple",
                                  "The public problem asks to solve the displayed equation system.");
    d.relations = route_backed_equation_relations(system->equations);
    d.variables = system->variables;
    // The line above copies the variables and this one moves them. Swapping the two would leave
    // `d.variables` empty.
    d.target.variables = std::move(system->variables);
    // Reading the ids back from the finished relations keeps the references in step with however
    // those ids are formed.
    d.target.relation_refs = collect_relation_ids(d.relations);
    return d;
  }
  if (auto equation = extract_single_equation(problem)) {
    MathRelationIrV1 d = document("algebra", "solve_equation", "finite solution set",
                                  "The public problem asks to solve the displayed equation.");
    // The id given here and the one in relation_refs below must stay the same text, or the target
    // would refer to a relation that does not exist.
    d.relations.push_back(MathRelationV1{"eq1", "equation", std::move(equation->lhs), "=", std::move(equation->rhs),
                                         std::nullopt, std::string(kEquationDescription)});
    d.variables = {equation->variable};
    d.target.variable = std::move(equation->variable);
    d.target.relation_refs = std::vector<std::string>{"eq1"};
    return d;
  }
  return std::nullopt;
}

std::optional<MathRelationIrV1> simplify_document(std::string_view problem) {
  // The two special forms come before the plain "simplify" reading, so a root-sum problem that
  // also says "simplify" is still turned into a RootSum expression.
  if (auto expression = extract_root_sum(problem)) {
    return expression_document("algebra", std::move(*expression), "simplified expression",
                               "The public problem asks to simplify the displayed root-sum expression.");
  }
  if (auto expression = extract_subset_parity_count(problem)) {
    return expression_document(
        "combinatorics", std::move(*expression), "number of parity-constrained subsets",
        "For a consecutive set containing an odd element, toggling one fixed odd element pairs subsets with even and "
        "odd element-sums, so half of all subsets have each parity.");
  }
  constexpr std::string_view kSimplify = "simplify";
  // The offset found in the lower-cased copy is valid in the original because ASCII lower-casing
  // keeps the length. "Simplify: (x^2-1)/(x-1)." gives "(x^2-1)/(x-1)", while "Simplify the
  // fraction" gives nothing, since "the" stops the scan at once.
  const std::size_t at = core::ascii_lower(problem).find(kSimplify);
  if (at == std::string::npos) return std::nullopt;
  if (auto expression = leading_math_expression(problem.substr(at + kSimplify.size()))) {
    return expression_document("algebra", std::move(*expression), "simplified expression",
                               "The public problem asks to simplify the displayed expression.");
  }
  return std::nullopt;
}

}  // namespace

// Numbering from 1 by position keeps ids unique within a document, and the order of the equations
// is preserved.
std::vector<MathRelationV1> route_backed_equation_relations(const std::vector<EquationPair>& equations) {
  std::vector<MathRelationV1> out;
  out.reserve(equations.size());
  for (std::size_t i = 0; i < equations.size(); ++i) {
    out.push_back(MathRelationV1{"eq" + std::to_string(i + 1), "equation", equations[i].lhs, "=", equations[i].rhs,
                                 std::nullopt, std::string(kSystemDescription)});
  }
  return out;
}

std::vector<std::string> collect_relation_ids(const std::vector<MathRelationV1>& relations) {
  std::vector<std::string> out;
  out.reserve(relations.size());
  for (const MathRelationV1& r : relations) out.push_back(r.relation_id);
  return out;
}

// Any other helper name gives nothing, which the caller below reports as NoDocument.
std::optional<MathRelationIrV1> route_backed_document(std::string_view problem, std::string_view helper) {
  if (helper == kSympySolve) return solve_document(problem);
  if (helper == kSympySimplify) return simplify_document(problem);
  return std::nullopt;
}

std::expected<std::string, RouteBackedFailure> lower_route_backed_relations(
    json::Value& blueprint, std::string_view problem, std::span<const std::string> capability_names,
    std::string_view helper) {
  auto doc = route_backed_document(problem, helper);
  if (!doc) return std::unexpected(RouteBackedFailure::NoDocument);
  // The lowering error is replaced by the stage name here, unlike in lower_relation_ir_reply,
  // which hands it on.
  auto call = lower_math_relation_ir(*doc, capability_names);
  if (!call) return std::unexpected(RouteBackedFailure::Lowering);
  if (!admit_lowered_tool_call(blueprint, problem, capability_names, *call)) {
    return std::unexpected(RouteBackedFailure::Admission);
  }
  // Moving the name out is possible only now, after admission has finished reading the call.
  return std::move(call->capability);
}

}  // namespace pellrun::reasoning
