// JSON forms of the chat records: request bodies in both forms, the reply
// envelope, messages, streamed chunks and the second dialect.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "client/http/chat_chunk.h"
#include "client/http/chat_codec.h"
#include "client/http/claude_dialect.h"
#include "json/parser.h"
#include "json/writer.h"

namespace pellrun::client {
namespace {

// Leaving out `content` keeps the optional unset, which is not the same as an empty string: the
// writers then omit the key altogether, as the bare tool message in MessageForms shows.
core::Message msg(core::Role role, std::optional<std::string> content = std::nullopt) {
  core::Message m;
  m.role = role;
  m.content = std::move(content);
  return m;
}

// Fills in just the model and the messages, so a further key in an expected body comes from a
// field that the test itself has set.
core::ChatRequest request_of(std::vector<core::Message> messages) {
  core::ChatRequest r;
  r.model = "m";
  r.messages = std::move(messages);
  return r;
}

// Text of the Value form. Its keys come out in alphabetical order, while the direct writers use a
// fixed field order, which is why the two forms of one record need separate expected strings.
std::string value_text(const json::Value& v) { return json::to_compact_string(v); }

// Compares the direct writer, which fills a caller's string, with the Value form. `out` is reused,
// so it is cleared before each further write to keep an expectation to a single message.
TEST(ChatCodec, MessageForms) {
  std::string out;
  write_message(msg(core::Role::User, "hi"), out);
  EXPECT_EQ(out, R"({"role":"user","content":"hi"})");
  EXPECT_EQ(value_text(message_to_value(msg(core::Role::User, "hi"))), R"({"content":"hi","role":"user"})");

  // An assistant turn that just calls tools has no content, and the key must be missing rather
  // than null. The arguments are JSON text carried inside a string, so an empty object is written
  // as "{}" in quotes.
  core::Message call = msg(core::Role::Assistant);
  call.tool_calls.push_back(core::ToolCall{"c1", core::ToolKind::Function, {"f", "{}"}});
  out.clear();
  write_message(call, out);
  EXPECT_EQ(out, R"({"role":"assistant","tool_calls":[{"id":"c1","type":"function","function":{"name":"f","arguments":"{}"}}]})");

  out.clear();
  write_message(msg(core::Role::Tool), out);
  EXPECT_EQ(out, R"({"role":"tool"})");

  core::Message escaped = msg(core::Role::User, std::string("\t\"\x01\xC3\xA9/"));
  out.clear();
  write_message(escaped, out);
  EXPECT_EQ(out, "{\"role\":\"user\",\"content\":\"\\t\\\"\\u0001\xC3\xA9/\"}");

  core::Message extra = msg(core::Role::User, "x");
  // This extra key collides with a typed field. The direct writer puts out the typed fields first
  // and then the extras in key order, so `role` appears twice. The Value form can hold a key once,
  // and there the extra replaces "user" with "system".
  extra.extra.insert_or_assign("role", json::Value("system"));
  extra.extra.insert_or_assign("reasoning", json::Value("r"));
  out.clear();
  write_message(extra, out);
  EXPECT_EQ(out, R"({"role":"user","content":"x","reasoning":"r","role":"system"})");
  EXPECT_EQ(value_text(message_to_value(extra)), R"({"content":"x","reasoning":"r","role":"system"})");
}

TEST(ChatCodec, ToolDefinitions) {
  core::Tool tool;
  tool.function.name = "f";
  std::string out;
  write_tool(tool, out);
  EXPECT_EQ(out, R"({"type":"function","function":{"name":"f"}})");
  // A default Value is JSON null, and assigning it makes the optional set. An unset `parameters`
  // is omitted, as in the step before, but one set to null is written as null.
  tool.function.parameters = json::Value();
  out.clear();
  write_tool(tool, out);
  EXPECT_EQ(out, R"({"type":"function","function":{"name":"f","parameters":null}})");
  // The schema passes through a Value, so its keys are sorted at each depth: `b`,`a` comes out as
  // `a`,`b`, and `type` moves behind `properties`. The tool around it keeps the writer's own
  // order, with `type` first.
  tool.function.parameters = *json::parse(R"({"type":"object","properties":{"b":{},"a":{}}})");
  out.clear();
  write_tool(tool, out);
  EXPECT_EQ(out, R"({"type":"function","function":{"name":"f","parameters":{"properties":{"a":{},"b":{}},"type":"object"}}})");
}

TEST(ChatCodec, RequestDirectAndValueForms) {
  core::ChatRequest r = request_of({msg(core::Role::User, "hi")});
  EXPECT_EQ(encode_chat_request(r), R"({"model":"m","messages":[{"role":"user","content":"hi"}]})");
  // 0.7 has no exact float form. The direct writer prints the shortest text for the float, 0.7,
  // whereas the Value form widens it to a double first and so shows 0.699999988079071. The
  // difference is expected, and the two strings must not be made equal.
  r.temperature = 0.7f;
  EXPECT_EQ(encode_chat_request(r), R"({"model":"m","messages":[{"role":"user","content":"hi"}],"temperature":0.7})");
  EXPECT_EQ(value_text(chat_request_to_value(r)),
            R"({"messages":[{"content":"hi","role":"user"}],"model":"m","temperature":0.699999988079071})");
  r.temperature = 1.0f;
  // JSON has no NaN, so the field is written as null; it is not dropped, because the optional is
  // set. In the same way `thinking_mode` set to false is written, and 1.0 keeps its fraction so
  // that it still reads as a floating-point number.
  r.top_p = std::numeric_limits<float>::quiet_NaN();
  r.n = 2;
  r.max_tokens = 5;
  r.stream = true;
  r.user = "u";
  r.thinking_mode = false;
  r.tool_choice = json::Value("auto");
  r.extra.insert_or_assign("a", json::Value(1));
  // Collides with the typed `model`. The direct form writes both, "m" in its usual place and "x"
  // at the end, while the Value form ends up with "x" alone.
  r.extra.insert_or_assign("model", json::Value("x"));
  EXPECT_EQ(encode_chat_request(r),
            R"({"model":"m","messages":[{"role":"user","content":"hi"}],"temperature":1.0,"top_p":null,"max_tokens":5,"n":2,"stream":true,"user":"u","tool_choice":"auto","thinking_mode":false,"a":1,"model":"x"})");
  EXPECT_EQ(value_text(chat_request_to_value(r)),
            R"({"a":1,"max_tokens":5,"messages":[{"content":"hi","role":"user"}],"model":"x","n":2,"stream":true,"temperature":1.0,"thinking_mode":false,"tool_choice":"auto","top_p":null,"user":"u"})");
}

// Runs a whole tool round trip through both forms: the assistant's call carries the id `c1`, and
// the tool turn names the same id in `tool_call_id`.
TEST(ChatCodec, RequestWithToolsAndToolTurns) {
  core::Message call = msg(core::Role::Assistant);
  call.name = "helper";
  // The arguments are already JSON text, so writing them as a string escapes their quotes once
  // more: {"x":1} becomes "{\"x\":1}" in the body. They are not embedded as an object, unlike the
  // tool's `parameters`.
  call.tool_calls.push_back(core::ToolCall{"c1", core::ToolKind::Function, {"calc", R"({"x":1})"}});
  core::Message result = msg(core::Role::Tool, "2");
  result.tool_call_id = "c1";
  core::ChatRequest r = request_of({msg(core::Role::System, "be brief"), call, result});
  r.max_tokens = 0;  // set to zero is still written
  r.n = 1;
  core::Tool tool;
  tool.function.name = "calc";
  tool.function.description = "adds";
  tool.function.parameters = *json::parse(R"({"type":"object"})");
  r.tools = {tool};
  // A tool choice can be any JSON value: an object here, the plain string "auto" in the test
  // before. Both forms write it as it stands.
  r.tool_choice = *json::parse(R"({"type":"function"})");
  r.thinking_mode = true;
  EXPECT_EQ(encode_chat_request(r),
            R"({"model":"m","messages":[{"role":"system","content":"be brief"},)"
            R"({"role":"assistant","name":"helper","tool_calls":[{"id":"c1","type":"function",)"
            R"("function":{"name":"calc","arguments":"{\"x\":1}"}}]},{"role":"tool","content":"2","tool_call_id":"c1"}],)"
            R"("max_tokens":0,"n":1,"tools":[{"type":"function","function":{"name":"calc","description":"adds",)"
            R"("parameters":{"type":"object"}}}],"tool_choice":{"type":"function"},"thinking_mode":true})");
  EXPECT_EQ(value_text(chat_request_to_value(r)),
            R"({"max_tokens":0,"messages":[{"content":"be brief","role":"system"},{"name":"helper","role":"assistant",)"
            R"("tool_calls":[{"function":{"arguments":"{\"x\":1}","name":"calc"},"id":"c1","type":"function"}]},)"
            R"({"content":"2","role":"tool","tool_call_id":"c1"}],"model":"m","n":1,"thinking_mode":true,)"
            R"("tool_choice":{"type":"function"},"tools":[{"function":{"description":"adds","name":"calc",)"
            R"("parameters":{"type":"object"}},"type":"function"}]})");
}

TEST(ChatCodec, ReplyEnvelope) {
  auto r = decode_chat_response(
      R"({"id":"r1","object":"o","created":7,"model":"m","choices":[{"index":0,"message":{"role":"assistant","content":"hi"},"finish_reason":"stop"}],"usage":{"prompt_tokens":3,"completion_tokens":1,"total_tokens":4}})");
  // ASSERT rather than EXPECT, since the lines below dereference the reply and index its first
  // choice.
  ASSERT_TRUE(r.has_value()) << r.error().message();
  ASSERT_EQ(r->choices.size(), 1u);
  EXPECT_EQ(r->choices[0].finish_reason, core::FinishReason::Stop);
  EXPECT_EQ(r->usage, (core::Usage{3, 1, 4}));

  // `error` is a fragment to be found in the message, not the whole text, so position details
  // around it do not matter.
  struct Case {
    std::string body;
    std::string error;  // empty: accepted
  };
  // The required scalar fields without braces, so that a case can append further keys, including a
  // repeated one such as a second `id`.
  const std::string head = R"("id":"r1","object":"o","created":7,"model":"m")";
  // The number cases sit on type limits: `created` is signed 64-bit, so 9223372036854775808 (2^63)
  // is one too many while -5 passes, and `index` takes up to 4294967295 (2^32 - 1). `usage` may be
  // absent but not null. A record may also be an array of its fields in order: five elements reach
  // `choices` and pass, four do not. Nesting is limited for the known field `metadata`, where 130
  // levels fail, but not for the unknown `skipped`, which still has to be well-formed.
  const std::vector<Case> cases = {
      {"{" + head + R"(,"choices":[]})", ""},
      {"{" + head + R"(,"choices":[],"usage":null})", "invalid type: null, expected struct Usage"},
      {"{" + head + "}", "missing field `choices`"},
      {R"({"id":"r1","created":7,"choices":[]})", "missing field `object`"},
      {"{" + head + R"(,"choices":[],"id":"x"})", "duplicate field `id`"},
      {"{" + head + R"(,"choices":[],"moderation":null,"moderation":{}})", "duplicate field `moderation`"},
      {R"({"id":"r1","object":"o","created":9223372036854775808,"model":"m","choices":[]})", "invalid value"},
      {R"({"id":"r1","object":"o","created":1.0,"model":"m","choices":[]})", "invalid type: floating point"},
      {R"({"id":"r1","object":"o","created":-5,"model":"m","choices":[]})", ""},
      {"{" + head + R"(,"choices":[{"index":4294967295,"message":{"role":"user"}}]})", ""},
      {"{" + head + R"(,"choices":[{"index":4294967296,"message":{"role":"user"}}]})", "expected u32"},
      {"{" + head + R"(,"choices":[{"index":-1,"message":{"role":"user"}}]})", "expected u32"},
      {"{" + head + R"(,"choices":[{"index":0,"message":{"role":"user"},"finish_reason":1}]})", "expected value"},
      {"{" + head + R"(,"choices":[{"index":0,"message":{"role":"user"},"finish_reason":{"tool_calls":1}}]})", "invalid"},
      {"{" + head + R"(,"choices":[{"index":0,"message":{"role":"user"},"finish_reason":{}}]})", "map with a single key"},
      {"{" + head + R"(,"choices":[],"note":"x","tag":null})", ""},
      {"{" + head + R"(,"choices":[],"note":[1,)", "EOF while parsing"},
      {R"(["r1","o",1,"m",[]])", ""},
      {R"(["r1","o",1,"m"])", "invalid length 4, expected struct ChatResponse with 8 elements"},
      {"{" + head + R"(,"choices":[[0]]})", "invalid length 1, expected struct Choice with 3 elements"},
      {"{" + head + R"(,"choices":[]})" + "\n", ""},
      {"{" + head + R"(,"choices":[]})" + "x", "trailing characters"},
      {"\"text\"", "expected struct ChatResponse"},
      {"null", "expected struct ChatResponse"},
      {"  ", "EOF while parsing a value"},
      {"{" + head + R"(,"choices":[],"metadata":)" + std::string(130, '[') + std::string(130, ']') + "}",
       "recursion limit exceeded"},
      {"{" + head + R"(,"choices":[],"skipped":)" + std::string(200, '[') + std::string(200, ']') + "}", ""},
      // Skipping is iterative: no depth makes it recurse.
      {"{" + head + R"(,"choices":[],"skipped":)" + std::string(200000, '[') + std::string(200000, ']') + "}", ""},
      {"{" + head + R"(,"choices":[],"skipped":)" + std::string(200000, '[') + "}", "expected value"},
  };
  for (const auto& c : cases) {
    auto got = decode_chat_response(c.body);
    if (c.error.empty()) {
      // GoogleTest evaluates the streamed text only when the check fails, so `error()` is reached
      // here only if there is an error to show.
      EXPECT_TRUE(got.has_value()) << c.body << " -> " << got.error().message();
    } else {
      // ASSERT leaves the test function if the body was accepted, which keeps the next line from
      // reading an error that does not exist. The remaining cases are then not run.
      ASSERT_FALSE(got.has_value()) << c.body;
      EXPECT_NE(got.error().message().find(c.error), std::string::npos) << got.error().message();
    }
  }
  auto finish = [&](std::string_view reason) {
    auto got = decode_chat_response("{" + head + R"(,"choices":[{"index":0,"message":{"role":"user"},"finish_reason":)" +
                                    std::string(reason) + "}]}");
    // A body that fails to decode is reported as Stop. None of the expectations below asks for
    // Stop, so a decoding failure cannot pass for a correct result.
    return got ? got->choices[0].finish_reason : std::optional<core::FinishReason>(core::FinishReason::Stop);
  };
  // Names are matched with their case, so "STOP" is as unknown as "weird". An unknown reason
  // becomes Other instead of failing the whole reply, and null leaves the optional empty.
  EXPECT_EQ(finish("\"STOP\""), core::FinishReason::Other);
  EXPECT_EQ(finish("\"weird\""), core::FinishReason::Other);
  EXPECT_EQ(finish("null"), std::nullopt);
  // A named variant may also arrive as an object with that name as its single key and null as its
  // value. The table above holds the refused shapes: another value than null, or no key at all.
  EXPECT_EQ(finish(R"({"tool_calls":null})"), core::FinishReason::ToolCalls);
}

TEST(ChatCodec, ReplyMessages) {
  struct Case {
    std::string message;
    std::string error;
  };
  // Null is accepted for `content` but not for `tool_calls`, which must be a sequence when
  // present. An unknown role is an error, unlike an unknown finish reason. The array form is
  // refused for the message itself, yet accepted for a tool call and the function inside it, where
  // all three elements of the call are needed. An unknown key in a tool call, such as `index`, is
  // ignored.
  const std::vector<Case> cases = {
      {R"({"role":"assistant","content":null,"tool_calls":null})", "invalid type: null, expected a sequence"},
      {R"({"role":"assistant","content":null})", ""},
      {R"({"role":"user","content":["a"]})", "expected a string"},
      {R"({"role":"user","content":5})", "expected a string"},
      {R"({"role":{"user":null},"content":"x"})", ""},
      {R"({"role":{"user":1}})", "invalid"},
      {R"({"role":{"user":null,"x":1}})", "map with a single key"},
      {R"({"content":"x"})", "missing field `role`"},
      {R"({"role":"user","role":"user"})", "duplicate field `role`"},
      {R"({"role":"developer"})", "unknown variant `developer`, expected one of `system`, `user`, `assistant`, `tool`"},
      {R"({"role":null})", "expected value"},
      {R"(["user"])", "expected struct Message"},
      {R"({"role":"assistant","tool_calls":[["c1","function",["f","{}"]]]})", ""},
      {R"({"role":"assistant","tool_calls":[{"id":"c1","type":"function","function":{"name":"f","arguments":"{}"},"index":0}]})", ""},
      {R"({"role":"assistant","tool_calls":[{"id":"c1","function":{"name":"f","arguments":"{}"}}]})", "missing field `type`"},
      {R"({"role":"assistant","tool_calls":[{"id":"c1","type":"fn","function":{"name":"f","arguments":"{}"}}]})", "unknown variant `fn`"},
      {R"({"role":"assistant","tool_calls":[{"id":"c1","type":"function","function":{"name":"f","arguments":{}}}]})", "expected a string"},
      {R"({"role":"assistant","tool_calls":[["c1","function"]]})", "invalid length 2, expected struct ToolCall with 3 elements"},
  };
  for (const auto& c : cases) {
    auto got = decode_message(c.message);
    if (c.error.empty()) {
      EXPECT_TRUE(got.has_value()) << c.message << " -> " << got.error().message();
    } else {
      ASSERT_FALSE(got.has_value()) << c.message;
      EXPECT_NE(got.error().message().find(c.error), std::string::npos) << got.error().message();
    }
  }
  // Unknown keys of a message are kept in `extra` with their JSON types, null included, so that
  // reading and writing back loses nothing. Only the order changes: `reasoning` came first, but is
  // written after `f` and `n`.
  auto kept = decode_message(R"({"role":"assistant","reasoning":"r","n":1,"f":1.5,"z":null})");
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(value_text(json::Value(kept->extra)), R"({"f":1.5,"n":1,"reasoning":"r","z":null})");
  std::string out;
  write_message(*kept, out);
  EXPECT_EQ(out, R"({"role":"assistant","f":1.5,"n":1,"reasoning":"r","z":null})");
  auto call = decode_message(R"({"role":"assistant","tool_calls":[["c1","function",["f","{}"]]]})");
  ASSERT_TRUE(call.has_value());
  // The parentheses around the expected call are needed: the preprocessor does not treat braces as
  // grouping, so the commas between them would split the macro's arguments.
  EXPECT_EQ(call->tool_calls[0], (core::ToolCall{"c1", core::ToolKind::Function, {"f", "{}"}}));
  // The value reader accepts and refuses the same inputs.
  EXPECT_FALSE(message_from_value(*json::parse(R"({"role":"assistant","tool_calls":null})")).has_value());
  // The map form of a role passes here as it does in the text reader. The input is valid JSON, so
  // the parse result can be dereferenced and the outcome depends on `message_from_value` alone.
  EXPECT_TRUE(message_from_value(*json::parse(R"({"role":{"tool":null}})")).has_value());
}

TEST(ChatCodec, StreamedChunks) {
  const std::string head = R"("id":"c","object":"chunk","created":1,"model":"m")";
  struct Case {
    std::string data;
    std::string error;
  };
  // Chunks are read more leniently than replies: `choices` may be missing, `usage` may be null,
  // and a delta may carry an unknown role. A tool-call piece needs just its `index`, since its
  // arguments arrive in fragments such as a lone "{". The last two cases pin the nesting limit for
  // `moderation`: with the enclosing object, 127 arrays make 128 levels and are refused, while 126
  // make 127 and pass. An unknown key may nest deeper, so the 100000 open brackets fail for their
  // missing values, not for their depth.
  const std::vector<Case> cases = {
      {"{" + head + "}", ""},
      {"{" + head + R"(,"choices":[]})", ""},
      {"{" + head + R"(,"choices":null})", "expected a sequence"},
      {"{" + head + R"(,"usage":null})", ""},
      {"{" + head + R"(,"usage":{"total_tokens":-1}})", "invalid value"},
      {"{" + head + R"(,"choices":[{"index":0,"delta":{}}]})", ""},
      {"{" + head + R"(,"choices":[{"index":0,"delta":{"role":"robot","content":null}}]})", ""},
      {"{" + head + R"(,"choices":[{"index":0,"delta":{"tool_calls":[{"index":0,"function":{"arguments":"{"}}]}}]})", ""},
      {"{" + head + R"(,"choices":[{"index":0,"delta":{"tool_calls":[{"function":{}}]}}]})", "missing field `index`"},
      {"{" + head + R"(,"choices":[{"index":0,"delta":{},"finish_reason":7}]})", "expected value"},
      {R"({"id":"c","object":"chunk","created":-1,"model":"m"})", ""},
      {R"({"id":"c","object":"chunk","created":1.5,"model":"m"})", "invalid type"},
      {"{" + head + R"(,"id":"d"})", "duplicate field `id`"},
      {"{" + head + R"(,"whatever":{"deep":[1,2,{"x":null}]}})", ""},
      {R"(["c","chunk",1,"m"])", ""},
      {R"(["c","chunk",1])", "invalid length 3, expected struct ChatCompletionChunk with 8 elements"},
      {"{" + head + "}{" + head + "}", "trailing characters"},
      {"", "EOF while parsing a value"},
      {"{" + head + R"(,"choices":[{"index":0,"delta":null}]})", "expected struct ChunkDelta"},
      {"{" + head + R"(,"x":)" + std::string(100000, '[') + "}", "expected value"},
      {"{" + head + R"(,"moderation":)" + std::string(127, '[') + std::string(127, ']') + "}", "recursion limit exceeded"},
      {"{" + head + R"(,"moderation":)" + std::string(126, '[') + std::string(126, ']') + "}", ""},
  };
  for (const auto& c : cases) {
    auto got = parse_chunk(c.data);
    if (c.error.empty()) {
      EXPECT_TRUE(got.has_value()) << c.data << " -> " << got.error().message();
    } else {
      ASSERT_FALSE(got.has_value()) << c.data;
      EXPECT_NE(got.error().message().find(c.error), std::string::npos) << got.error().message();
    }
  }
  // Counts missing from a `usage` object are no error; the result equals a default record.
  auto usage = parse_chunk("{" + head + R"(,"usage":{}})");
  ASSERT_TRUE(usage.has_value());
  EXPECT_EQ(usage->usage, core::Usage{});
  // As in a whole reply, an unknown finish reason becomes Other, so a new name from the service
  // does not break the stream.
  auto unknown = parse_chunk("{" + head + R"(,"choices":[{"index":0,"delta":{},"finish_reason":"odd"}]})");
  ASSERT_TRUE(unknown.has_value());
  EXPECT_EQ(unknown->choices[0].finish_reason, core::FinishReason::Other);
}

TEST(ClaudeDialect, RequestBody) {
  // System text does not stay among the messages in this dialect; it moves to a top-level `system`
  // string. `max_tokens` is unset here, so the body carries the default of 2048.
  core::ChatRequest r = request_of({msg(core::Role::System, "s1"), msg(core::Role::User, "u")});
  auto body = claude_request_body(r);
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(value_text(*body), R"({"max_tokens":2048,"messages":[{"content":"u","role":"user"}],"model":"m","system":"s1"})");

  core::Message tool = msg(core::Role::Tool, "42");
  tool.tool_call_id = "t1";
  core::Message tool_no_id = msg(core::Role::Tool, "7");
  // The two system messages are joined with a blank line into "a\n\nb", although other turns stand
  // between them. The remaining turns keep their order: the assistant without content gets an
  // empty string, and tool results become user messages whose first line names the call id if
  // there is one.
  r = request_of({msg(core::Role::System, "a"), msg(core::Role::Assistant), tool, msg(core::Role::System, "b"), tool_no_id});
  // Zero is a set value and is sent as it is; the default of 2048 is for an unset limit.
  r.max_tokens = 0;
  r.thinking_mode = true;
  // 0.5 is exact in binary, so the Value form prints it without the extra digits that 0.7 would
  // show.
  r.top_p = 0.5f;
  // `n` and `user` are set to show that the conversion leaves them out: neither appears in the
  // expected body.
  r.n = 3;
  r.user = "who";
  body = claude_request_body(r);
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(value_text(*body),
            R"({"max_tokens":0,"messages":[{"content":"","role":"assistant"},{"content":"Tool result (t1):\n42","role":"user"},{"content":"Tool result:\n7","role":"user"}],"model":"m","system":"a\n\nb","thinking_mode":true,"top_p":0.5})");

  // A present but empty tool-call id keeps its parentheses; a temperature
  // that is not a number is sent as null.
  core::Message tool_empty_id = msg(core::Role::Tool);
  tool_empty_id.tool_call_id = "";
  r = request_of({tool_empty_id});
  r.temperature = std::numeric_limits<float>::quiet_NaN();
  body = claude_request_body(r);
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(value_text(*body),
            R"({"max_tokens":2048,"messages":[{"content":"Tool result ():\n","role":"user"}],"model":"m","temperature":null})");

  // Once the system text has been moved out, no message is left to send, which is refused before a
  // body exists.
  auto only_system = claude_request_body(request_of({msg(core::Role::System, "s")}));
  ASSERT_FALSE(only_system.has_value());
  EXPECT_EQ(only_system.error().display(),
            "invalid request: Claude-like request requires at least one non-system message");
  core::ChatRequest with_choice = request_of({msg(core::Role::System, "s")});
  // A tool choice set to null still counts as set. This request also lacks a non-system message,
  // so the error expected below shows that the tool check comes first.
  with_choice.tool_choice = json::Value();
  EXPECT_EQ(claude_request_body(with_choice).error().display(),
            "invalid request: Claude-like PellRun endpoint does not document native tool calling");
}

TEST(ClaudeDialect, ReplyConversion) {
  struct Case {
    std::string body;
    std::string text;
    core::FinishReason finish;
    core::Usage usage;
  };
  // Text blocks are joined in order, skipping other types and null text, so "Hel" and "lo" give
  // "Hello". The total is the sum of both counts and stops at the 32-bit maximum: 4294967295 + 1
  // stays 4294967295 instead of wrapping to 0. `end_turn` and `stop_sequence` map to Stop and
  // `max_tokens` to Length, while an unknown or missing reason gives Other. The last case uses the
  // array form and leaves out its two trailing fields.
  const std::vector<Case> cases = {
      {R"({"id":"a","type":"message","model":"m","content":[{"type":"text","text":"Hel"},{"type":"image"},{"type":"text","text":"lo"},{"type":"text","text":null}],"stop_reason":"end_turn","usage":{"input_tokens":1,"output_tokens":2}})",
       "Hello", core::FinishReason::Stop, {1, 2, 3}},
      {R"({"id":"a","type":"message","model":"m","stop_reason":"stop_sequence"})", "", core::FinishReason::Stop, {}},
      {R"({"id":"a","type":"message","model":"m","stop_reason":"max_tokens","usage":{"input_tokens":4294967295,"output_tokens":1}})",
       "", core::FinishReason::Length, {4294967295u, 1, 4294967295u}},
      {R"({"id":"a","type":"message","model":"m","stop_reason":"refusal"})", "", core::FinishReason::Other, {}},
      {R"(["a","message","m",[["text","x"]]])", "x", core::FinishReason::Other, {}},
  };
  for (const auto& c : cases) {
    auto reply = decode_claude_response(c.body);
    ASSERT_TRUE(reply.has_value()) << c.body << " -> " << reply.error().message();
    // Conversion is a second step after decoding. It yields a choice even when the reply has no
    // content, which the index below relies on, and sets `created` to 0, as these bodies carry no
    // time.
    auto chat = claude_to_chat_response(*reply);
    ASSERT_TRUE(chat.has_value());
    EXPECT_EQ(chat->first_message_text(), c.text);
    EXPECT_EQ(chat->choices[0].finish_reason, c.finish);
    EXPECT_EQ(chat->usage, c.usage);
    EXPECT_EQ(chat->created, 0);
  }
  EXPECT_NE(decode_claude_response(R"({"id":"a","type":"message"})").error().message().find("missing field `model`"),
            std::string::npos);
  // An absent `usage` is accepted, as in the table above, but an explicit null is not.
  EXPECT_NE(decode_claude_response(R"({"id":"a","type":"t","model":"m","usage":null})").error().message().find(
                "expected struct ClaudeUsage"),
            std::string::npos);
  EXPECT_NE(decode_claude_response(R"(["a","t"])").error().message().find("struct ClaudeResponse with 6 elements"),
            std::string::npos);
  // A content block may also be an array, as ["text","x"] shows above, but an empty one lacks even
  // its type.
  EXPECT_NE(decode_claude_response(R"({"id":"a","type":"t","model":"m","content":[[]]})").error().message().find(
                "struct ClaudeContentBlock with 2 elements"),
            std::string::npos);
}

}  // namespace
}  // namespace pellrun::client
