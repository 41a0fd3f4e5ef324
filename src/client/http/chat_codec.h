// The JSON forms of the chat records: the request body in its two forms
// (direct, declaration order, for blocking calls; value form, sorted members
// and widened floats, for streaming calls), and the readers of the reply
// envelope and its parts, from text or from a parsed value.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "core/chat_records.h"
#include "json/parser.h"
#include "json/read_error.h"
#include "json/value.h"

namespace pellrun::client {

// The writers come from the request's member tables (wire_codecs.h).
// Direct writers: compact text appended in declaration order, extra members
// after the declared ones (even when a name repeats one). Never fail.
void write_message(const core::Message& message, std::string& out);
void write_tool(const core::Tool& tool, std::string& out);
void write_chat_request(const core::ChatRequest& request, std::string& out);
std::string encode_chat_request(const core::ChatRequest& request);

// Value forms: objects with their members in key order; 32-bit floats
// widened to 64 bits; extra members replace declared ones of the same name.
json::Value message_to_value(const core::Message& message);
json::Value tool_to_value(const core::Tool& tool);
json::Value chat_request_to_value(const core::ChatRequest& request);

// Readers of a whole reply body (only white space may follow the value).
std::expected<core::ChatResponse, json::ParseError> decode_chat_response(std::string_view body);
std::expected<core::Message, json::ParseError> decode_message(std::string_view text);

// Value readers (no depth bound beyond the value's own, no position).
std::expected<core::ChatResponse, json::ReadError> chat_response_from_value(const json::Value& value);
std::expected<core::Message, json::ReadError> message_from_value(const json::Value& value);

}  // namespace pellrun::client
