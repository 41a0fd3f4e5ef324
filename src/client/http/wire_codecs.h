// Member tables and codecs of the chat wire records for the JSON record
// framework (json/record.h). The records themselves are plain values defined
// elsewhere (core/chat_records.h, chat_chunk.h, claude_dialect.h,
// error_envelope.h); this header describes how each is read and written.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "client/http/chat_chunk.h"
#include "client/http/claude_dialect.h"
#include "client/http/error_envelope.h"
#include "core/chat_records.h"
#include "json/record.h"

namespace pellrun::client::wire {

// An enumeration read from its spelling or from a one-member object whose
// value is null. Another JSON kind is "expected value" when read from text
// and an invalid type ("string or map") when read from a value.
template <class Traits>
struct SpelledEnum {
  using value_type = typename Traits::type;

  static bool read(const json::Value& in, value_type& out, std::string& error) {
    std::string_view name;
    if (!json::detail::read_variant_name(in, name, error)) return false;
    if (!match(name, out, error)) return false;
    if (const json::Object* o = in.if_object(); o != nullptr && !o->begin()->value.is_null()) {
      error = json::invalid_type_text(json::describe_value(o->begin()->value), json::kExpectUnit);
      return false;
    }
    return true;
  }
  static bool read_text(json::TextReader& in, value_type& out) {
    const int c = in.peek();
    std::string error;
    if (c == '"') {
      std::string name;
      if (!in.read_string(name, json::kExpectEnum)) return false;
      return match(name, out, error) || in.fail_here(std::move(error));
    }
    if (c == '{') {
      json::Value v;
      if (!in.read_value(v)) return false;
      return read(v, out, error) || in.fail_here(std::move(error));
    }
    if (c < 0) return in.fail_here("EOF while parsing a value");
    return in.fail_at_next("expected value");
  }
  static json::Value to_value(value_type v) { return json::Value(Traits::spell(v)); }
  static void write(value_type v, json::TextWriter& out) { out.string(Traits::spell(v)); }

 private:
  static bool match(std::string_view name, value_type& out, std::string& error) {
    if (auto v = Traits::parse(name)) {
      out = *v;
      return true;
    }
    error = json::unknown_variant_text(name, Traits::expected());
    return false;
  }
};

struct RoleTraits {
  using type = core::Role;
  static std::string_view spell(core::Role r) { return core::role_text(r); }
  static std::optional<core::Role> parse(std::string_view s) { return core::role_from_text(s); }
  static const std::string& expected();
};
struct ToolKindTraits {
  using type = core::ToolKind;
  static std::string_view spell(core::ToolKind k) { return core::tool_kind_text(k); }
  static std::optional<core::ToolKind> parse(std::string_view s) { return core::tool_kind_from_text(s); }
  static const std::string& expected();
};
// Every spelling is accepted: an unlisted one reads as Other.
struct FinishReasonTraits {
  using type = core::FinishReason;
  static std::string_view spell(core::FinishReason r) { return core::finish_reason_text(r); }
  static std::optional<core::FinishReason> parse(std::string_view s) { return core::finish_reason_from_str(s); }
  static const std::string& expected();
};

using RoleCodec = SpelledEnum<RoleTraits>;
using ToolKindCodec = SpelledEnum<ToolKindTraits>;
using FinishReasonCodec = SpelledEnum<FinishReasonTraits>;

// A record codec over a table given by a function (for records whose type
// carries no table of its own).
template <class R, const json::RecordDesc& (*Desc)()>
struct TableCodec {
  using value_type = R;
  static bool read(const json::Value& in, R& out, std::string& error) {
    return json::read_record(Desc(), &out, in, error);
  }
  static bool read_text(json::TextReader& in, R& out) { return json::read_record_text(Desc(), &out, in); }
  static json::Value to_value(const R& v) { return json::record_to_value(Desc(), &v); }
  static void write(const R& v, json::TextWriter& out) { json::write_record(Desc(), &v, out); }
};

const json::RecordDesc& tool_call_function_desc();
const json::RecordDesc& tool_call_desc();
const json::RecordDesc& message_desc();
const json::RecordDesc& usage_desc();
const json::RecordDesc& choice_desc();
const json::RecordDesc& chat_response_desc();

using ToolCallFunctionCodec = TableCodec<core::ToolCallFunction, &tool_call_function_desc>;
using ToolCallCodec = TableCodec<core::ToolCall, &tool_call_desc>;
using UsageCodec = TableCodec<core::Usage, &usage_desc>;
using ChoiceCodec = TableCodec<core::Choice, &choice_desc>;
using ChatResponseCodec = TableCodec<core::ChatResponse, &chat_response_desc>;

// A message is an object only: it has no array form.
struct MessageCodec {
  using value_type = core::Message;
  static bool read(const json::Value& in, core::Message& out, std::string& error);
  static bool read_text(json::TextReader& in, core::Message& out);
  static json::Value to_value(const core::Message& v);
  static void write(const core::Message& v, json::TextWriter& out);
};

const json::RecordDesc& chunk_tool_call_function_desc();
const json::RecordDesc& chunk_tool_call_desc();
const json::RecordDesc& chunk_delta_desc();
const json::RecordDesc& chunk_choice_desc();
const json::RecordDesc& chunk_desc();
using ChunkCodec = TableCodec<ChatCompletionChunk, &chunk_desc>;

const json::RecordDesc& claude_content_block_desc();
const json::RecordDesc& claude_usage_desc();
const json::RecordDesc& claude_response_desc();
using ClaudeResponseCodec = TableCodec<ClaudeResponse, &claude_response_desc>;

const json::RecordDesc& raw_pellrun_err_desc();
const json::RecordDesc& raw_oai_inner_desc();
const json::RecordDesc& raw_oai_err_desc();
using RawPellrunErrCodec = TableCodec<RawPellrunErr, &raw_pellrun_err_desc>;
using RawOaiErrCodec = TableCodec<RawOaiErr, &raw_oai_err_desc>;

}  // namespace pellrun::client::wire
