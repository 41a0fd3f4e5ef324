// The records of a streamed reply: one ChatCompletionChunk per event, with
// its choices, deltas and partial tool calls, read from the event's data
// text. Tool-call fragments are handed on exactly as read, never joined.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat_records.h"
#include "json/parser.h"
#include "json/value.h"

namespace pellrun::client {

struct ChunkToolCallFunction {
  std::optional<std::string> name;
  std::optional<std::string> arguments;
  friend bool operator==(const ChunkToolCallFunction&, const ChunkToolCallFunction&) = default;
};

struct ChunkToolCall {
  std::uint32_t index = 0;
  std::optional<std::string> id;
  std::optional<std::string> type;  // any text
  std::optional<ChunkToolCallFunction> function;
  friend bool operator==(const ChunkToolCall&, const ChunkToolCall&) = default;
};

struct ChunkDelta {
  std::optional<std::string> role;  // any text
  std::optional<std::string> content;
  std::optional<std::vector<ChunkToolCall>> tool_calls;
  friend bool operator==(const ChunkDelta&, const ChunkDelta&) = default;
};

struct ChunkChoice {
  std::uint32_t index = 0;
  ChunkDelta delta;
  std::optional<core::FinishReason> finish_reason;
  friend bool operator==(const ChunkChoice&, const ChunkChoice&) = default;
};

struct ChatCompletionChunk {
  std::string id;
  std::string object;
  std::int64_t created = 0;
  std::string model;
  std::vector<ChunkChoice> choices;
  std::optional<core::Usage> usage;  // absent or null: none
  std::optional<json::Value> moderation;
  std::optional<json::Value> metadata;
  friend bool operator==(const ChatCompletionChunk&, const ChatCompletionChunk&) = default;
};

// Reads one chunk from a whole text (only white space may follow).
std::expected<ChatCompletionChunk, json::ParseError> parse_chunk(std::string_view text);

}  // namespace pellrun::client
