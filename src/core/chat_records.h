// The in-memory records exchanged with the hosted chat-completion service: the
// request, its messages and tool definitions, and the reply envelope. These
// are plain values that own all their parts outright (no sharing between
// records). Their JSON forms (writers and readers) belong to the chat client;
// requests are made by ChatRequestBuilder (core/chat_request_builder.h). The
// enumerations' spellings below are their JSON texts; read from text, a value
// of another kind is the reader's "expected value".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/enumeration.h"
#include "json/value.h"

namespace pellrun::core {

// Additional members passed through verbatim: text keys in ascending byte
// order, one value per key (json::Object is exactly that map).
using ExtraMembers = json::Object;

// The author of a message, numbered 0 to 3 in this order.
enum class Role : std::uint8_t { System, User, Assistant, Tool };

// "system", "user", "assistant" or "tool".
std::string_view role_text(Role role) noexcept;
// The role of an exact, case-sensitive spelling; nullopt for any other text.
std::optional<Role> role_from_text(std::string_view text) noexcept;

constexpr auto json_spellings(Role) {
  return json::spellings<Role>(
             {{Role::System, "system"}, {Role::User, "user"}, {Role::Assistant, "assistant"}, {Role::Tool, "tool"}})
      .text_form(json::EnumText::ExpectValue);
}

// The kind of a tool definition or tool call; the only variant is a function.
enum class ToolKind : std::uint8_t { Function };

// "function".
std::string_view tool_kind_text(ToolKind kind) noexcept;
// ToolKind::Function for exactly "function"; nullopt otherwise.
std::optional<ToolKind> tool_kind_from_text(std::string_view text) noexcept;

constexpr auto json_spellings(ToolKind) {
  return json::spellings<ToolKind>({{ToolKind::Function, "function"}}).text_form(json::EnumText::ExpectValue);
}

// The function a tool call names. `arguments` is the JSON text the model
// produced, kept verbatim and never parsed here.
struct ToolCallFunction {
  std::string name;
  std::string arguments;

  friend bool operator==(const ToolCallFunction&, const ToolCallFunction&) = default;
};

// One tool call requested by an assistant message.
struct ToolCall {
  std::string id;
  ToolKind type = ToolKind::Function;
  ToolCallFunction function;

  friend bool operator==(const ToolCall&, const ToolCall&) = default;
};

// One chat message. An absent optional text differs from an empty one.
struct Message {
  Role role = Role::System;
  std::optional<std::string> content;
  std::optional<std::string> name;
  std::optional<std::string> tool_call_id;  // the call a tool message answers
  std::vector<ToolCall> tool_calls;         // calls requested by an assistant message
  ExtraMembers extra;                       // further members, passed through

  friend bool operator==(const Message&, const Message&) = default;
};

// The function a tool definition offers. `parameters` is the JSON schema of
// its arguments; a present null is kept as null.
struct ToolFunction {
  std::string name;
  std::optional<std::string> description;
  std::optional<json::Value> parameters;

  friend bool operator==(const ToolFunction&, const ToolFunction&) = default;
};

// One tool offered to the model in a request.
struct ToolDefinition {
  ToolKind type = ToolKind::Function;
  ToolFunction function;

  friend bool operator==(const ToolDefinition&, const ToolDefinition&) = default;
};
// The wire layer calls a tool definition simply a tool.
using Tool = ToolDefinition;

// One chat-completion request. A request made by ChatRequestBuilder::build has
// a non-empty model and at least one message.
struct ChatRequest {
  std::string model;
  std::vector<Message> messages;
  std::optional<float> temperature;
  std::optional<float> top_p;
  std::optional<std::uint32_t> max_tokens;
  std::uint32_t n = 0;  // 0 means not set
  bool stream = false;
  std::optional<std::string> user;  // end-user identifier passed to the service
  std::vector<ToolDefinition> tools;
  std::optional<json::Value> tool_choice;  // passed through as given
  std::optional<bool> thinking_mode;
  ExtraMembers extra;  // further top-level members, passed through

  friend bool operator==(const ChatRequest&, const ChatRequest&) = default;
};

// Why the model stopped, in this order.
enum class FinishReason : std::uint8_t { Stop, Length, ToolCalls, ContentFilter, Other };

// "stop", "length", "tool_calls", "content_filter" or "other".
std::string_view finish_reason_text(FinishReason reason) noexcept;
// Byte-exact, case-sensitive mapping of a wire spelling; every text other
// than the four named reasons (the empty text and "STOP" included) is Other.
FinishReason finish_reason_from_str(std::string_view text) noexcept;

// Open: the reader takes every spelling, an unlisted one as Other.
constexpr auto json_spellings(FinishReason) {
  using F = FinishReason;
  return json::spellings<F>({{F::Stop, "stop"},
                             {F::Length, "length"},
                             {F::ToolCalls, "tool_calls"},
                             {F::ContentFilter, "content_filter"},
                             {F::Other, "other"}})
      .text_form(json::EnumText::ExpectValue)
      .otherwise(F::Other);
}

// Token counters of a reply; never checked against each other.
struct Usage {
  std::uint32_t prompt_tokens = 0;
  std::uint32_t completion_tokens = 0;
  std::uint32_t total_tokens = 0;

  friend bool operator==(const Usage&, const Usage&) = default;
};

// One alternative of a reply.
struct Choice {
  std::uint32_t index = 0;
  Message message;
  std::optional<FinishReason> finish_reason;

  friend bool operator==(const Choice&, const Choice&) = default;
};

// A whole chat-completion reply, members in declaration order. `created` is
// kept exactly as sent. `moderation` and `metadata` hold any non-null value.
struct ChatResponse {
  std::string id;
  std::string object;
  std::int64_t created = 0;
  std::string model;
  std::vector<Choice> choices;  // may be empty
  Usage usage;
  std::optional<json::Value> moderation;
  std::optional<json::Value> metadata;

  // The content of the first choice's message with Unicode white space
  // trimmed from both ends, as an owned copy. The empty text when there is no
  // choice or the first choice's message has no content; later choices are
  // never consulted. Never fails.
  std::string first_message_text() const;

  friend bool operator==(const ChatResponse&, const ChatResponse&) = default;
};

}  // namespace pellrun::core
