#include "orchestrator/verification/model_call_policy.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "core/text.h"
#include "json/parser.h"
#include "json/utf8.h"

namespace pellrun::orchestrator {

namespace {

struct OperationLimits {
  std::string_view operation;
  std::size_t prompt_bytes;
  std::uint32_t output_tokens;
  bool recoverable;
};

constexpr std::array<OperationLimits, 20> kOperationLimits = {{
    {"reason", 12000, 1024, true},
    {"verifier", 10000, 1024, false},
    {"synthesis", 12000, 1024, false},
    {"tool_arguments", 12000, 1024, false},
    {"process_verifier", 10000, 1024, false},
    {"terminal_verifier", 10000, 1024, false},
    {"terminal_synthesis", 12000, 1024, false},
    {"blueprint", 10000, 768, true},
    {"reason_repair", 12000, 768, true},
    {"blueprint_repair", 10000, 768, true},
    {"theorem_intent", 8000, 512, true},
    {"context_assessment", 8000, 384, true},
    {"blueprint_relation_ir", 8000, 384, true},
    {"reason_quick_numeric", 12000, 256, false},
    {"context_route_decision", 8000, 256, true},
    {"blueprint_tool_intent", 12000, 2048, true},
    {"blueprint_tool_choice", 6000, 96, false},
    {"blueprint_tool_choice_review", 6000, 96, false},
    {"blueprint_tool_operation_choice", 6000, 96, false},
    {"deterministic_public_confirmation", 12000, 64, false},
}};

// Every operation not in the table.
constexpr OperationLimits kDefaultLimits = {"", 12000, 2048, false};

constexpr std::array<std::string_view, 11> kPrivateKeys = {
    "raw_cot",          "api_key",           "session",         "base_url",
    "_private",         "hidden_cot",        "access_token",    "private_raw_cot",
    "chain_of_thought", "hidden_reasoning",  "private_reasoning",
};

// Words that make an unparsable repairable reply unsafe to hand back for
// repair (the reply is compared ASCII-lower-cased).
constexpr std::array<std::string_view, 3> kSensitiveMarkers = {"api_key", "access_token", "bearer "};

constexpr std::array<std::string_view, 4> kThinkingOffModels = {
    "halvex-latest", "halvex-s2-preview", "halvex-s2-preview-35b", "halvex-s2-preview-397b"};

const OperationLimits& limits_for(std::string_view operation) noexcept {
  for (const OperationLimits& row : kOperationLimits) {
    if (row.operation == operation) return row;
  }
  return kDefaultLimits;
}

bool is_continuation_byte(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool is_private_key(std::string_view key) {
  const std::string lowered = core::ascii_lower(key);
  for (std::string_view private_key : kPrivateKeys) {
    if (lowered == private_key) return true;
  }
  return false;
}

}  // namespace

std::size_t prompt_byte_limit_for_operation(std::string_view operation) noexcept {
  return limits_for(operation).prompt_bytes;
}

std::uint32_t max_output_tokens_for_operation(std::string_view operation) noexcept {
  return limits_for(operation).output_tokens;
}

bool is_recoverable_structured_operation(std::string_view operation) noexcept {
  return limits_for(operation).recoverable;
}

std::string compact_prompt_for_operation(std::string_view operation, std::string_view prompt) {
  const std::size_t limit = prompt_byte_limit_for_operation(operation);
  if (prompt.size() <= limit) return std::string(prompt);
  // Every limit in the table exceeds the marker, so both budgets are positive.
  const std::size_t head_budget = (limit - kPromptCompactionMarker.size()) / 2;
  const std::size_t tail_budget = limit - head_budget - kPromptCompactionMarker.size();
  // Here prompt.size() > limit > head_budget + tail_budget, so head and tail
  // never overlap.
  std::size_t head_end = head_budget;
  while (head_end > 0 && is_continuation_byte(prompt[head_end])) --head_end;
  std::size_t tail_start = prompt.size() - tail_budget;
  while (tail_start < prompt.size() && is_continuation_byte(prompt[tail_start])) ++tail_start;

  std::string out;
  out.reserve(head_end + kPromptCompactionMarker.size() + (prompt.size() - tail_start));
  out.append(prompt.substr(0, head_end));
  out.append(kPromptCompactionMarker);
  out.append(prompt.substr(tail_start));
  return out;
}

bool json_contains_private_field(const json::Value& value) {
  std::vector<const json::Value*> pending{&value};
  while (!pending.empty()) {
    const json::Value* current = pending.back();
    pending.pop_back();
    if (const json::Array* array = current->if_array()) {
      // Pushed in reverse so that elements are visited in order.
      for (auto it = array->rbegin(); it != array->rend(); ++it) pending.push_back(&*it);
    } else if (const json::Object* object = current->if_object()) {
      for (const auto& [key, member] : *object) {
        if (is_private_key(key)) return true;
      }
      for (const auto& [key, member] : *object) pending.push_back(&member);
    }
  }
  return false;
}

std::expected<void, core::PortError> guard_structured_model_output(const ModelRequest& request,
                                                                   std::string_view reply) {
  using core::PortError;
  using core::PortErrorKind;
  if (core::is_blank(reply)) {
    return std::unexpected(PortError(PortErrorKind::InvalidInput, "official_client_model_empty_response",
                                     "official client returned an empty model response"));
  }
  if (!request.response_schema_id) return {};
  const auto parsed = json::parse(reply);
  if (parsed) {
    if (json_contains_private_field(*parsed)) {
      return std::unexpected(PortError(PortErrorKind::Rejected, "official_client_model_private_field",
                                       "structured model output contained a forbidden private field"));
    }
    return {};
  }
  if (is_recoverable_structured_operation(request.operation)) {
    const std::string lowered = core::ascii_lower(reply);
    for (std::string_view marker : kSensitiveMarkers) {
      if (lowered.find(marker) != std::string::npos) {
        return std::unexpected(
            PortError(PortErrorKind::Rejected, "official_client_model_sensitive_marker",
                      "recoverable structured model output contained a forbidden sensitive marker"));
      }
    }
    return {};
  }
  return std::unexpected(PortError(PortErrorKind::InvalidInput, "official_client_model_invalid_json",
                                   "official client returned invalid structured model output"));
}

std::chrono::seconds attempt_timeout_from_text(std::string_view value) noexcept {
  if (!json::is_valid_utf8(value)) return kDefaultModelAttemptTimeout;
  std::string_view digits = core::trim_white_space(value);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return kDefaultModelAttemptTimeout;
  std::uint64_t secs = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return kDefaultModelAttemptTimeout;
    // Anything above the accepted maximum is refused, so stop before the
    // value could overflow.
    secs = secs * 10 + static_cast<std::uint64_t>(c - '0');
    if (secs > kMaxModelAttemptTimeoutSecs) return kDefaultModelAttemptTimeout;
  }
  if (secs < kMinModelAttemptTimeoutSecs) return kDefaultModelAttemptTimeout;
  return std::chrono::seconds(static_cast<std::chrono::seconds::rep>(secs));
}

std::chrono::seconds model_attempt_timeout() noexcept {
  const char* value = std::getenv(kModelAttemptTimeoutVariable);
  return value == nullptr ? kDefaultModelAttemptTimeout : attempt_timeout_from_text(value);
}

bool model_needs_thinking_off(std::string_view model_id) {
  const std::string lowered = core::ascii_lower(core::trim_white_space(model_id));
  for (std::string_view model : kThinkingOffModels) {
    if (lowered == model) return true;
  }
  return false;
}

}  // namespace pellrun::orchestrator
