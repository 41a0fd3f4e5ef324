// A streaming call against a hostile or broken service: bounded memory,
// replies that are no event stream, bodies cut off or blown up, transport
// failures, Retry-After waits beyond the budget and replies that are not
// HTTP at all. Every case ends in an error of its own kind, never in a
// silent empty answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "client/http/client.h"
#include "support/chat_standin.h"

namespace pellrun::client {
namespace {

using testing::ChatStandin;
using testing::ScriptedReply;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace std::chrono_literals;

constexpr std::string_view kToken = "sk-test-0123456789abcdef";
constexpr std::size_t kCap = std::size_t{32} << 20;  // the reply and streamed-text limit
constexpr std::string_view kTooLarge = "exceeds the limit of 33554432 bytes";

RetryPolicy fast_policy() {
  RetryPolicy p;
  p.initial_backoff = 2ms;
  p.max_backoff = 10ms;
  p.max_elapsed = 5s;
  return p;
}

Client make_client(const ChatStandin& server, RetryPolicy policy = fast_policy(), Timeouts timeouts = {}) {
  for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    ::unsetenv(v);
  }
  auto client =
      ClientBuilder().bearer(kToken).base_url(server.base_url()).retry(policy).timeouts(timeouts).build();
  EXPECT_TRUE(client.has_value()) << (client ? "" : client.error().display());
  return std::move(*client);
}

core::ChatRequest hello_request() {
  core::ChatRequest r;
  r.model = "m";
  core::Message m;
  m.role = core::Role::User;
  m.content = "hi";
  r.messages.push_back(m);
  return r;
}

std::string chunk_frame(std::string_view content) {
  return R"(data: {"id":"c","object":"chat.completion.chunk","created":1,"model":"m","choices":[{"index":0,"delta":{"content":")" +
         std::string(content) + "\"}}]}\n\n";
}

// What a consumer sees: the content of each chunk, and every error item.
struct Seen {
  std::vector<std::string> contents;
  std::vector<ClientError> errors;
};

Seen drain(ChatStream& stream) {
  Seen seen;
  while (auto item = stream.next()) {
    if (!item->has_value()) {
      seen.errors.push_back(item->error());
      continue;
    }
    const auto& choices = (*item)->choices;
    seen.contents.push_back(choices.empty() || !choices[0].delta.content ? "" : *choices[0].delta.content);
  }
  return seen;
}

void expect_reply_too_large(const ClientError& error) {
  const auto* http = error.as<ClientError::Http>();
  ASSERT_NE(http, nullptr) << error.display();
  EXPECT_EQ(http->error.kind, HttpErrorKind::Body);
  EXPECT_EQ(error.error_class(), 6);
  EXPECT_THAT(error.display(), HasSubstr(kTooLarge));
}

TEST(ChatStreamLimits, StreamedTextIsCappedAndTheStreamEndsAtOnce) {
  // 40 frames of 1 MiB of text each: the cap is reached after 32 of them.
  const std::string frame = chunk_frame(std::string(std::size_t{1} << 20, 'x'));
  ChatStandin server(ChatStandin::sequence({ScriptedReply::sse(std::vector<std::string>(40, frame))}));
  auto stream = make_client(server).create_stream(hello_request());
  ASSERT_TRUE(stream.has_value()) << stream.error().display();
  const Seen seen = drain(*stream);
  EXPECT_EQ(seen.contents.size(), 32u);  // exactly the cap; then the error instead of the 33rd, and the end
  ASSERT_EQ(seen.errors.size(), 1u);
  expect_reply_too_large(seen.errors[0]);
}

TEST(ChatStreamLimits, OverlongLinesAreTooLargeWithOrWithoutALineEnd) {
  const std::string line = "data: " + std::string(kCap + 16, 'a');
  for (const std::string& body : {line, line + "\n\n"}) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < body.size(); at += 1 << 20) pieces.push_back(body.substr(at, 1 << 20));
    ChatStandin server(ChatStandin::sequence({ScriptedReply::sse(pieces)}));
    auto stream = make_client(server).create_stream(hello_request());
    ASSERT_TRUE(stream.has_value()) << stream.error().display();
    const Seen seen = drain(*stream);
    EXPECT_TRUE(seen.contents.empty());
    ASSERT_EQ(seen.errors.size(), 1u) << "line end: " << body.ends_with('\n');
    expect_reply_too_large(seen.errors[0]);
  }
}

// --- a gzip bomb: a few hundred kilobytes that inflate to 40 MiB ---

std::uint32_t crc32_of(std::string_view head, char fill, std::size_t fill_count) {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    table[i] = c;
  }
  std::uint32_t crc = 0xFFFFFFFFu;
  const auto step = [&](unsigned char b) { crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8); };
  for (unsigned char b : head) step(b);
  for (std::size_t i = 0; i < fill_count; ++i) step(static_cast<unsigned char>(fill));
  return crc ^ 0xFFFFFFFFu;
}

class BitWriter {
 public:
  void bits(std::uint32_t value, int count) {  // least significant bit first
    for (int i = 0; i < count; ++i) put((value >> i) & 1u);
  }
  void code(std::uint32_t value, int count) {  // a Huffman code, most significant bit first
    for (int i = count - 1; i >= 0; --i) put((value >> i) & 1u);
  }
  std::string take() { return std::move(out_); }

 private:
  void put(std::uint32_t bit) {
    if (used_ == 0) out_.push_back('\0');
    out_.back() = static_cast<char>(static_cast<unsigned char>(out_.back()) | (bit << used_));
    used_ = (used_ + 1) % 8;
  }
  std::string out_;
  int used_ = 0;
};

// A gzip member whose content is `head` followed by one `fill` byte and
// `repeats` copies of 258 more: one fixed-Huffman block of back-references.
std::string gzip_bomb(std::string_view head, char fill, std::size_t repeats) {
  BitWriter w;
  w.bits(1, 1);  // final block
  w.bits(1, 2);  // fixed Huffman codes
  const auto literal = [&](unsigned char c) { w.code(0x30u + c, 8); };  // literals 0..143
  for (unsigned char c : head) literal(c);
  literal(static_cast<unsigned char>(fill));
  for (std::size_t i = 0; i < repeats; ++i) {
    w.code(0xC0u + (285 - 280), 8);  // length 258
    w.code(0, 5);                    // distance 1
  }
  w.code(0, 7);  // end of block
  std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
  out += w.take();
  const std::size_t fill_count = 1 + 258 * repeats;
  const std::uint32_t crc = crc32_of(head, fill, fill_count);
  const auto size = static_cast<std::uint32_t>(head.size() + fill_count);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
  return out;
}

TEST(ChatStreamLimits, GzipBombIsTooLarge) {
  const std::string bomb = gzip_bomb("data: ", 'a', (std::size_t{40} << 20) / 258);
  ASSERT_LT(bomb.size(), std::size_t{1} << 20);
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < bomb.size(); at += 16 * 1024) pieces.push_back(bomb.substr(at, 16 * 1024));
  auto reply = ScriptedReply::sse(pieces);
  reply.headers.emplace_back("Content-Encoding", "gzip");
  ChatStandin server(ChatStandin::sequence({reply}));
  auto stream = make_client(server).create_stream(hello_request());
  ASSERT_TRUE(stream.has_value()) << stream.error().display();
  const Seen seen = drain(*stream);
  EXPECT_TRUE(seen.contents.empty());
  ASSERT_EQ(seen.errors.size(), 1u);
  expect_reply_too_large(seen.errors[0]);
}

// --- replies that are not an event stream ---

TEST(ChatStreamReplies, SuccessWithoutAnEventStreamIsAnInvalidResponse) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> headers;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{{"Content-Type", "application/json"}}, "application/json"},
      {{{"Content-Type", "text/plain; charset=utf-8"}}, "text/plain; charset=utf-8"},
      {{}, "none"},
  };
  for (const Case& c : cases) {
    ScriptedReply reply;
    reply.headers = c.headers;
    reply.body = R"({"id":"r1","object":"chat.completion","created":7,"model":"m","choices":[]})";
    ChatStandin server(ChatStandin::sequence({reply}));
    auto stream = make_client(server).create_stream(hello_request());
    ASSERT_FALSE(stream.has_value()) << c.shown;
    EXPECT_EQ(stream.error().display(),
              "invalid response: status 200 (<not an event stream: content-type " + c.shown + ">)");
    EXPECT_EQ(stream.error().error_class(), 6);
    EXPECT_EQ(server.request_count(), 1u);
  }
  // The media type is compared without its parameters and its case.
  ScriptedReply upper = ScriptedReply::sse({chunk_frame("ok"), "data: [DONE]\n\n"});
  upper.headers = {{"Content-Type", "Text/Event-Stream; charset=utf-8"}};
  ChatStandin server(ChatStandin::sequence({upper}));
  auto stream = make_client(server).create_stream(hello_request());
  ASSERT_TRUE(stream.has_value()) << stream.error().display();
  EXPECT_EQ(drain(*stream).contents, std::vector<std::string>{"ok"});
}

TEST(ChatStreamReplies, HowTheBodyEnds) {
  struct Case {
    std::string name;
    std::vector<std::string> frames;
    std::vector<std::string> contents;
    std::string error;  // display prefix; empty for a normal end
  };
  const std::string cut_in_event = "error reading response body: the event stream ended inside an event";
  const std::vector<Case> cases = {
      {"done", {chunk_frame("a"), "data: [DONE]\n\n"}, {"a"}, ""},
      {"no done marker", {chunk_frame("a")}, {"a"}, ""},
      {"done without its blank line", {chunk_frame("a"), "data: [DONE]\n"}, {"a"}, ""},
      {"done without a line end", {chunk_frame("a"), "data: [DONE]"}, {"a"}, ""},
      {"cut inside a data line", {chunk_frame("a"), "data: {\"id\":"}, {"a"}, "http: " + cut_in_event},
      {"chunk without its blank line", {chunk_frame("a"), chunk_frame("b").substr(0, chunk_frame("b").size() - 1)},
       {"a"}, "http: " + cut_in_event},
      {"trailing comment", {chunk_frame("a"), ": keep-alive"}, {"a"}, ""},
  };
  for (const Case& c : cases) {
    ChatStandin server(ChatStandin::sequence({ScriptedReply::sse(c.frames)}));
    auto stream = make_client(server).create_stream(hello_request());
    ASSERT_TRUE(stream.has_value()) << c.name << ": " << stream.error().display();
    const Seen seen = drain(*stream);
    EXPECT_EQ(seen.contents, c.contents) << c.name;
    if (c.error.empty()) {
      EXPECT_TRUE(seen.errors.empty()) << c.name << ": " << seen.errors.front().display();
    } else {
      ASSERT_EQ(seen.errors.size(), 1u) << c.name;
      EXPECT_EQ(seen.errors[0].display(), c.error) << c.name;
      EXPECT_EQ(seen.errors[0].error_class(), 6) << c.name;
    }
  }
}

// --- transport failures while the stream is read ---

TEST(ChatStreamTransport, FailuresWhileReadingAreTransportErrors) {
  auto cut = ScriptedReply::sse({chunk_frame("a"), "data: {\"id\":"});
  cut.cut_body_at = 0;  // the chunked body stops without its last chunk
  // The rest of a slow reply waits at a gate nobody opens: the stand-in lets
  // it go only as it stops, after the client has given up on the stream.
  auto slow = ScriptedReply::sse({chunk_frame("a"), chunk_frame("b")});
  slow.gate_between_chunks = std::make_shared<testing::Gate>(std::chrono::minutes(1));
  struct Case {
    ScriptedReply reply;
    Timeouts timeouts;
    HttpErrorKind kind;
    ErrorClass error_class;
  };
  // The client's only limit on a stream is the whole request's, counted
  // from the start of the transfer; none starts with the first chunk. So
  // the limit is set far beyond the time the first chunk takes to come,
  // which a loaded machine stretches to a second or so. That it fires
  // before anything more comes is certain: nothing follows the first chunk
  // until then.
  Timeouts slow_request;
  slow_request.request = 10s;
  const std::vector<Case> cases = {
      {cut, Timeouts{}, HttpErrorKind::Body, 6},
      {slow, slow_request, HttpErrorKind::Timeout, 0},
  };
  for (const Case& c : cases) {
    ChatStandin server(ChatStandin::sequence({c.reply}));
    auto stream = make_client(server, fast_policy(), c.timeouts).create_stream(hello_request());
    ASSERT_TRUE(stream.has_value()) << stream.error().display();
    const Seen seen = drain(*stream);
    EXPECT_EQ(seen.contents, std::vector<std::string>{"a"});
    ASSERT_EQ(seen.errors.size(), 1u);
    const auto* http = seen.errors[0].as<ClientError::Http>();
    ASSERT_NE(http, nullptr) << seen.errors[0].display();
    EXPECT_EQ(http->error.kind, c.kind) << seen.errors[0].display();
    EXPECT_EQ(seen.errors[0].error_class(), c.error_class);
    EXPECT_THAT(seen.errors[0].display(), StartsWith("http: "));
    EXPECT_EQ(server.request_count(), 1u) << "an opened stream is never sent again";
  }
}

// --- Retry-After: the same rule for both calls ---

struct RetryAfterCase {
  std::string name;
  int status;
  std::string body;
  std::string retry_after;
  std::size_t sends;
  friend void PrintTo(const RetryAfterCase& c, std::ostream* os) { *os << c.name; }
};

class StreamRetryAfter : public ::testing::TestWithParam<RetryAfterCase> {};

TEST_P(StreamRetryAfter, BothCallsDecideAlike) {
  const RetryAfterCase& c = GetParam();
  auto error_reply = ScriptedReply::json(c.status, c.body);
  error_reply.headers.emplace_back("Retry-After", c.retry_after);
  const auto ok_json = ScriptedReply::json(
      200, R"({"id":"r","object":"chat.completion","created":1,"model":"m","choices":[{"index":0,"message":{"role":"assistant","content":"ok"}}]})");
  const auto ok_stream = ScriptedReply::sse({chunk_frame("ok"), "data: [DONE]\n\n"});
  for (bool streaming : {false, true}) {
    ChatStandin server(ChatStandin::sequence({error_reply, streaming ? ok_stream : ok_json}));
    RetryPolicy policy = fast_policy();
    policy.max_elapsed = 30s;  // sleeping it out would take three times the bound below
    const Client client = make_client(server, policy);
    const auto t0 = std::chrono::steady_clock::now();
    bool succeeded;
    if (streaming) {
      succeeded = client.create_stream(hello_request()).has_value();
    } else {
      succeeded = client.create(hello_request()).has_value();
    }
    const auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_EQ(server.request_count(), c.sends) << (streaming ? "stream" : "blocking");
    EXPECT_EQ(succeeded, c.sends == 2) << (streaming ? "stream" : "blocking");
    if (c.sends == 1) {
      EXPECT_LT(took, 10s) << "no sleep when nothing follows";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, StreamRetryAfter,
    ::testing::Values(
        // A Retry-After lengthens the wait; it does not make a reply retryable.
        RetryAfterCase{"invalid400", 400, R"({"msgCode":"-10002"})", "0", 1},
        RetryAfterCase{"unknown429", 429, R"({"error":{"message":"slow down"}})", "0", 1},
        RetryAfterCase{"limited429", 429, R"({"msgCode":"-20053"})", "0", 2},
        RetryAfterCase{"s503", 503, "", "0", 2},
        // A wait past the remaining budget (30 s here) ends the call at once.
        RetryAfterCase{"s503beyond", 503, "", "100000", 1},
        RetryAfterCase{"limited429beyond", 429, R"({"msgCode":"-20053"})", "60", 1}),
    [](const auto& info) { return info.param.name; });

// --- replies that are not HTTP ---

TEST(ChatReplyHead, MalformedHeadsAreReplyErrorsAndNotRetried) {
  struct Case {
    std::string name;
    std::string greeting;  // written before the request is read
    ScriptedReply reply;
    std::string display;
  };
  ScriptedReply long_line = ScriptedReply::sse({chunk_frame("a")});
  long_line.headers.emplace_back("X-Long", std::string(std::size_t{1} << 20, 'h'));
  ScriptedReply many_headers = ScriptedReply::sse({chunk_frame("a")});
  for (int i = 0; i < 40000; ++i) many_headers.headers.emplace_back("X-H" + std::to_string(i), "v");
  const std::vector<Case> cases = {
      {"long header line", "", long_line,
       "invalid response: status 200 (<response head too large: a header line exceeds 102400 bytes>)"},
      {"many headers", "", many_headers, "invalid response: status 200 (<response head too large: "},
      {"not http", "SSH-2.0-OpenSSH_9.2\r\nhello\r\n", ScriptedReply::sse({chunk_frame("a")}),
       "invalid response: status 0 (<not an HTTP/1.x reply: "},
  };
  for (const Case& c : cases) {
    for (bool streaming : {false, true}) {
      ChatStandin server(ChatStandin::sequence({c.reply}));
      if (!c.greeting.empty()) server.set_greeting(c.greeting);
      const Client client = make_client(server);
      std::optional<ClientError> error;
      if (streaming) {
        auto r = client.create_stream(hello_request());
        if (!r) error = r.error();
      } else {
        auto r = client.create(hello_request());
        if (!r) error = r.error();
      }
      ASSERT_TRUE(error.has_value()) << c.name;
      EXPECT_THAT(error->display(), StartsWith(c.display)) << c.name;
      EXPECT_THAT(error->display(), ::testing::Not(HasSubstr("builder error"))) << c.name;
      EXPECT_EQ(error->error_class(), 6) << c.name << ": " << error->display();
      EXPECT_LE(server.connection_count(), 1u) << c.name << ": never retried";
    }
  }
}

}  // namespace
}  // namespace pellrun::client
