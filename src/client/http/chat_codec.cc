#include "client/http/chat_codec.h"

#include <charconv>
#include <cmath>

#include "client/http/wire_codecs.h"
#include "json/writer.h"

namespace pellrun::client {
namespace {

// The shortest decimal text that reads back to the same 32-bit float, with
// ".0" after a whole number; null when not finite.
void write_f32(float f, std::string& out) {
  if (!std::isfinite(f)) {
    out += "null";
    return;
  }
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, f);
  (void)ec;
  const std::string_view text(buf, static_cast<std::size_t>(ptr - buf));
  out += text;
  if (text.find_first_of(".eEn") == std::string_view::npos) out += ".0";
}

json::Value f32_value(float f) { return json::Value(static_cast<double>(f)); }  // non-finite -> null

void write_key(std::string_view key, bool& first, std::string& out) {
  if (!first) out.push_back(',');
  first = false;
  json::write_string(key, out);
  out.push_back(':');
}

void write_tool_call(const core::ToolCall& call, std::string& out) {
  out += "{\"id\":";
  json::write_string(call.id, out);
  out += ",\"type\":";
  json::write_string(core::tool_kind_text(call.type), out);
  out += ",\"function\":{\"name\":";
  json::write_string(call.function.name, out);
  out += ",\"arguments\":";
  json::write_string(call.function.arguments, out);
  out += "}}";
}

json::Value tool_call_to_value(const core::ToolCall& call) {
  json::Object function;
  function.insert_or_assign("arguments", json::Value(call.function.arguments));
  function.insert_or_assign("name", json::Value(call.function.name));
  json::Object o;
  o.insert_or_assign("function", json::Value(std::move(function)));
  o.insert_or_assign("id", json::Value(call.id));
  o.insert_or_assign("type", json::Value(core::tool_kind_text(call.type)));
  return json::Value(std::move(o));
}

}  // namespace

void write_message(const core::Message& m, std::string& out) {
  bool first = true;
  out.push_back('{');
  write_key("role", first, out);
  json::write_string(core::role_text(m.role), out);
  if (m.content) {
    write_key("content", first, out);
    json::write_string(*m.content, out);
  }
  if (m.name) {
    write_key("name", first, out);
    json::write_string(*m.name, out);
  }
  if (m.tool_call_id) {
    write_key("tool_call_id", first, out);
    json::write_string(*m.tool_call_id, out);
  }
  if (!m.tool_calls.empty()) {
    write_key("tool_calls", first, out);
    out.push_back('[');
    for (std::size_t i = 0; i < m.tool_calls.size(); ++i) {
      if (i > 0) out.push_back(',');
      write_tool_call(m.tool_calls[i], out);
    }
    out.push_back(']');
  }
  // Extra members follow the declared ones, even when a name repeats one.
  for (const json::Member& member : m.extra) {
    write_key(member.key, first, out);
    json::write_compact(member.value, out);
  }
  out.push_back('}');
}

void write_tool(const core::Tool& tool, std::string& out) {
  out += "{\"type\":";
  json::write_string(core::tool_kind_text(tool.type), out);
  out += ",\"function\":{\"name\":";
  json::write_string(tool.function.name, out);
  if (tool.function.description) {
    out += ",\"description\":";
    json::write_string(*tool.function.description, out);
  }
  if (tool.function.parameters) {
    out += ",\"parameters\":";
    json::write_compact(*tool.function.parameters, out);
  }
  out += "}}";
}

void write_chat_request(const core::ChatRequest& r, std::string& out) {
  bool first = true;
  out.push_back('{');
  write_key("model", first, out);
  json::write_string(r.model, out);
  write_key("messages", first, out);
  out.push_back('[');
  for (std::size_t i = 0; i < r.messages.size(); ++i) {
    if (i > 0) out.push_back(',');
    write_message(r.messages[i], out);
  }
  out.push_back(']');
  if (r.temperature) {
    write_key("temperature", first, out);
    write_f32(*r.temperature, out);
  }
  if (r.top_p) {
    write_key("top_p", first, out);
    write_f32(*r.top_p, out);
  }
  if (r.max_tokens) {
    write_key("max_tokens", first, out);
    json::write_u64(*r.max_tokens, out);
  }
  if (r.n != 0) {
    write_key("n", first, out);
    json::write_u64(r.n, out);
  }
  if (r.stream) {
    write_key("stream", first, out);
    out += "true";
  }
  if (r.user) {
    write_key("user", first, out);
    json::write_string(*r.user, out);
  }
  if (!r.tools.empty()) {
    write_key("tools", first, out);
    out.push_back('[');
    for (std::size_t i = 0; i < r.tools.size(); ++i) {
      if (i > 0) out.push_back(',');
      write_tool(r.tools[i], out);
    }
    out.push_back(']');
  }
  if (r.tool_choice) {
    write_key("tool_choice", first, out);
    json::write_compact(*r.tool_choice, out);
  }
  if (r.thinking_mode) {
    write_key("thinking_mode", first, out);
    out += *r.thinking_mode ? "true" : "false";
  }
  for (const json::Member& member : r.extra) {
    write_key(member.key, first, out);
    json::write_compact(member.value, out);
  }
  out.push_back('}');
}

std::string encode_chat_request(const core::ChatRequest& request) {
  std::string out;
  out.reserve(json::kInitialWriteCapacity);
  write_chat_request(request, out);
  return out;
}

json::Value message_to_value(const core::Message& m) {
  json::Object o;
  if (m.content) o.insert_or_assign("content", json::Value(*m.content));
  if (m.name) o.insert_or_assign("name", json::Value(*m.name));
  o.insert_or_assign("role", json::Value(core::role_text(m.role)));
  if (m.tool_call_id) o.insert_or_assign("tool_call_id", json::Value(*m.tool_call_id));
  if (!m.tool_calls.empty()) {
    json::Array calls;
    calls.reserve(m.tool_calls.size());
    for (const auto& call : m.tool_calls) calls.push_back(tool_call_to_value(call));
    o.insert_or_assign("tool_calls", json::Value(std::move(calls)));
  }
  for (const json::Member& member : m.extra) o.insert_or_assign(member.key, member.value);
  return json::Value(std::move(o));
}

json::Value tool_to_value(const core::Tool& tool) {
  json::Object function;
  if (tool.function.description) function.insert_or_assign("description", json::Value(*tool.function.description));
  function.insert_or_assign("name", json::Value(tool.function.name));
  if (tool.function.parameters) function.insert_or_assign("parameters", *tool.function.parameters);
  json::Object o;
  o.insert_or_assign("function", json::Value(std::move(function)));
  o.insert_or_assign("type", json::Value(core::tool_kind_text(tool.type)));
  return json::Value(std::move(o));
}

json::Value chat_request_to_value(const core::ChatRequest& r) {
  json::Object o;
  o.insert_or_assign("model", json::Value(r.model));
  json::Array messages;
  messages.reserve(r.messages.size());
  for (const auto& m : r.messages) messages.push_back(message_to_value(m));
  o.insert_or_assign("messages", json::Value(std::move(messages)));
  if (r.temperature) o.insert_or_assign("temperature", f32_value(*r.temperature));
  if (r.top_p) o.insert_or_assign("top_p", f32_value(*r.top_p));
  if (r.max_tokens) o.insert_or_assign("max_tokens", json::Value(*r.max_tokens));
  if (r.n != 0) o.insert_or_assign("n", json::Value(r.n));
  if (r.stream) o.insert_or_assign("stream", json::Value(true));
  if (r.user) o.insert_or_assign("user", json::Value(*r.user));
  if (!r.tools.empty()) {
    json::Array tools;
    tools.reserve(r.tools.size());
    for (const auto& t : r.tools) tools.push_back(tool_to_value(t));
    o.insert_or_assign("tools", json::Value(std::move(tools)));
  }
  if (r.tool_choice) o.insert_or_assign("tool_choice", *r.tool_choice);
  if (r.thinking_mode) o.insert_or_assign("thinking_mode", json::Value(*r.thinking_mode));
  for (const json::Member& member : r.extra) o.insert_or_assign(member.key, member.value);
  return json::Value(std::move(o));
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
