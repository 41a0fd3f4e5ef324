// The second, Messages-style chat dialect: its request body built from a
// ChatRequest, its reply records, and the conversion of a reply into the
// ordinary ChatResponse.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/http/client_error.h"
#include "core/chat_records.h"
#include "json/parser.h"
#include "json/value.h"

namespace pellrun::client {

inline constexpr std::uint32_t kClaudeDefaultMaxTokens = 2048;

struct ClaudeContentBlock {
  std::string type;
  std::optional<std::string> text;
  friend bool operator==(const ClaudeContentBlock&, const ClaudeContentBlock&) = default;
};

struct ClaudeUsage {
  std::uint32_t input_tokens = 0;
  std::uint32_t output_tokens = 0;
  friend bool operator==(const ClaudeUsage&, const ClaudeUsage&) = default;
};

struct ClaudeResponse {
  std::string id;
  std::string type;
  std::string model;
  std::vector<ClaudeContentBlock> content;
  std::optional<std::string> stop_reason;
  ClaudeUsage usage;
  friend bool operator==(const ClaudeResponse&, const ClaudeResponse&) = default;
};

// The request body as a JSON object value (members in key order), or
// InvalidRequest for tools / tool choice or no non-system message.
std::expected<json::Value, ClientError> claude_request_body(const core::ChatRequest& request);

// Reads a whole 2xx reply body.
std::expected<ClaudeResponse, json::ParseError> decode_claude_response(std::string_view body);

// Converts the reply into a ChatResponse (one assistant choice); Decode on a
// refusal of the value reader.
std::expected<core::ChatResponse, ClientError> claude_to_chat_response(const ClaudeResponse& response);

}  // namespace pellrun::client
