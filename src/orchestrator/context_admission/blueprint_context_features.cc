#include "orchestrator/context_admission/blueprint_context_features.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.h"
#include "orchestrator/run/run_usage.h"
#include "reasoning/blueprint/blueprint_validator.h"
#include "reasoning/ir/obligations.h"

namespace pellrun::orchestrator {

namespace {

using reasoning::ContextAdmissionError;
using Kind = ContextAdmissionError::Kind;

ContextAdmissionError shape_error(std::string_view message) {
  return ContextAdmissionError{Kind::InvalidAssessment, std::string(message), {}};
}

// The member's text, or empty when it is missing or not text.
std::string_view text_member(const json::Object& object, std::string_view name) {
  const json::Value* value = object.find(name);
  const std::string* text = value != nullptr ? value->if_string() : nullptr;
  return text != nullptr ? std::string_view(*text) : std::string_view();
}

// Whether the step's method names a proof or a verification, or its
// completion condition a verification or a proof.
bool names_verifier_obligation(const json::Object& step) {
  const std::string method = core::ascii_lower(text_member(step, "method"));
  const std::string completion = core::ascii_lower(text_member(step, "completion_condition"));
  return method.find("proof") != std::string::npos || method.find("verify") != std::string::npos ||
         completion.find("verify") != std::string::npos || completion.find("prove") != std::string::npos;
}

}  // namespace

std::expected<contracts::BlueprintContextSummary, ContextAdmissionError> context_admission_features(
    const json::Value& blueprint, std::span<const std::string> run_capabilities) {
  if (auto valid = reasoning::validate_solution_blueprint(blueprint, run_capabilities); !valid) {
    return std::unexpected(ContextAdmissionError{Kind::InvalidBlueprint, {}, std::move(valid).error()});
  }
  const json::Object* root = blueprint.if_object();
  if (root == nullptr) return std::unexpected(shape_error("blueprint must be an object"));
  const json::Value* steps_value = root->find("steps");
  const json::Array* steps = steps_value != nullptr ? steps_value->if_array() : nullptr;
  if (steps == nullptr) return std::unexpected(shape_error("steps must be an array"));

  contracts::BlueprintContextSummary summary;
  summary.schema_version = std::string(kBlueprintContextSummaryVersion);
  summary.step_count = steps->size();

  std::map<std::string, std::uint64_t, std::less<>> dependents;
  reasoning::StepDependencyMap dependencies;
  for (const json::Value& element : *steps) {
    const json::Object* step = element.if_object();
    if (step == nullptr) return std::unexpected(shape_error("step must be an object"));
    const json::Value* id_value = step->find("step_id");
    const std::string* step_id = id_value != nullptr ? id_value->if_string() : nullptr;
    if (step_id == nullptr) return std::unexpected(shape_error("step_id missing"));

    std::vector<std::string> depends_on;
    if (const json::Value* listed = step->find("depends_on"); listed != nullptr && listed->is_array()) {
      for (const json::Value& dependency : listed->as_array()) {
        if (const std::string* id = dependency.if_string()) {
          auto& count = dependents[*id];
          count = saturating_add<std::uint64_t>(count, 1);
          depends_on.push_back(*id);
        }
      }
    }
    dependents.try_emplace(*step_id, 0);
    dependencies.insert_or_assign(*step_id, std::move(depends_on));

    if (const json::Value* intents = step->find("tool_intents"); intents != nullptr && intents->is_array()) {
      const json::Array& list = intents->as_array();
      summary.tool_intent_count = saturating_add<std::uint64_t>(summary.tool_intent_count, list.size());
      for (const json::Value& intent : list) {
        const json::Value* required = intent.find("required");
        if (required != nullptr && required->is_bool() && required->as_bool()) {
          summary.required_tool_intent_count = saturating_add<std::uint64_t>(summary.required_tool_intent_count, 1);
        }
      }
    }
    if (names_verifier_obligation(*step)) {
      summary.verifier_obligation_count = saturating_add<std::uint64_t>(summary.verifier_obligation_count, 1);
    }
  }

  reasoning::StepDepthMemo memo;
  for (const auto& [step_id, unused] : dependencies) {
    summary.max_dependency_depth =
        std::max(summary.max_dependency_depth, reasoning::step_dependency_depth(step_id, dependencies, memo));
  }
  summary.terminal_step_count = static_cast<std::uint64_t>(
      std::count_if(dependents.begin(), dependents.end(), [](const auto& entry) { return entry.second == 0; }));

  summary.math_domain = std::string(kDefaultMathDomain);
  if (const json::Value* signature = root->find("math_signature"); signature != nullptr && signature->is_object()) {
    if (const json::Value* domain = signature->find("domain"); domain != nullptr && domain->is_string()) {
      summary.math_domain = domain->as_string();
    }
  }
  return summary;
}

}  // namespace pellrun::orchestrator
