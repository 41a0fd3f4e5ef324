/*
 * Gathers request fields through chainable setters and moves them into a ChatRequest once build()
 * has checked them. The setters check nothing, so they may be called in any order and a bad value
 * shows up only at build(). They return an lvalue reference while build() needs an rvalue, so a
 * chain that ends in build() must be wrapped in std::move. Refusals come back as error values in
 * the std::expected.
 */
#include "core/chat_request_builder.h"

#include <fmt/format.h>

#include <utility>

namespace pellrun::core {

ChatRequestBuilderError ChatRequestBuilderError::uninitialized_field(std::string_view field) {
  return ChatRequestBuilderError(Form::UninitializedField, std::string(field));
}

ChatRequestBuilderError ChatRequestBuilderError::validation(std::string_view text) {
  return ChatRequestBuilderError(Form::Validation, std::string(text));
}

std::string ChatRequestBuilderError::display() const {
  if (form_ == Form::UninitializedField) return fmt::format("`{}` must be initialized", detail_);
  return detail_;
}

std::ostream& operator<<(std::ostream& os, const ChatRequestBuilderError& error) {
  return os << error.display();
}

ChatRequestBuilder& ChatRequestBuilder::model(std::string value) {
  model_ = std::move(value);
  return *this;
}
ChatRequestBuilder& ChatRequestBuilder::messages(std::vector<Message> value) {
  messages_ = std::move(value);
  return *this;
}
ChatRequestBuilder& ChatRequestBuilder::temperature(float value) {
  temperature_ = value;
  return *this;
}
ChatRequestBuilder& ChatRequestBuilder::top_p(float value) {
  top_p_ = value;
  return *this;
}
ChatRequestBuilder& ChatRequestBuilder::max_tokens(std::uint32_t value) {
  max_tokens_ = value;
  return *this;
}
ChatRequestBuilder& ChatRequestBuilder::n(std::uint32_t value) {
  n_ = value;
  return *this;
}
ChatRequestBuilder& ChatRequestBuilder::stream(bool value) {
  stream_ = value;
  return *this;
}
ChatRequestBuilder& ChatRequestBuilder::user(std::string value) {
  user_ = std::move(value);
  return *this;
}
ChatRequestBuilder& ChatRequestBuilder::tools(std::vector<ToolDefinition> value) {
  tools_ = std::move(value);
  return *this;
}
// A JSON null given here still fills the slot, so the request carries a present null rather than
// no tool choice.
ChatRequestBuilder& ChatRequestBuilder::tool_choice(json::Value value) {
  tool_choice_ = std::move(value);
  return *this;
}
ChatRequestBuilder& ChatRequestBuilder::thinking_mode(bool value) {
  thinking_mode_ = value;
  return *this;
}
ChatRequestBuilder& ChatRequestBuilder::extra(ExtraMembers value) {
  extra_ = std::move(value);
  return *this;
}

std::expected<ChatRequest, ChatRequestBuilderError> ChatRequestBuilder::build() && {
  // Take every slot over first, so the builder is empty whatever the outcome
  // and a refused build frees what it held when `slots` goes out of scope.
  ChatRequestBuilder slots = std::move(*this);
  *this = ChatRequestBuilder();

  // The slot is tested before it is dereferenced, as reading an empty optional is undefined. With
  // neither model nor messages set, the model is the one reported.
  if (!slots.model_ || slots.model_->empty()) {
    return std::unexpected(ChatRequestBuilderError::validation(kChatRequestRequiresModel));
  }
  if (!slots.messages_ || slots.messages_->empty()) {
    return std::unexpected(ChatRequestBuilderError::validation(kChatRequestRequiresMessage));
  }

  // Both required slots are known to be filled from here on, so they can be dereferenced and moved
  // from.
  ChatRequest request;
  request.model = std::move(*slots.model_);
  request.messages = std::move(*slots.messages_);
  request.temperature = slots.temperature_;
  request.top_p = slots.top_p_;
  request.max_tokens = slots.max_tokens_;
  // The request keeps no trace of whether these two were set: n(0) and no call to n() both give 0.
  request.n = slots.n_.value_or(0);
  request.stream = slots.stream_.value_or(false);
  // Moved as an optional, so user("") stays a present empty text, distinct from an unset user.
  request.user = std::move(slots.user_);
  // The request's tools are a plain vector, so an unset slot and an empty list end up the same.
  if (slots.tools_) request.tools = std::move(*slots.tools_);
  request.tool_choice = std::move(slots.tool_choice_);
  request.thinking_mode = slots.thinking_mode_;
  if (slots.extra_) request.extra = std::move(*slots.extra_);
  return request;
}

}  // namespace pellrun::core
