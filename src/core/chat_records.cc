/*
 * Converts the chat enumerations to and from their JSON spellings through the tables in the
 * header, so a spelling is changed there, and extracts the leading text of a reply.
 */
#include "core/chat_records.h"

#include "core/text.h"

namespace pellrun::core {

std::string_view role_text(Role role) noexcept { return json::spelling(role); }

std::optional<Role> role_from_text(std::string_view text) noexcept { return json::from_spelling<Role>(text); }

std::string_view tool_kind_text(ToolKind kind) noexcept { return json::spelling(kind); }

std::optional<ToolKind> tool_kind_from_text(std::string_view text) noexcept {
  return json::from_spelling<ToolKind>(text);
}

std::string_view finish_reason_text(FinishReason reason) noexcept { return json::spelling(reason); }

FinishReason finish_reason_from_str(std::string_view text) noexcept {
  // A failed lookup becomes Other, so "STOP" and "other" give the same result and the original
  // text is lost.
  return json::from_spelling<FinishReason>(text).value_or(FinishReason::Other);
}

std::string ChatResponse::first_message_text() const {
  if (choices.empty()) return {};
  const std::optional<std::string>& content = choices.front().message.content;
  if (!content) return {};
  // Content of white space alone also gives the empty text.
  return std::string(trim_white_space(*content));
}

}  // namespace pellrun::core
