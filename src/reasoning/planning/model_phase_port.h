// The port through which the planner makes its own model turns. The solve
// driver builds one per solve (bounding, charging and recording each turn)
// and hands it to plan_blueprint; a test hands a script. A call takes an
// operation name and a prompt, both owned by the caller, and returns the
// model's reply text unaltered or a ModelPhaseError. Implementations must
// not throw.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace pellrun::reasoning {

// The planner's own operations, in the order they can occur.
inline constexpr std::string_view kBlueprintRepairOperation = "blueprint_repair";
inline constexpr std::string_view kToolOperationChoiceOperation = "blueprint_tool_operation_choice";
inline constexpr std::string_view kToolChoiceOperation = "blueprint_tool_choice";
inline constexpr std::string_view kToolChoiceReviewOperation = "blueprint_tool_choice_review";
inline constexpr std::string_view kRelationIrOperation = "blueprint_relation_ir";

struct ModelPhaseError {
  enum class Kind : std::uint8_t {
    ScriptExhausted,    // "script exhausted for {operation}"
    CapabilityMissing,  // "capability unavailable: {text}"
    PortRejected,       // "port rejected request: {text}"
  };
  Kind kind = Kind::PortRejected;
  std::string detail;

  std::string display() const;
  friend bool operator==(const ModelPhaseError&, const ModelPhaseError&) = default;
};

using ModelPhaseResult = std::expected<std::string, ModelPhaseError>;
using ModelPhasePort = std::function<ModelPhaseResult(std::string_view operation, std::string_view prompt)>;

}  // namespace pellrun::reasoning
