#include "client/http/claude_dialect.h"

#include <fmt/format.h>

#include <limits>

#include "client/http/chat_codec.h"
#include "client/http/wire_codecs.h"
#include "json/record.h"

namespace pellrun::client {

std::expected<json::Value, ClientError> claude_request_body(const core::ChatRequest& request) {
  if (!request.tools.empty() || request.tool_choice.has_value()) {
    return std::unexpected(
        ClientError::invalid_request("Claude-like PellRun endpoint does not document native tool calling"));
  }
  std::vector<std::string_view> system;
  json::Array messages;
  for (const core::Message& m : request.messages) {
    const std::string_view content = m.content ? std::string_view(*m.content) : std::string_view();
    json::Object o;
    switch (m.role) {
      case core::Role::System:
        system.push_back(content);
        continue;
      case core::Role::User:
      case core::Role::Assistant:
        o.insert_or_assign("content", json::Value(content));
        o.insert_or_assign("role", json::Value(core::role_text(m.role)));
        break;
      case core::Role::Tool: {
        const std::string id = m.tool_call_id ? fmt::format(" ({})", *m.tool_call_id) : std::string();
        o.insert_or_assign("content", json::Value(fmt::format("Tool result{}:\n{}", id, content)));
        o.insert_or_assign("role", json::Value("user"));
        break;
      }
    }
    messages.push_back(json::Value(std::move(o)));
  }
  if (messages.empty()) {
    return std::unexpected(
        ClientError::invalid_request("Claude-like request requires at least one non-system message"));
  }
  json::Object body;
  body.insert_or_assign("model", json::Value(request.model));
  body.insert_or_assign("max_tokens", json::Value(request.max_tokens.value_or(kClaudeDefaultMaxTokens)));
  body.insert_or_assign("messages", json::Value(std::move(messages)));
  if (!system.empty()) body.insert_or_assign("system", json::Value(fmt::format("{}", fmt::join(system, "\n\n"))));
  if (request.temperature) body.insert_or_assign("temperature", json::Value(static_cast<double>(*request.temperature)));
  if (request.thinking_mode) body.insert_or_assign("thinking_mode", json::Value(*request.thinking_mode));
  if (request.top_p) body.insert_or_assign("top_p", json::Value(static_cast<double>(*request.top_p)));
  return json::Value(std::move(body));
}

std::expected<ClaudeResponse, json::ParseError> decode_claude_response(std::string_view body) {
  return json::read_text<ClaudeResponse, wire::ClaudeResponseCodec>(body);
}

std::expected<core::ChatResponse, ClientError> claude_to_chat_response(const ClaudeResponse& response) {
  std::string text;
  for (const ClaudeContentBlock& block : response.content) {
    if (block.type == "text" && block.text) text += *block.text;
  }
  std::string_view finish = "other";
  if (response.stop_reason) {
    if (*response.stop_reason == "end_turn" || *response.stop_reason == "stop_sequence") {
      finish = "stop";
    } else if (*response.stop_reason == "max_tokens") {
      finish = "length";
    }
  }
  const std::uint64_t total =
      std::min<std::uint64_t>(static_cast<std::uint64_t>(response.usage.input_tokens) + response.usage.output_tokens,
                              std::numeric_limits<std::uint32_t>::max());
  json::Object message{{"content", json::Value(std::move(text))}, {"role", json::Value("assistant")}};
  json::Object choice{{"finish_reason", json::Value(finish)},
                      {"index", json::Value(0)},
                      {"message", json::Value(std::move(message))}};
  json::Object usage{{"completion_tokens", json::Value(response.usage.output_tokens)},
                     {"prompt_tokens", json::Value(response.usage.input_tokens)},
                     {"total_tokens", json::Value(total)}};
  json::Object envelope{{"choices", json::Value(json::Array{json::Value(std::move(choice))})},
                        {"created", json::Value(0)},
                        {"id", json::Value(response.id)},
                        {"model", json::Value(response.model)},
                        {"object", json::Value(response.type)},
                        {"usage", json::Value(std::move(usage))}};
  auto read = chat_response_from_value(json::Value(std::move(envelope)));
  if (!read) return std::unexpected(ClientError::decode(read.error().message()));
  return std::move(*read);
}

}  // namespace pellrun::client
