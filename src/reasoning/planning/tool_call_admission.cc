/*
 * Puts one lowered tool call into a blueprint as the sole tool intent of its first step. The edit
 * is made on a copy, which is then serialized, parsed and validated like any other blueprint, and
 * replaces the caller's value only when all checks pass. A call that solves a system also rewrites
 * the first step and drops the later ones. The reply entry point parses and lowers a relation
 * document first and reports which of the three stages failed.
 */
#include "reasoning/planning/tool_call_admission.h"

#include <algorithm>
#include <utility>

#include "core/text.h"
#include "json/writer.h"
#include "reasoning/blueprint/blueprint.h"
#include "reasoning/blueprint/blueprint_validator.h"
#include "reasoning/planning/exact_helpers.h"
#include "reasoning/planning/planner_prompt.h"

namespace pellrun::reasoning {
namespace {

std::unexpected<MathRelationIrError> unsupported() {
  return std::unexpected(MathRelationIrError::of(MathRelationIrError::Kind::UnsupportedShape));
}

// Null, a non-array, an empty array, and an array with a non-string or blank element all give
// false. The empty case needs its own test because all_of is true for no elements.
bool non_blank_text_array(const json::Value* v) {
  if (v == nullptr || !v->is_array() || v->as_array().empty()) return false;
  return std::all_of(v->as_array().begin(), v->as_array().end(),
                     [](const json::Value& e) { return e.is_string() && !core::is_blank(e.as_string()); });
}

// The first step's object, when "steps" is a non-empty array whose first
// element is an object.
json::Object* first_step(json::Value& blueprint) {
  // Each lookup depends on the one before, so a missing or wrongly typed level falls through as
  // null. The result points into `blueprint` and is valid only while that step stays in place.
  json::Object* root = blueprint.if_object();
  json::Value* steps = root != nullptr ? root->find("steps") : nullptr;
  json::Array* list = steps != nullptr ? steps->if_array() : nullptr;
  if (list == nullptr || list->empty()) return nullptr;
  return list->front().if_object();
}

// Builds the whole intent afresh, so nothing of the plan's earlier intents survives. The call is
// marked required and names the problem text as its only input.
json::Value admitted_intent(const LoweredExactToolCall& call) {
  json::Object intent;
  intent.insert_or_assign("args", call.args);
  intent.insert_or_assign("capability", json::Value(call.capability));
  json::Array refs;
  refs.emplace_back("problem_text");
  intent.insert_or_assign("input_refs", json::Value(std::move(refs)));
  intent.insert_or_assign("json_materialization", json::Value(false));
  intent.insert_or_assign("parallel_group", json::Value(kLoweredToolParallelGroup));
  intent.insert_or_assign("reason", json::Value(call.reason));
  intent.insert_or_assign("required", json::Value(true));
  return json::Value(std::move(intent));
}

// The call needs one tool call and a few nodes: max_tool_calls becomes the
// larger of its non-negative integer value and 1 (any other value becomes
// 1), so a plan that already allowed more tool calls keeps them.
void widen_budgets(json::Object& budgets) {
  json::Value& tools = budgets["max_tool_calls"];
  if (!(tools.is_u64() && tools.as_u64() >= 1)) tools = json::Value(1);
  json::Value* nodes = budgets.find("max_nodes");
  // An absent or smaller node budget is raised to the minimum and a larger one is kept. A value
  // that is not an unsigned integer is left as it stands for the later checks to judge.
  if (nodes == nullptr || (nodes->is_u64() && nodes->as_u64() < kAdmittedMinNodes)) {
    budgets.insert_or_assign("max_nodes", json::Value(kAdmittedMinNodes));
  }
}

}  // namespace

// Recognizes a system by the shape of its arguments: the solve capability with both "equations"
// and "vars" as non-empty lists of non-blank text.
bool is_system_call(const LoweredExactToolCall& call) {
  return call.capability == kSympySolve && non_blank_text_array(call.args.find("equations")) &&
         non_blank_text_array(call.args.find("vars"));
}

// Edits the value in place, so the admission code passes its copy. The texts of the first step are
// replaced to describe the system solve, and its dependencies are cleared because no other step
// remains.
std::expected<void, MathRelationIrError> rewrite_system_solve_step(json::Value& blueprint) {
  json::Object* step = first_step(blueprint);
  if (step == nullptr) return unsupported();
  step->insert_or_assign("depends_on", json::Value(json::Array{}));
  step->insert_or_assign("goal", json::Value("solve the displayed equation system exactly"));
  step->insert_or_assign("method", json::Value("reviewed exact system solve from the public equations"));
  step->insert_or_assign("expected_artifact", json::Value("ordered solution tuple"));
  step->insert_or_assign("completion_condition", json::Value("the solution satisfies every displayed equation"));
  step->insert_or_assign("fallback", json::Value("derive the system solution manually"));
  // first_step has already shown that "steps" is a non-empty array, so the lookup cannot be null
  // and begin() + 1 is valid. A plan of three steps keeps only the first.
  json::Array& steps = blueprint.as_object().find("steps")->as_array();
  steps.erase(steps.begin() + 1, steps.end());
  return {};
}

std::expected<void, MathRelationIrError> admit_lowered_tool_call(json::Value& blueprint, std::string_view problem,
                                                                 std::span<const std::string> capability_names,
                                                                 const LoweredExactToolCall& call) {
  // Working on a copy means that each early return below leaves the caller's blueprint as it was.
  json::Value copy = blueprint;
  json::Object* step = first_step(copy);
  json::Value* intents = step != nullptr ? step->find("tool_intents") : nullptr;
  // The step must already have a "tool_intents" array, though it may be empty; a missing one is
  // refused rather than created.
  if (intents == nullptr || !intents->is_array()) return unsupported();
  json::Array only;
  only.push_back(admitted_intent(call));
  *intents = json::Value(std::move(only));
  if (is_system_call(call)) {
    if (auto rewritten = rewrite_system_solve_step(copy); !rewritten) return rewritten;
  }
  // Budgets are widened only when the object exists; a blueprint without one gets none here.
  if (json::Value* budgets = copy.as_object().find("budgets"); budgets != nullptr && budgets->is_object()) {
    widen_budgets(budgets->as_object());
  }
  // The round trip through text puts the edited plan before the same strict parser that reads
  // blueprints from JSON. The order of the tests matters, since `checked` may be dereferenced only
  // after parsing has succeeded.
  auto checked = parse_blueprint_json(json::to_compact_string(copy));
  if (!checked || !validate_blueprint_signature(*checked, capability_names) ||
      !check_domain_specificity(*checked, problem).empty()) {
    return unsupported();
  }
  // The parsed value is stored, not the edited copy, so the caller receives exactly what was
  // validated.
  blueprint = std::move(*checked);
  return {};
}

std::expected<std::string, RelationIrFailure> lower_relation_ir_reply(json::Value& blueprint, std::string_view problem,
                                                                      std::span<const std::string> capability_names,
                                                                      std::string_view reply) {
  using Stage = RelationIrFailure::Stage;
  // Parse and lowering errors are passed on with their stage. For admission a fresh
  // UnsupportedShape is built, which loses nothing because admission reports no other kind.
  auto document = parse_math_relation_ir(reply);
  if (!document) return std::unexpected(RelationIrFailure{Stage::Parse, std::move(document.error())});
  auto call = lower_math_relation_ir(*document, capability_names);
  if (!call) return std::unexpected(RelationIrFailure{Stage::Lowering, std::move(call.error())});
  if (!admit_lowered_tool_call(blueprint, problem, capability_names, *call)) {
    return std::unexpected(
        RelationIrFailure{Stage::Admission, MathRelationIrError::of(MathRelationIrError::Kind::UnsupportedShape)});
  }
  return std::move(call->capability);
}

}  // namespace pellrun::reasoning
