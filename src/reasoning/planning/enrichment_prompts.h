// The texts of the enrichment's short model turns (operation choice, helper
// choice with its review note, relation document with its second-pass
// note), the two blueprint summaries they show, and the readers of the two
// choice replies. The readers never fail: an unreadable, private or
// out-of-range reply is "undecided" / "no helper". Pure; thread-safe.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"
#include "reasoning/planning/planner_prompt.h"

namespace pellrun::reasoning {

// Appended to the helper-choice prompt for the "blueprint_tool_choice_review" turn.
extern const std::string_view kHelperChoiceReviewNote;
// Appended to the relation-document prompt for its second turn.
extern const std::string_view kRelationIrReviewNote;

// The lowest and highest confidence a choice reply may carry.
inline constexpr double kMinChoiceConfidence = 0.25;
inline constexpr double kMaxChoiceConfidence = 1.0;
// The confidence of a reply that gives none (or gives a non-number).
inline constexpr double kDefaultChoiceConfidence = 0.5;

struct OperationDecision {
  enum class Kind : std::uint8_t { Helper, NoTool, Undecided };
  Kind kind = Kind::Undecided;
  std::string helper;  // Kind::Helper only
  friend bool operator==(const OperationDecision&, const OperationDecision&) = default;
};

// {"first_step_goal","math_signature","normalized_goal","strategy"} as
// compact JSON text; members copied as they are, null when absent.
std::string blueprint_summary(const json::Value& blueprint);

std::string render_operation_choice_prompt(std::span<const std::string> helpers, std::string_view problem,
                                           std::string_view summary);
OperationDecision parse_operation_choice(std::string_view reply, std::span<const std::string> helpers);

std::string render_helper_choice_prompt(const PlannerRequest& request, const json::Value& blueprint,
                                        std::span<const std::string> helpers);
std::optional<std::string> parse_exact_helper_choice(std::string_view reply, std::span<const std::string> helpers);

// `chosen` is the list of chosen helpers (in practice one name).
std::string render_relation_ir_prompt(const PlannerRequest& request, const json::Value& blueprint,
                                      std::span<const std::string> chosen);

// True when a string value, or an object key, anywhere in the value holds a
// private-reasoning or answer-leak marker. Iterative.
bool json_has_private_marker(const json::Value& value);

}  // namespace pellrun::reasoning
