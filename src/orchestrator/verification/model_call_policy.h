// The fixed policy applied where the runtime meets a language model: the
// prompt size and output-token limit of each model operation and how an
// oversized prompt is shortened, which operations produce structured output
// the caller can repair, how a structured reply is screened before anyone
// uses it, and the environment settings of a verifier attempt.
//
// Operation names are compared byte for byte (no trimming, no case folding);
// an unlisted name takes the default row (12000 bytes, 2048 tokens, not
// repairable). Everything here is a pure function of its arguments and the
// process environment; nothing keeps state; safe on any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "core/port_error.h"
#include "json/value.h"
#include "orchestrator/run/model_port.h"

namespace pellrun::orchestrator {

// Put between the head and the tail of a compacted prompt (66 bytes).
inline constexpr std::string_view kPromptCompactionMarker =
    "\n\n[public prompt compacted at provider boundary; middle omitted]\n\n";

// The switch that writes one request and one response line to standard
// error for each verifier attempt through the chat-service client.
inline constexpr const char* kTraceModelRequestsVariable = "PELLRUN_TRACE_MODEL_REQUESTS";
// Whole seconds one verifier attempt through the chat-service client may take.
inline constexpr const char* kModelAttemptTimeoutVariable = "PELLRUN_MODEL_ATTEMPT_TIMEOUT_SECS";
// The attempt limit when the variable is unset or not an accepted value.
inline constexpr std::chrono::seconds kDefaultModelAttemptTimeout{120};
// Accepted values of the variable, inclusive.
inline constexpr std::uint64_t kMinModelAttemptTimeoutSecs = 1;
inline constexpr std::uint64_t kMaxModelAttemptTimeoutSecs = 1200;

// The prompt byte limit of the operation.
std::size_t prompt_byte_limit_for_operation(std::string_view operation) noexcept;
// The output-token limit of the operation.
std::uint32_t max_output_tokens_for_operation(std::string_view operation) noexcept;
// True for the nine operations whose malformed structured replies the
// caller repairs itself: "reason", "blueprint", "reason_repair",
// "theorem_intent", "blueprint_repair", "context_assessment",
// "blueprint_tool_intent", "blueprint_relation_ir", "context_route_decision".
bool is_recoverable_structured_operation(std::string_view operation) noexcept;

// The prompt unchanged when it fits the operation's limit L; otherwise the
// longest head of at most (L - 66) / 2 bytes ending on a character boundary,
// the marker, and the longest tail of at most L - head budget - 66 bytes
// starting on a character boundary. Never longer than L, never splits a
// UTF-8 character.
std::string compact_prompt_for_operation(std::string_view operation, std::string_view prompt);

// True when some object member anywhere in the value has a private key
// ("raw_cot", "api_key", "session", "base_url", "_private", "hidden_cot",
// "access_token", "private_raw_cot", "chain_of_thought", "hidden_reasoning",
// "private_reasoning"), compared whole after ASCII lower-casing. Strings and
// other scalars are never private. Walks iteratively: any depth is safe.
bool json_contains_private_field(const json::Value& value);

// Screens a model reply before use. Errors, in this order of checks:
// InvalidInput "official_client_model_empty_response" for a blank reply
// (also without a schema id); for a request with a response schema id,
// Rejected "official_client_model_private_field" when the reply parses and
// holds a private key; when it does not parse, Rejected
// "official_client_model_sensitive_marker" for a repairable operation whose
// reply names "api_key", "access_token" or "bearer ", or InvalidInput
// "official_client_model_invalid_json" for any other operation.
std::expected<void, core::PortError> guard_structured_model_output(const ModelRequest& request,
                                                                   std::string_view reply);

// The attempt limit a variable value stands for: the value trimmed of
// white space must be an optional "+" and decimal digits whose unsigned
// 64-bit value lies in 1..1200; anything else (and text that is not UTF-8)
// gives the default of 120 s.
std::chrono::seconds attempt_timeout_from_text(std::string_view value) noexcept;
// attempt_timeout_from_text of the variable, read afresh; 120 s when unset.
std::chrono::seconds model_attempt_timeout() noexcept;

// True for the model ids that must be asked with thinking mode off:
// "halvex-latest", "halvex-s2-preview", "halvex-s2-preview-35b",
// "halvex-s2-preview-397b", after trimming and ASCII lower-casing.
bool model_needs_thinking_off(std::string_view model_id);

}  // namespace pellrun::orchestrator
