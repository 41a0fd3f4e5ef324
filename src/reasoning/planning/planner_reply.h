// Parsing one planning reply of the model into a validated blueprint: the
// fence is unwrapped, the JSON read, a small fixed set of lenient rewrites
// applied to the tool intents (never to a document carrying a forbidden key),
// and the strict reader and validator decide. Also the two public-text guards
// the planner reuses. Pure; safe on any thread.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"
#include "reasoning/blueprint/blueprint.h"

namespace pellrun::reasoning {

// The validated blueprint object, or the non-empty findings explaining why
// the reply does not give one.
std::expected<json::Value, Diagnostics> parse_planner_reply(std::string_view reply,
                                                            std::span<const std::string> capability_names);

// The text to parse: a reply wrapped in a ``` or ```json fence yields its
// body; anything else yields the trimmed reply (leading byte-order marks
// skipped).
std::string_view strip_code_fence(std::string_view text) noexcept;

// True when any object member key anywhere in the value, ASCII-lower-cased,
// is a forbidden plan key (credentials, hidden reasoning, answers; any
// "*_answer" of at least seven bytes). Iterative.
bool has_forbidden_plan_key(const json::Value& value);

// True when the ASCII-lower-cased text contains a private-reasoning or
// answer-leak marker ("chain_of_thought", "scratchpad", "final_answer", ...).
bool text_has_private_marker(std::string_view text);

}  // namespace pellrun::reasoning
