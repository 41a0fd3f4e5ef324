#include "client/http/chat_codec.h"

#include "client/http/wire_codecs.h"
#include "json/writer.h"

namespace pellrun::client {

void write_message(const core::Message& message, std::string& out) {
  json::write_text<core::Message, wire::MessageCodec>(message, out);
}

void write_tool(const core::Tool& tool, std::string& out) { json::write_text<core::Tool, wire::ToolCodec>(tool, out); }

void write_chat_request(const core::ChatRequest& request, std::string& out) {
  json::write_text<core::ChatRequest, wire::ChatRequestCodec>(request, out);
}

std::string encode_chat_request(const core::ChatRequest& request) {
  return json::to_text<core::ChatRequest, wire::ChatRequestCodec>(request);
}

json::Value message_to_value(const core::Message& message) {
  return json::to_value<core::Message, wire::MessageCodec>(message);
}

json::Value tool_to_value(const core::Tool& tool) { return json::to_value<core::Tool, wire::ToolCodec>(tool); }

json::Value chat_request_to_value(const core::ChatRequest& request) {
  return json::to_value<core::ChatRequest, wire::ChatRequestCodec>(request);
}

std::expected<core::ChatResponse, json::ParseError> decode_chat_response(std::string_view body) {
  return json::read_text<core::ChatResponse, wire::ChatResponseCodec>(body);
}

std::expected<core::Message, json::ParseError> decode_message(std::string_view text) {
  return json::read_text<core::Message, wire::MessageCodec>(text);
}

std::expected<core::ChatResponse, json::ReadError> chat_response_from_value(const json::Value& value) {
  return json::read<core::ChatResponse, wire::ChatResponseCodec>(value);
}

std::expected<core::Message, json::ReadError> message_from_value(const json::Value& value) {
  return json::read<core::Message, wire::MessageCodec>(value);
}

std::expected<ChatCompletionChunk, json::ParseError> parse_chunk(std::string_view text) {
  return json::read_text<ChatCompletionChunk, wire::ChunkCodec>(text);
}

}  // namespace pellrun::client
