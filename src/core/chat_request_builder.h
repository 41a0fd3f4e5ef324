// ChatRequestBuilder: the one way requests are made. It holds one optional
// slot per ChatRequest field, all empty at the start; each setter stores its
// value and replaces an earlier one. build() takes the builder over, checks
// the model and the messages, and fills every empty slot with its default.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat_records.h"
#include "json/value.h"

namespace pellrun::core {

// Why a build was refused. Two forms: a required field that was never set,
// displayed as "`{field}` must be initialized", and a validation failure,
// displayed as its text alone. Callers embed display() in their own errors.
class ChatRequestBuilderError {
 public:
  enum class Form : std::uint8_t { UninitializedField, Validation };

  static ChatRequestBuilderError uninitialized_field(std::string_view field);
  static ChatRequestBuilderError validation(std::string_view text);

  Form form() const noexcept { return form_; }
  // The field name (UninitializedField) or the failure text (Validation).
  const std::string& detail() const noexcept { return detail_; }
  std::string display() const;

  friend bool operator==(const ChatRequestBuilderError&, const ChatRequestBuilderError&) = default;

 private:
  ChatRequestBuilderError(Form form, std::string detail) : form_(form), detail_(std::move(detail)) {}

  Form form_;
  std::string detail_;
};

std::ostream& operator<<(std::ostream& os, const ChatRequestBuilderError& error);

// Display texts of the two checks build() makes.
inline constexpr std::string_view kChatRequestRequiresModel = "chat request requires a model";
inline constexpr std::string_view kChatRequestRequiresMessage = "chat request requires at least one message";

class ChatRequestBuilder {
 public:
  ChatRequestBuilder() = default;

  ChatRequestBuilder& model(std::string value);
  ChatRequestBuilder& messages(std::vector<Message> value);
  ChatRequestBuilder& temperature(float value);
  ChatRequestBuilder& top_p(float value);
  ChatRequestBuilder& max_tokens(std::uint32_t value);
  ChatRequestBuilder& n(std::uint32_t value);
  ChatRequestBuilder& stream(bool value);
  ChatRequestBuilder& user(std::string value);
  ChatRequestBuilder& tools(std::vector<ToolDefinition> value);
  ChatRequestBuilder& tool_choice(json::Value value);
  ChatRequestBuilder& thinking_mode(bool value);
  ChatRequestBuilder& extra(ExtraMembers value);

  // Checks, in this order: a model slot that is empty or holds the empty text
  // fails with kChatRequestRequiresModel (no trimming: " " is a model); a
  // messages slot that is empty or holds no message fails with
  // kChatRequestRequiresMessage. Otherwise the request is made from the slots,
  // messages in their order; empty slots give no temperature, top_p,
  // max_tokens, user, tool_choice or thinking_mode, n 0, stream false, no
  // tools and no extra members. Either way the builder is left empty: a
  // refused build releases everything it held.
  std::expected<ChatRequest, ChatRequestBuilderError> build() &&;

 private:
  std::optional<std::string> model_;
  std::optional<std::vector<Message>> messages_;
  std::optional<float> temperature_;
  std::optional<float> top_p_;
  std::optional<std::uint32_t> max_tokens_;
  std::optional<std::uint32_t> n_;
  std::optional<bool> stream_;
  std::optional<std::string> user_;
  std::optional<std::vector<ToolDefinition>> tools_;
  std::optional<json::Value> tool_choice_;
  std::optional<bool> thinking_mode_;
  std::optional<ExtraMembers> extra_;
};

}  // namespace pellrun::core
