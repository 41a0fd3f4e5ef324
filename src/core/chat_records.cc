#include "core/chat_records.h"

#include "core/text.h"

namespace pellrun::core {

std::string_view role_text(Role role) noexcept {
  switch (role) {
    case Role::System: return "system";
    case Role::User: return "user";
    case Role::Assistant: return "assistant";
    case Role::Tool: return "tool";
  }
  return "system";  // unreachable for a valid Role
}

std::optional<Role> role_from_text(std::string_view text) noexcept {
  if (text == "system") return Role::System;
  if (text == "user") return Role::User;
  if (text == "assistant") return Role::Assistant;
  if (text == "tool") return Role::Tool;
  return std::nullopt;
}

std::string_view tool_kind_text(ToolKind) noexcept { return "function"; }

std::optional<ToolKind> tool_kind_from_text(std::string_view text) noexcept {
  if (text == "function") return ToolKind::Function;
  return std::nullopt;
}

std::string_view finish_reason_text(FinishReason reason) noexcept {
  switch (reason) {
    case FinishReason::Stop: return "stop";
    case FinishReason::Length: return "length";
    case FinishReason::ToolCalls: return "tool_calls";
    case FinishReason::ContentFilter: return "content_filter";
    case FinishReason::Other: return "other";
  }
  return "other";  // unreachable for a valid FinishReason
}

FinishReason finish_reason_from_str(std::string_view text) noexcept {
  if (text == "stop") return FinishReason::Stop;
  if (text == "length") return FinishReason::Length;
  if (text == "tool_calls") return FinishReason::ToolCalls;
  if (text == "content_filter") return FinishReason::ContentFilter;
  return FinishReason::Other;
}

std::string ChatResponse::first_message_text() const {
  if (choices.empty()) return {};
  const std::optional<std::string>& content = choices.front().message.content;
  if (!content) return {};
  return std::string(trim_white_space(*content));
}

}  // namespace pellrun::core
