// The chat call pipeline end to end against the loopback stand-in service:
// exact requests of both dialects, the retry loop, error replies, streaming,
// cancellation and deadlines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <mutex>

#include "client/http/client.h"
#include "client/log.h"
#include "support/chat_standin.h"
#include "support/log_capture.h"

namespace pellrun::client {
namespace {

using testing::ChatStandin;
using testing::RecordedRequest;
using testing::ScriptedReply;
using test_support::LogCapture;
using namespace std::chrono_literals;

// The credential make_client uses unless a test passes its own. The header checks and the
// redaction test compare against this same constant, so changing it needs no edits elsewhere.
constexpr std::string_view kToken = "sk-test-0123456789abcdef";
// The message content is " hi " with a space on each side, while tests expect first_message_text()
// to give "hi"; that is how trimming gets checked. The usage adds up as 3 + 1 = 4.
constexpr std::string_view kReply =
    R"({"id":"r1","object":"chat.completion","created":7,"model":"m","choices":[{"index":0,"message":{"role":"assistant","content":" hi "},"finish_reason":"stop"}],"usage":{"prompt_tokens":3,"completion_tokens":1,"total_tokens":4}})";

void clear_proxies() {
  for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    ::unsetenv(v);
  }
}

// Small delays so retries finish in milliseconds.
RetryPolicy fast_policy(std::uint32_t retries = 3) {
  // The count is of retries after the first send, so the default 3 allows 4 sends and 0 allows
  // exactly one. The 5 s budget must stay above the one-second Retry-After used below, or that
  // test would end without its second send.
  RetryPolicy p;
  p.initial_backoff = 2ms;
  p.max_backoff = 10ms;
  p.max_elapsed = 5s;
  p.max_retries = retries;
  return p;
}

Client make_client(const ChatStandin& server, RetryPolicy policy = fast_policy(), bool claude = false,
                   std::string_view token = kToken, std::string base_suffix = "") {
  // Done before the client exists, so neither building it nor calling it can pick up a proxy from
  // the environment.
  clear_proxies();
  auto client = ClientBuilder()
                    .bearer(token)
                    .base_url(server.base_url() + base_suffix)
                    .retry(policy)
                    .claude_like(claude)
                    .build();
  EXPECT_TRUE(client.has_value()) << (client ? "" : client.error().display());
  return std::move(*client);
}

// One user message with a temperature of 0.2f. That value has no exact float form, so it shows how
// each request writer prints it: the plain blocking body has 0.2, the streaming and Claude-like
// bodies have 0.20000000298023224.
core::ChatRequest hello_request() {
  core::ChatRequest r;
  r.model = "m";
  core::Message m;
  m.role = core::Role::User;
  m.content = "hi";
  r.messages.push_back(m);
  r.temperature = 0.2f;
  r.max_tokens = 1024;
  return r;
}

// Captures warning lines of the client's log.
TEST(ChatCall, BlockingRequestBytesAndHeaders) {
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(200, std::string(kReply))}));
  Client client = make_client(server, fast_policy(), false, kToken, "//");  // base URL ending in three "/"
  auto request = hello_request();
  request.stream = true;  // a blocking call never asks for streaming
  auto result = client.create(request);
  ASSERT_TRUE(result.has_value()) << result.error().display();
  // The scripted content has surrounding spaces, so this also checks that the text is trimmed.
  EXPECT_EQ(result->first_message_text(), "hi");
  EXPECT_EQ(result->usage.total_tokens, 4u);

  const auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "POST");
  // The surplus slashes of the base URL must collapse: exactly one stands before
  // "chat/completions".
  EXPECT_EQ(reqs[0].path, "/api/v1/chat/completions");
  // Compared byte for byte, so key order counts: model, messages, temperature, max_tokens. The
  // "stream" key must be missing even though the request had it set to true.
  EXPECT_EQ(reqs[0].body,
            R"({"model":"m","messages":[{"role":"user","content":"hi"}],"temperature":0.2,"max_tokens":1024})");
  EXPECT_EQ(reqs[0].header("authorization"), "Bearer " + std::string(kToken));
  EXPECT_EQ(reqs[0].header("content-type"), "application/json");
  EXPECT_EQ(reqs[0].header("accept"), "application/json");
  EXPECT_EQ(reqs[0].header("user-agent"), std::string(kDefaultUserAgent));
  // Offering gzip obliges the client to decode it; GzipRepliesAreDecoded covers that half.
  EXPECT_EQ(reqs[0].header("accept-encoding"), "gzip");
  // An Expect header would have the client wait for an interim response before sending its body,
  // adding a delay to the call.
  EXPECT_FALSE(reqs[0].header("expect").has_value());
  // Our three headers go out in this order.
  const auto names = reqs[0].header_names();
  // Gives the index of the first header with this name, or the list's size when it is absent. A
  // missing "accept" would therefore still pass the order checks; the value check above is what
  // proves it is there.
  const auto pos = [&](std::string_view n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(pos("authorization"), pos("content-type"));
  EXPECT_LT(pos("content-type"), pos("accept"));
}

TEST(ChatCall, StreamingRequestBytesAndHeaders) {
  // The only event is the end marker, so the stream opens with status 200 and its first next()
  // already reports the end.
  ChatStandin server(ChatStandin::sequence({ScriptedReply::sse({"data: [DONE]\n\n"})}));
  Client client = make_client(server);
  auto stream = client.create_stream(hello_request());
  ASSERT_TRUE(stream.has_value()) << stream.error().display();
  EXPECT_EQ(stream->status(), 200);
  EXPECT_FALSE(stream->next().has_value());
  const auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].path, "/api/v1/chat/completions");
  // This body has its keys in alphabetical order, unlike the blocking one, and gains "stream":true
  // although the request did not set it. The temperature is the float 0.2f widened to double,
  // hence the long number.
  EXPECT_EQ(reqs[0].body,
            R"({"max_tokens":1024,"messages":[{"content":"hi","role":"user"}],"model":"m","stream":true,"temperature":0.20000000298023224})");
  EXPECT_EQ(reqs[0].header("accept"), "text/event-stream");
  EXPECT_EQ(reqs[0].header("authorization"), "Bearer " + std::string(kToken));
}

TEST(ChatCall, ClaudeDialectRequestAndConversion) {
  // Two text blocks stand around a tool_use block. The conversion must join "Hel" and "lo" into
  // "Hello" and let the block between them add nothing.
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(
      200,
      R"({"id":"c1","type":"message","model":"cm","content":[{"type":"text","text":"Hel"},{"type":"tool_use","id":"x"},{"type":"text","text":"lo"}],"stop_reason":"max_tokens","usage":{"input_tokens":5,"output_tokens":2}})")}));
  Client client = make_client(server, fast_policy(), true);
  core::ChatRequest request = hello_request();
  core::Message system;
  system.role = core::Role::System;
  system.content = "s1";
  // Placed first in the conversation, the system message must leave the messages array and turn up
  // as the top-level "system" string in the body checked below.
  request.messages.insert(request.messages.begin(), system);
  auto result = client.create(request);
  ASSERT_TRUE(result.has_value()) << result.error().display();
  EXPECT_EQ(result->first_message_text(), "Hello");
  // The dialect's "max_tokens" stop reason maps to Length.
  EXPECT_EQ(result->choices[0].finish_reason, core::FinishReason::Length);
  // The reply gives no total, so it has to be computed: 5 input + 2 output = 7.
  EXPECT_EQ(result->usage.total_tokens, 7u);
  EXPECT_EQ(result->object, "message");

  const auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 1u);
  // The base URL already ends in /api/v1/ and this dialect appends v1/messages, so the doubled
  // "v1" is the expected path.
  EXPECT_EQ(reqs[0].path, "/api/v1/v1/messages");
  EXPECT_EQ(reqs[0].body,
            R"({"max_tokens":1024,"messages":[{"content":"hi","role":"user"}],"model":"m","system":"s1","temperature":0.20000000298023224})");
  // The bare token, without the "Bearer " prefix, since this dialect has a header of its own for
  // it. The authorization header must then be absent, as checked below.
  EXPECT_EQ(reqs[0].header("x-api-key"), std::string(kToken));
  EXPECT_EQ(reqs[0].header("anthropic-version"), "2023-06-01");
  EXPECT_EQ(reqs[0].header("content-type"), "application/json");
  EXPECT_FALSE(reqs[0].header("authorization").has_value());
  EXPECT_FALSE(reqs[0].header("accept").has_value());
}

TEST(ChatCall, EmptyConversationFailsBeforeAnythingIsSent) {
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(200, std::string(kReply))}));
  // Both dialects must reject the empty conversation with the same text, so the check does not
  // depend on the request format.
  for (bool claude : {false, true}) {
    Client client = make_client(server, fast_policy(), claude);
    core::ChatRequest request;
    request.model = "m";
    auto result = client.create(request);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().display(), "invalid request: chat request requires at least one message");
  }
  // Streaming: the Claude-like refusal comes before the messages check.
  Client claude = make_client(server, fast_policy(), true);
  core::ChatRequest empty;
  empty.model = "m";
  auto stream = claude.create_stream(empty);
  ASSERT_FALSE(stream.has_value());
  EXPECT_EQ(stream.error().display(),
            "invalid request: Claude-like streaming is not yet exposed by ChatStream; use create()");
  // All three clients point at this one server, so a single zero covers both blocking calls and
  // the streaming call.
  EXPECT_EQ(server.request_count(), 0u);
}

// One row of the retry table. The name becomes part of the generated test name, so it must be
// unique and made of letters, digits or underscores only. expected_sends counts the first send
// too: 4 is one send plus three retries, 1 means no retry.
struct RetryCase {
  std::string name;
  int status;
  std::string body;
  std::size_t expected_sends;
};

class RetryByStatus : public ::testing::TestWithParam<RetryCase> {};

// The same failing reply answers each send, so the call can only end by refusing to retry or by
// using up the policy. The request count tells which of the two happened.
TEST_P(RetryByStatus, SendsAsManyTimesAsThePolicyAllows) {
  const RetryCase& c = GetParam();
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(c.status, c.body)}));
  Client client = make_client(server);
  auto result = client.create(hello_request());
  ASSERT_FALSE(result.has_value());
  // as<>() gives null when the error is of another kind, so the pointer must be checked before the
  // status is read.
  const auto* api = result.error().as<ClientError::Api>();
  ASSERT_NE(api, nullptr) << result.error().display();
  EXPECT_EQ(api->status, c.status);
  EXPECT_EQ(server.request_count(), c.expected_sends);
}

// Status and body code decide together. A 429 with the unlisted code E42 is sent once, while one
// with -20053 is sent four times. The code -10002 is retried under 500 but not under 400, and
// -20053 is retried even under 402. Change a row only together with the classification it records.
INSTANTIATE_TEST_SUITE_P(
    Statuses, RetryByStatus,
    ::testing::Values(RetryCase{"s503", 503, "", 4}, RetryCase{"s500", 500, R"({"msgCode":"-10002"})", 4},
                      RetryCase{"s401", 401, "", 1}, RetryCase{"s403", 403, "", 1}, RetryCase{"s404", 404, "", 1},
                      RetryCase{"busy429", 429, R"({"msgCode":"-20014","msg":"busy"})", 4},
                      RetryCase{"limited429", 429, R"({"msgCode":"-20053"})", 4},
                      RetryCase{"alpha429", 429, R"({"msgCode":"A0203"})", 4},
                      RetryCase{"unknown429", 429, R"({"msgCode":"E42"})", 1},
                      RetryCase{"invalid400", 400, R"({"msgCode":"-10002"})", 1},
                      RetryCase{"code402", 402, R"({"msgCode":"-20053"})", 4}),
    [](const auto& info) { return info.param.name; });

TEST(ChatCall, RetryWarningsAndLastAttemptError) {
  LogCapture capture;
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(503, "")}));
  Client client = make_client(server);
  auto result = client.create(hello_request());
  ASSERT_FALSE(result.has_value());
  // Two spaces follow "api:" because the empty body gives no code name to print between them. The
  // message falls back to the status's reason phrase, and the missing trace id prints as "-".
  EXPECT_EQ(result.error().display(), "api:  Service Unavailable (status=503 trace_id=-)");
  const auto lines = capture.matching(log::Level::Warn);
  // Four sends give three warnings: one is logged before each retry, and the last failure is
  // returned instead.
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].target, "pellrun::http");
    EXPECT_EQ(lines[i].text, "pellrun: retrying after transient failure");
    const log::Fields& f = lines[i].fields;
    ASSERT_EQ(f.size(), 4u);
    // The attempt field counts from 1 and names the send that just failed, so the three lines
    // carry 1, 2 and 3.
    EXPECT_EQ(f[0], (std::pair<std::string, std::string>{"attempt", std::to_string(i + 1)}));
    EXPECT_EQ(f[1], (std::pair<std::string, std::string>{"status", "503"}));
    EXPECT_EQ(f[2], (std::pair<std::string, std::string>{"error", "api:  Service Unavailable (status=503 trace_id=-)"}));
    EXPECT_EQ(f[3].first, "delay_ms");
    const int delay_ms = std::stoi(f[3].second);  // the fast policy waits at most 15 ms
    EXPECT_GE(delay_ms, 0);
    EXPECT_LE(delay_ms, 15);
  }
}

// Two halves: a server-given wait that fits the elapsed budget is slept out, and one that does not
// fit ends the call at once.
TEST(ChatCall, RetryAfterSecondsIsHonouredWithinTheBudget) {
  auto reply = ScriptedReply::json(503, R"({"msg":"later"})");
  reply.headers.emplace_back("Retry-After", "1");
  ChatStandin server(ChatStandin::sequence({reply, ScriptedReply::json(200, std::string(kReply))}));
  RetryPolicy policy = fast_policy();
  Client client = make_client(server, policy);
  const auto t0 = std::chrono::steady_clock::now();
  auto result = client.create(hello_request());
  const auto took = std::chrono::steady_clock::now() - t0;
  ASSERT_TRUE(result.has_value()) << result.error().display();
  // The policy's own backoff is capped at 10 ms, so a wait of this length can only come from the
  // header. The bound sits 50 ms below the full second to tolerate timer differences.
  EXPECT_GE(took, 950ms);
  EXPECT_EQ(server.request_count(), 2u);

  // With a budget of 30 s a wait of a minute reaches past it: the call ends
  // at once with the reply's error, without sleeping out the budget (which
  // would take 30 s, three times the bound below).
  auto beyond = ScriptedReply::json(503, R"({"msg":"later"})");
  beyond.headers.emplace_back("Retry-After", "60");
  policy.max_elapsed = 30s;
  ChatStandin server2(ChatStandin::sequence({beyond}));
  Client client2 = make_client(server2, policy);
  const auto t1 = std::chrono::steady_clock::now();
  auto failed = client2.create(hello_request());
  const auto took2 = std::chrono::steady_clock::now() - t1;
  ASSERT_FALSE(failed.has_value());
  EXPECT_LT(took2, 10s);
  EXPECT_EQ(server2.request_count(), 1u);
  // The error is the one from the reply itself, with "later" read from its msg field, and not a
  // timeout of the client's making.
  EXPECT_EQ(failed.error().as<ClientError::Api>()->message, "later");
}

// Three bodies go through the error reader in turn: the service's own envelope, an OpenAI-style
// one that the own envelope still accepts, and one that the own envelope has to reject.
TEST(ChatCall, ErrorEnvelopesOfBothShapes) {
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(400, R"({"msgCode":"-20053","msg":"busy","traceId":"t-1"})")}));
  // No retries: -20053 counts as retryable even under status 400, so the default policy would send
  // this request four times.
  Client client = make_client(server, fast_policy(0));
  auto r = client.create(hello_request());
  ASSERT_FALSE(r.has_value());
  // The parts are the name found for the code, then msg, the status and the trace id. A 400 is
  // still reported as rate_limited, because the name follows the code.
  EXPECT_EQ(r.error().display(), "api: rate_limited busy (status=400 trace_id=t-1)");

  const std::string oai = R"({"error":{"message":"bad key","type":"auth","code":"A0202"}})";
  ChatStandin server2(ChatStandin::sequence({ScriptedReply::json(401, oai)}));
  auto r2 = make_client(server2, fast_policy(0)).create(hello_request());
  ASSERT_FALSE(r2.has_value());
  // The own envelope reads every object whose members fit: the whole body is the message.
  EXPECT_EQ(r2.error().display(), "api:  " + oai + " (status=401 trace_id=-)");

  // The numeric msgCode does not fit the own envelope, which expects a string there. That makes
  // the reader go on to the nested "error" object, and code A0202 gives the name bad_token and
  // error class 3.
  const std::string oai_numeric = R"({"msgCode":5,"error":{"message":"bad key","code":"A0202"}})";
  ChatStandin server3(ChatStandin::sequence({ScriptedReply::json(400, oai_numeric)}));
  auto r3 = make_client(server3, fast_policy(0)).create(hello_request());
  ASSERT_FALSE(r3.has_value());
  EXPECT_EQ(r3.error().display(), "api: bad_token bad key (status=400 trace_id=-)");
  EXPECT_EQ(r3.error().error_class(), 3);
}

TEST(ChatCall, ErrorBodiesAreCappedAndRedacted) {
  // The token stands at the front so that it falls inside the part that is kept. Behind the filler
  // it would be cut away by the cap, and the redaction would go untested.
  std::string huge = "token " + std::string(kToken) + " ";
  // 200 KiB of filler is well over the 64 KiB limit checked below, so the cap must take effect.
  huge += std::string(200 * 1024, 'x');
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(400, huge)}));
  Client client = make_client(server, fast_policy(0));
  auto r = client.create(hello_request());
  ASSERT_FALSE(r.has_value());
  const auto* api = r.error().as<ClientError::Api>();
  ASSERT_NE(api, nullptr);
  EXPECT_LE(api->message.size(), 64u * 1024u);
  EXPECT_EQ(api->message.find(kToken), std::string::npos);
  EXPECT_THAT(api->message, ::testing::HasSubstr("[REDACTED]"));
}

// Each of these replies has status 200 but cannot become a result: empty, not JSON, JSON without a
// required field, and a body that breaks off. The default policy would allow retries, yet each
// must be sent only once.
TEST(ChatCall, SuccessBodiesThatCannotBeUsed) {
  struct Case {
    ScriptedReply reply;
    std::string display_prefix;
  };
  auto cut = ScriptedReply::json(200, std::string(kReply));
  // The connection ends part way through the body. This must surface as an "http:" transport error
  // and not as a decode error about half a JSON text.
  cut.cut_body_at = 20;
  const std::vector<Case> cases = {
      {ScriptedReply::json(200, ""), "invalid response: status 0 (<empty>)"},
      {ScriptedReply::json(200, "not json"), "decode: expected ident at line 1 column 2"},
      {ScriptedReply::json(200, R"({"id":"r1"})"), "decode: missing field `object`"},
      {cut, "http: "},
  };
  for (const auto& c : cases) {
    ChatStandin server(ChatStandin::sequence({c.reply}));
    Client client = make_client(server);
    auto r = client.create(hello_request());
    ASSERT_FALSE(r.has_value());
    EXPECT_THAT(r.error().display(), ::testing::StartsWith(c.display_prefix.substr(0, c.display_prefix.find(" at"))))
        << r.error().display();
    EXPECT_EQ(server.request_count(), 1u) << "never retried: " << r.error().display();
  }
}

TEST(ChatCall, RefusedConnectionIsRetriedThenReported) {
  std::uint16_t port;
  {
    ChatStandin gone(ChatStandin::sequence({ScriptedReply{}}));
    port = gone.port();
  }
  // This test builds its client by hand, because make_client needs a live server, so it has to
  // clear the proxies itself.
  clear_proxies();
  LogCapture capture;
  auto client = ClientBuilder()
                    .bearer(kToken)
                    .base_url("http://127.0.0.1:" + std::to_string(port) + "/api/v1/")
                    .retry(fast_policy(2))
                    .build();
  ASSERT_TRUE(client.has_value());
  auto r = client->create(hello_request());
  ASSERT_FALSE(r.has_value());
  const auto* http = r.error().as<ClientError::Http>();
  ASSERT_NE(http, nullptr) << r.error().display();
  EXPECT_EQ(http->error.kind, HttpErrorKind::Connect);
  EXPECT_EQ(r.error().error_class(), 0);
  // Two retries mean three connection attempts and two warnings, which shows that a refused
  // connection counts as transient.
  EXPECT_EQ(capture.matching(log::Level::Warn).size(), 2u);
}

// A line break inside a header value would end that header and begin another one. Both dialects
// are tried because each puts the token in a different header.
TEST(ChatCall, TokenWithLineBreakIsNeverSentNorRetried) {
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(200, std::string(kReply))}));
  for (bool claude : {false, true}) {
    Client client = make_client(server, fast_policy(), claude, "abc\r\nX-Injected: 1");
    auto r = client.create(hello_request());
    ASSERT_FALSE(r.has_value());
    const auto* http = r.error().as<ClientError::Http>();
    ASSERT_NE(http, nullptr) << r.error().display();
    // The failure arises while the request is being built, so a retry would meet the same token
    // again; the hint must therefore say not retryable.
    EXPECT_EQ(http->error.kind, HttpErrorKind::Builder);
    EXPECT_FALSE(r.error().retry_hint().retryable);
  }
  EXPECT_EQ(server.request_count(), 0u);
}

// Reads until next() returns an empty optional and turns each item into text that tests can
// compare. An error item does not stop the loop, since a stream may go on after a decode error. A
// chunk without choices or content becomes a bare "chunk:".
std::vector<std::string> collect(ChatStream& stream) {
  std::vector<std::string> out;
  while (auto item = stream.next()) {
    if (item->has_value()) {
      const auto& chunk = **item;
      out.push_back("chunk:" + (chunk.choices.empty() || !chunk.choices[0].delta.content
                                    ? std::string()
                                    : *chunk.choices[0].delta.content));
    } else {
      out.push_back("error:" + item->error().display());
    }
  }
  return out;
}

// Builds one complete server-sent event, with the blank line that ends it. The content is inserted
// without JSON escaping, so callers must pass text free of quotes, backslashes and control
// characters.
std::string chunk_frame(std::string_view content) {
  return R"(data: {"id":"c","object":"chat.completion.chunk","created":1,"model":"m","choices":[{"index":0,"delta":{"content":")" +
         std::string(content) + "\"}}]}\n\n";
}

TEST(ChatCall, StreamYieldsChunksInOrderSkipsDoneAndKeepsGoingAfterDecodeItems) {
  // Each piece tests one rule: comment lines yield nothing, bad JSON yields an error item, an
  // event name is ignored, and a padded [DONE] neither yields an item nor ends the stream. The
  // last frame is split after 30 bytes, inside its "object" value, and must be put together again.
  ChatStandin server(ChatStandin::sequence({ScriptedReply::sse({
      ": comment\n\n",
      chunk_frame("a"),
      "data: not json\n\n",
      "event: other\n" + chunk_frame("b"),
      "data:  [DONE] \n\n",
      chunk_frame("c").substr(0, 30),
      chunk_frame("c").substr(30),
  })}));
  Client client = make_client(server);
  auto stream = client.create_stream(hello_request());
  ASSERT_TRUE(stream.has_value());
  const auto items = collect(*stream);
  // Seven pieces become four items: the comment and [DONE] vanish, and the two halves of "c" merge
  // into one.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0], "chunk:a");
  EXPECT_THAT(items[1], ::testing::StartsWith("error:decode: "));
  EXPECT_EQ(items[2], "chunk:b");
  EXPECT_EQ(items[3], "chunk:c");
}

TEST(ChatCall, StreamCutOffMidBodyEndsWithATransportItem) {
  // The second event lacks its closing blank line when the body breaks off. It must not appear as
  // a chunk or a decode error; the transport error alone follows "a".
  auto reply = ScriptedReply::sse({chunk_frame("a"), "data: {\"id\":"});
  reply.cut_body_at = 0;
  ChatStandin server(ChatStandin::sequence({reply}));
  Client client = make_client(server);
  auto stream = client.create_stream(hello_request());
  ASSERT_TRUE(stream.has_value());
  const auto items = collect(*stream);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], "chunk:a");
  EXPECT_THAT(items[1], ::testing::StartsWith("error:http: error reading response body: "));
}

TEST(ChatCall, StreamRetriesLikeTheBlockingCall) {
  // The refusal arrives before any stream exists, so the retry happens inside create_stream and
  // the reader sees only the second reply.
  ChatStandin server(ChatStandin::sequence(
      {ScriptedReply::json(429, R"({"msgCode":"-20053"})"), ScriptedReply::sse({chunk_frame("ok")})}));
  // The client is a temporary and is gone after this statement, yet the stream is still read
  // below: a stream must not depend on its client object staying alive.
  auto stream = make_client(server).create_stream(hello_request());
  ASSERT_TRUE(stream.has_value()) << stream.error().display();
  EXPECT_EQ(collect(*stream), std::vector<std::string>{"chunk:ok"});
  EXPECT_EQ(server.request_count(), 2u);

  ChatStandin server2(ChatStandin::sequence({ScriptedReply::json(400, R"({"msgCode":"-10002"})")}));
  auto refused = make_client(server2).create_stream(hello_request());
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(server2.request_count(), 1u);
}

TEST(ChatCall, StreamAsyncDeliversOnTheEngineThread) {
  std::vector<std::string> frames;
  for (int i = 0; i < 50; ++i) frames.push_back(chunk_frame(std::to_string(i)));
  ChatStandin server(ChatStandin::sequence({ScriptedReply::sse(frames)}));
  Client client = make_client(server);
  std::promise<std::pair<std::string, int>> done;
  // Both callbacks hold the text and the counter through shared pointers, so on_end reads what
  // on_item gathered. No lock guards them, so the callbacks must not run at the same time.
  auto text = std::make_shared<std::string>();
  auto count = std::make_shared<int>(0);
  StreamCallbacks cb;
  cb.on_item = [text, count](StreamItem item) {
    // ASSERT_TRUE returns from this lambda only, not from the test. A failed item is then left out
    // of the count, and the check for 50 fails as well.
    ASSERT_TRUE(item.has_value());
    *text += *item->choices[0].delta.content;
    ++*count;
  };
  cb.on_end = [&, text, count](std::optional<ClientError> error) {
    EXPECT_FALSE(error.has_value());
    // Fulfilled here and nowhere else, so on_end has to run exactly once: without it the test
    // would wait forever, and a second set_value would throw. The wait also keeps the captured
    // promise alive.
    done.set_value({*text, *count});
  };
  client.stream_async(hello_request(), std::move(cb));
  const auto [joined, n] = done.get_future().get();
  EXPECT_EQ(n, 50);
  // The numbers 0 to 10 written one after another give "012345678910", so the prefix proves order
  // as well as content.
  EXPECT_THAT(joined, ::testing::StartsWith("012345678910"));
}

// Cancellation and deadlines reach every wait.
TEST(ChatCall, CancelDuringRetrySleepReturnsPromptly) {
  auto reply = ScriptedReply::json(503, "");
  reply.headers.emplace_back("Retry-After", "120");
  ChatStandin server(ChatStandin::sequence({reply}));
  RetryPolicy policy = fast_policy();
  // The budget must exceed the 120 s wait. With a smaller one the call would end at once as out of
  // budget, and there would be no sleep to cancel.
  policy.max_elapsed = 300s;
  Client client = make_client(server, policy);
  // Opened before the cancelling thread starts, since that thread polls it for the retry warning.
  LogCapture capture;
  core::CancellationToken token;
  CallOptions options;
  // The options hold a copy, yet cancelling the local token ends the call: copies of a token share
  // one state.
  options.cancel = token;
  std::thread canceller([&] {
    // The warning is logged in the engine's step that starts the sleep; the
    // cancel reaches the engine after that step.
    while (capture.count(log::Level::Warn) == 0) std::this_thread::sleep_for(1ms);
    token.cancel();
  });
  const auto t0 = std::chrono::steady_clock::now();
  auto r = client.create(hello_request(), options);
  // Joined before the assertions, because a failing ASSERT returns from the test and destroying a
  // thread that is still joinable terminates the process.
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 10s);  // the sleep is two minutes
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().display(), "cancelled");
  EXPECT_EQ(r.error().error_class(), 7);
  EXPECT_EQ(server.request_count(), 1u);
}

// The service holds its reply until the call has ended, so the call can
// only have ended through its deadline; a call that waited for the reply
// would find the hold lapse after 30 s.
TEST(ChatCall, DeadlineCutsTheSendAndTheBodyRead) {
  {
    auto held = std::make_shared<testing::Gate>();
    auto slow_head = ScriptedReply::json(200, std::string(kReply));
    slow_head.gate_before_head = held;
    ChatStandin server(ChatStandin::sequence({slow_head}));
    CallOptions options;
    // The deadline is a point in time, not a duration. It therefore has to be computed right
    // before the call, after the server is up, or the setup would eat into it.
    options.deadline = std::chrono::steady_clock::now() + 100ms;
    auto r = make_client(server).create(hello_request(), options);
    held->open();
    EXPECT_FALSE(held->lapsed());
    ASSERT_FALSE(r.has_value());
    EXPECT_THAT(r.error().display(), ::testing::StartsWith("timeout in Total after "));
  }
  {
    auto held = std::make_shared<testing::Gate>();
    auto slow_body = ScriptedReply::sse({chunk_frame("a"), chunk_frame("b")});
    // The head and the first chunk go out freely and the second chunk is held, so the deadline
    // strikes while the body is being read.
    slow_body.gate_between_chunks = held;
    ChatStandin server(ChatStandin::sequence({slow_body}));
    CallOptions options;
    options.deadline = std::chrono::steady_clock::now() + 300ms;
    auto stream = make_client(server).create_stream(hello_request(), options);
    // A failure to open the stream is turned into the same "error:" form that collect() produces,
    // so the checks below cover both outcomes.
    const auto items =
        stream ? collect(*stream) : std::vector<std::string>{"error:" + stream.error().display()};
    held->open();
    EXPECT_FALSE(held->lapsed());
    // The first piece follows the head at once, so the deadline cuts the
    // body read; only a machine too loaded to take the head within the
    // deadline ends the call in its send instead.
    ASSERT_FALSE(items.empty());
    EXPECT_THAT(items.back(), ::testing::StartsWith("error:timeout in Total"));
    // At most chunk "a" and the timeout. A third item would mean the stream went on after its
    // deadline.
    EXPECT_LE(items.size(), 2u);
    if (items.size() == 2) {
      EXPECT_EQ(items[0], "chunk:a");
    }
  }
}

// A call waiting in the limiter wakes at once when it is cancelled, through
// its handle or through an ancestor of its token (the token's callback).
TEST(ChatCall, CancelWhileWaitingInTheLimiter) {
  for (const bool by_token : {false, true}) {
    ChatStandin server(ChatStandin::sequence({ScriptedReply::json(200, std::string(kReply))}));
    clear_proxies();
    // One request per minute: the second call waits about a minute.
    auto client = ClientBuilder().bearer(kToken).base_url(server.base_url()).rate_limits(0, 1).build();
    ASSERT_TRUE(client.has_value());
    // This call takes the one request allowed per minute, which forces the next one to wait in the
    // limiter.
    ASSERT_TRUE(client->create(hello_request()).has_value());
    core::CancellationToken root;
    CallOptions options;
    // A grandchild token, so cancelling the root has to pass through two levels before it reaches
    // the waiting call.
    if (by_token) options.cancel = root.child().child();
    // Opened only after the first call has finished. Otherwise that call's "enter create" line
    // would satisfy the wait below before the second call had reached the limiter.
    LogCapture capture;
    std::promise<ChatResult> second;
    auto handle =
        client->create_async(hello_request(), [&](ChatResult r) { second.set_value(std::move(r)); }, options);
    // The call's opening span is logged in the engine's step that asks the
    // limiter and starts the wait; the cancel reaches the engine after it.
    while (!capture.has("enter create model=m")) std::this_thread::sleep_for(1ms);
    const auto t0 = std::chrono::steady_clock::now();
    if (by_token) {
      root.cancel();
    } else {
      handle.cancel();
    }
    auto r = second.get_future().get();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 10s) << (by_token ? "token" : "handle");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().display(), "cancelled");
    // Only the first call ever reached the server; the cancelled one ended before its send.
    EXPECT_EQ(server.request_count(), 1u);
  }
}

// A finished call leaves its token alone; a new call with the cancelled token
// fails before anything is sent.
TEST(ChatCall, TokenCancelledAfterTheCallChangesNothingOfIt) {
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(200, std::string(kReply))}));
  const Client client = make_client(server);
  core::CancellationToken token;
  CallOptions options;
  options.cancel = token;
  auto first = client.create(hello_request(), options);
  ASSERT_TRUE(first.has_value());
  token.cancel();
  EXPECT_EQ(first->first_message_text(), "hi");
  // The same options carry the token, by now cancelled, so the call is refused. The count of one
  // below belongs to the first call.
  auto refused = client.create(hello_request(), options);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().display(), "cancelled");
  EXPECT_EQ(server.request_count(), 1u);
}

TEST(ChatCall, AsyncCompletesFromTheEngineAndManyCallsShareAPool) {
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(200, std::string(kReply))}));
  Client client = make_client(server);
  constexpr int kCalls = 64;
  std::atomic<int> ok{0};
  std::promise<void> all;
  std::atomic<int> left{kCalls};
  for (int i = 0; i < kCalls; ++i) {
    // The callback captures the test's locals by reference. This holds up because the test waits
    // for the promise, which is set only by the last of the 64 callbacks.
    client.create_async(hello_request(), [&](ChatResult r) {
      if (r.has_value()) ++ok;
      // The atomic decrement lets exactly one callback see zero, so the promise is set once.
      // Successes are counted before this step, so the total is final when the test wakes.
      if (--left == 0) all.set_value();
    });
  }
  all.get_future().get();
  EXPECT_EQ(ok.load(), kCalls);
  // Sequential calls reuse one pooled connection.
  const auto before = server.connection_count();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(client.create(hello_request()).has_value());
  // connection_count() adds up connections over time, so the difference is the number opened by
  // the five calls: none if a pooled connection was reused, one if a fresh one was needed first.
  EXPECT_LE(server.connection_count() - before, 1u);
}

// A completion callback runs on the I/O thread: a blocking call made there
// would wait for itself, and is refused before anything is sent.
TEST(ChatCall, BlockingCallsOnTheEngineThreadAreRefused) {
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(200, std::string(kReply))}));
  Client client = make_client(server);
  constexpr std::string_view kRefusal = "invalid request: blocking chat call made on the HTTP engine thread";
  // The test's own thread is not the engine thread, so the same check must pass here and fail
  // inside the callback below.
  EXPECT_TRUE(client.check_blocking_allowed().has_value());
  std::promise<std::vector<std::string>> refusals;
  client.create_async(hello_request(), [&](ChatResult) {
    std::vector<std::string> texts;
    auto allowed = client.check_blocking_allowed();
    texts.push_back(allowed ? "allowed" : allowed.error().display());
    auto created = client.create(hello_request());
    texts.push_back(created ? "created" : created.error().display());
    auto stream = client.create_stream(hello_request());
    texts.push_back(stream ? "streamed" : stream.error().display());
    // The callback hands over its results instead of asserting in place, so the comparison runs on
    // the test's thread. A call that was wrongly accepted would show as "allowed", "created" or
    // "streamed".
    refusals.set_value(std::move(texts));
  });
  // All three entry points must give the same refusal. The single request counted below is the
  // asynchronous call that brought the callback onto the engine thread.
  EXPECT_EQ(refusals.get_future().get(), std::vector<std::string>(3, std::string(kRefusal)));
  EXPECT_EQ(server.request_count(), 1u);
}

}  // namespace
}  // namespace pellrun::client

namespace pellrun::client {
namespace {

// A gzip member holding `data` in one stored (uncompressed) deflate block.
std::string gzip_stored(std::string_view data) {
  // Computes the CRC-32 that gzip requires, bit by bit. The register starts with all bits set and
  // is inverted at the end; a decoder checks the result against the trailer.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  // The length 10 is given explicitly because the header contains zero bytes; built from the
  // pointer alone, the string would end at the first of them.
  std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
  // A stored block has a 16-bit length, so the data must not exceed 65535 bytes. The reply used
  // here is far shorter.
  const auto len = static_cast<std::uint16_t>(data.size());
  out.push_back('\x01');  // final block, stored
  out.push_back(static_cast<char>(len & 0xFF));
  out.push_back(static_cast<char>(len >> 8));
  // The length is followed by its bitwise complement, low byte first in both, and a decoder
  // rejects a pair that does not match. A length of 256 is written as 00 01 FF FE.
  out.push_back(static_cast<char>(~len & 0xFF));
  out.push_back(static_cast<char>((~len >> 8) & 0xFF));
  out.append(data);
  // The trailer holds the checksum first and then the uncompressed size, four bytes each, lowest
  // byte first. Swapping the two loops would make the member invalid.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
  const auto size = static_cast<std::uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
  return out;
}

TEST(ChatTransport, GzipRepliesAreDecoded) {
  auto reply = ScriptedReply::json(200, gzip_stored(kReply));
  // Without this header the client would have no reason to decode the body and would fail on the
  // compressed bytes.
  reply.headers.emplace_back("Content-Encoding", "gzip");
  ChatStandin server(ChatStandin::sequence({reply}));
  auto r = make_client(server).create(hello_request());
  ASSERT_TRUE(r.has_value()) << r.error().display();
  EXPECT_EQ(r->first_message_text(), "hi");
}

TEST(ChatTransport, HttpsIsSpokenWithVerification) {
  // The stand-in speaks plain HTTP: the TLS handshake fails, a connect-class
  // failure (never a silent fallback to plain text). It greets every
  // connection as it accepts it, so the handshake fails on its first read,
  // whenever a loaded machine lets the client get there: setting up TLS
  // takes tens of milliseconds of processor time, which a starved process
  // can wait many seconds for. The time limits are far beyond that: they
  // can end only a client that hangs.
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(200, std::string(kReply))}));
  // Plain HTTP text is not a valid TLS record, so the client's handshake fails as soon as it reads
  // this.
  server.set_greeting("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
  clear_proxies();
  Timeouts patient;
  patient.connect = std::chrono::minutes(10);
  patient.request = std::chrono::minutes(10);
  auto client = ClientBuilder()
                    .bearer(kToken)
                    .base_url("https://127.0.0.1:" + std::to_string(server.port()) + "/api/v1/")
                    .retry(fast_policy(0))
                    .timeouts(patient)
                    .build();
  ASSERT_TRUE(client.has_value());
  auto r = client->create(hello_request());
  ASSERT_FALSE(r.has_value());
  const auto* http = r.error().as<ClientError::Http>();
  ASSERT_NE(http, nullptr) << r.error().display();
  EXPECT_EQ(http->error.kind, HttpErrorKind::Connect) << r.error().display();
}

// Gives a block exactly the proxy settings it lists. The constructor clears every variable that
// could influence the choice and then sets the listed ones; the destructor unsets those again.
// Values that were present before are not put back, and two overlapping instances would disturb
// each other.
class ScopedProxyEnv {
 public:
  explicit ScopedProxyEnv(std::vector<std::pair<const char*, std::string>> vars) : vars_(std::move(vars)) {
    clear_proxies();
    ::unsetenv("REQUEST_METHOD");
    ::unsetenv("NO_PROXY");
    ::unsetenv("no_proxy");
    for (const auto& [k, v] : vars_) ::setenv(k, v.c_str(), 1);
  }
  ~ScopedProxyEnv() {
    for (const auto& [k, v] : vars_) ::unsetenv(k);
  }

 private:
  // The names are stored as bare pointers and used again in the destructor, so they must outlive
  // the object; the tests pass string literals.
  std::vector<std::pair<const char*, std::string>> vars_;
};

TEST(ChatTransport, UpperCaseHttpProxyIsHonouredOutsideCgi) {
  ChatStandin proxy(ChatStandin::sequence({ScriptedReply::json(200, std::string(kReply))}));
  const std::string proxy_url = "http://127.0.0.1:" + std::to_string(proxy.port());
  // Nothing listens at the target; only the proxy can answer.
  const std::string target = "http://127.0.0.2:9/api/v1/";
  {
    ScopedProxyEnv env({{"HTTP_PROXY", proxy_url}});
    // Client and call both stay inside the scope of the environment object, so the settings hold
    // whether they are read at build time or at the call.
    auto client = ClientBuilder().bearer(kToken).base_url(target).retry(fast_policy(0)).build();
    auto r = client->create(hello_request());
    ASSERT_TRUE(r.has_value()) << r.error().display();
    ASSERT_EQ(proxy.request_count(), 1u);
    // A request sent through a proxy names the full URL in its request line instead of just the
    // path, which proves the route it took.
    EXPECT_EQ(proxy.requests()[0].path, "http://127.0.0.2:9/api/v1/chat/completions");
  }
  // Two settings that must each switch the upper-case variable off: REQUEST_METHOD marks a CGI
  // process, where HTTP_PROXY can stem from a request header, and NO_PROXY lists the target host.
  // The client then connects directly, where nothing answers, and fails with class 0.
  for (const auto& vars : std::vector<std::vector<std::pair<const char*, std::string>>>{
           {{"HTTP_PROXY", proxy_url}, {"REQUEST_METHOD", "POST"}},
           {{"HTTP_PROXY", proxy_url}, {"NO_PROXY", "127.0.0.2"}}}) {
    ScopedProxyEnv env(vars);
    auto client = ClientBuilder().bearer(kToken).base_url(target).retry(fast_policy(0)).build();
    auto r = client->create(hello_request());
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().error_class(), 0) << r.error().display();
  }
  EXPECT_EQ(proxy.request_count(), 1u);
  {
    // The lower-case name cannot come from a request header, so it stays in force even when
    // REQUEST_METHOD is set.
    ScopedProxyEnv env({{"http_proxy", proxy_url}, {"REQUEST_METHOD", "POST"}});
    auto client = ClientBuilder().bearer(kToken).base_url(target).retry(fast_policy(0)).build();
    EXPECT_TRUE(client->create(hello_request()).has_value());
  }
  EXPECT_EQ(proxy.request_count(), 2u);
}

}  // namespace
}  // namespace pellrun::client

namespace pellrun::client {
namespace {

// A reader slower than the sender must hold the transfer back without losing, repeating or
// reordering items. The 3000 frames are about 125 bytes each, roughly 370 KB in all.
TEST(ChatStreamQueue, SlowReaderPausesTheTransferAndLosesNothing) {
  constexpr int kFrames = 3000;
  std::vector<std::string> pieces(1);
  for (int i = 0; i < kFrames; ++i) {
    pieces.back() += chunk_frame(std::to_string(i));
    if (pieces.back().size() > 16 * 1024) pieces.emplace_back();
  }
  ChatStandin server(ChatStandin::sequence({ScriptedReply::sse(pieces)}));
  auto stream = make_client(server).create_stream(hello_request());
  ASSERT_TRUE(stream.has_value());
  std::this_thread::sleep_for(200ms);  // let the queue fill past its mark
  int expected = 0;
  while (auto item = stream->next()) {
    ASSERT_TRUE(item->has_value()) << item->error().display();
    // Each frame carries its own index, so one comparison catches a lost, doubled or misplaced
    // item at the place where it happens.
    ASSERT_EQ(*(*item)->choices[0].delta.content, std::to_string(expected));
    ++expected;
    // Repeated pauses let the queue fill up again, so the transfer gets further chances to stop
    // and resume after the first time.
    if (expected % 500 == 0) std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(expected, kFrames);
}

TEST(ChatCall, SpansAroundEveryCall) {
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(404, ""), ScriptedReply::json(200, std::string(kReply))}));
  const Client client = make_client(server);  // its own span is tested with the configuration
  std::vector<std::string> lines;
  {
    LogCapture capture;
    (void)client.create(hello_request());
    // matching() gives the records in the order they were logged, and the expected list below
    // depends on that order.
    for (const log::Record& r : capture.matching(log::Level::Debug)) lines.push_back(r.target + " " + r.text);
  }
  // The spans nest: each one closes before the one around it. There is a single post_json pair
  // because a 404 is not retried. An "enter" line has a space after the span name even without
  // fields, hence the trailing space in the parse_error_envelope line.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "pellrun::api::chat enter create model=m",
                       "pellrun::http enter post_json endpoint=chat/completions",
                       "pellrun::http enter parse_error_envelope ",
                       "pellrun::http exit parse_error_envelope",
                       "pellrun::http exit post_json",
                       "pellrun::api::chat exit create",
                   }));
}

}  // namespace
}  // namespace pellrun::client

namespace pellrun::client {
namespace {

// Formats a moment ahead of now as an HTTP date, the other form Retry-After may take. The text has
// whole seconds only, so the wait read from it can differ from the requested one by up to a
// second.
std::string http_date_in(std::chrono::seconds ahead) {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + ahead);
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  char buf[64];
  // The names of day and month follow the C locale, which must stay the default one: HTTP dates
  // use the English names.
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return buf;
}

TEST(ChatCall, RetryAfterDateBeyondTheBudgetEndsTheCallAtOnce) {
  auto reply = ScriptedReply::json(503, "");
  reply.headers.emplace_back("Retry-After", http_date_in(std::chrono::hours(1)));
  ChatStandin server(ChatStandin::sequence({reply}));
  RetryPolicy policy = fast_policy();
  policy.max_elapsed = 30s;  // sleeping it out would take three times the bound
  LogCapture capture;
  const auto t0 = std::chrono::steady_clock::now();
  auto r = make_client(server, policy).create(hello_request());
  const auto took = std::chrono::steady_clock::now() - t0;
  ASSERT_FALSE(r.has_value());
  EXPECT_LT(took, 10s);
  EXPECT_EQ(server.request_count(), 1u);
  const auto* api = r.error().as<ClientError::Api>();
  ASSERT_NE(api, nullptr);
  ASSERT_TRUE(api->retry_after.has_value());
  // A little under the full hour, because time passes between writing the date and reading it and
  // because fractions of a second are dropped.
  EXPECT_GT(*api->retry_after, std::chrono::minutes(59));
  EXPECT_TRUE(capture.matching(log::Level::Warn).empty());  // no retry warning
}

TEST(ChatCall, OversizedSuccessBodyIsABodyErrorNotUnboundedMemory) {
  // The text is valid JSON with every field a reply needs, so its size is the only thing that can
  // make the call fail.
  std::string body = R"({"id":"r1","object":"o","created":1,"model":"m","choices":[],"pad":")";
  // 32 MiB is 33554432 bytes; ten more of padding put the body just over that size, on top of the
  // JSON around it.
  body.append((std::size_t{32} << 20) + 10, 'x');
  body += "\"}";
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(200, std::move(body))}));
  auto r = make_client(server).create(hello_request());
  ASSERT_FALSE(r.has_value());
  const auto* http = r.error().as<ClientError::Http>();
  ASSERT_NE(http, nullptr) << r.error().display();
  // The failure is reported as a body error of class 6, distinct from the connect failures of
  // class 0, and the count below shows that it is not retried although the policy would allow
  // three more sends.
  EXPECT_EQ(http->error.kind, HttpErrorKind::Body);
  EXPECT_EQ(r.error().error_class(), 6);
  EXPECT_EQ(server.request_count(), 1u);
}

}  // namespace
}  // namespace pellrun::client
