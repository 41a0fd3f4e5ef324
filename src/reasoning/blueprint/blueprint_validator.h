// The strict blueprint validator: one pure pass over a blueprint JSON value
// that collects every finding in a fixed order. Only two findings end the
// pass early (a non-object, and "steps" missing or not an array). Findings
// are values; no input, however deep, cyclic or mistyped, makes it fail
// otherwise. Safe on any thread.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"
#include "reasoning/blueprint/blueprint.h"
#include "reasoning/blueprint/graph_records.h"

namespace pellrun::reasoning {

// Success, or the non-empty ordered list of findings. Capability names are
// compared byte for byte (no trimming or case folding).
std::expected<void, Diagnostics> validate_solution_blueprint(const json::Value& blueprint,
                                                             std::span<const std::string> available_capabilities);

// validate_solution_blueprint, then the exact math signature's domain, or its
// single InvalidMathSignature finding.
std::expected<MathDomain, Diagnostics> validate_blueprint_signature(
    const json::Value& blueprint, std::span<const std::string> available_capabilities);

// Appends {InvalidShape, step, "{name} must be a non-empty string"} when the
// member is missing, not a string or empty. Blank text passes.
void require_nonempty_string(const json::Object& object, std::string_view name,
                             const std::optional<std::string>& step, Diagnostics& diagnostics);

// True when an object anywhere in the value has a hidden-reasoning member
// name ("token", "secret", "raw_cot", "api_key", "hidden_cot",
// "raw_hidden_cot", "private_raw_cot", "chain_of_thought"; case-sensitive).
bool scan_hidden_reasoning_keys(const json::Value& value);
// True when an object anywhere in the value has an answer-like member name.
bool scan_answer_like_keys(const json::Value& value);
// ASCII-lower-cased name is "answer", "candidate", "final_answer",
// "ground_truth", "known_answer", "expected_answer", "official_answer", or
// is at least 7 bytes long and ends with "_answer".
bool is_answer_like_key(std::string_view name) noexcept;

// True when the budgets object holds a published limit.
bool validate_blueprint_budgets(const json::Object& budgets);
// True when some declared step is named by no dependency list and some
// registered step has an empty list.
bool has_root_and_terminal_step(const StepDependencyMap& graph, const StepIdSet& declared);
// True when the links among registered steps contain a cycle. Iterative.
bool has_dependency_cycle(const StepDependencyMap& graph);

}  // namespace pellrun::reasoning
