/*
 * Checks how an HTTP error reply becomes a ClientError, mainly through the one line of text it
 * displays. A local helper builds the error from a status, a body and an optional retry header;
 * the two JSON decoders and the UTF-8 repair are also called directly, so a wrong display can be
 * traced to the step behind it. The tests share no state and may run in any order.
 */
#include <gtest/gtest.h>

#include "client/http/error_envelope.h"
#include "client/utf8_text.h"

namespace pellrun::client {
namespace {

using namespace std::chrono_literals;

// The header is passed by pointer so that null can mean it was absent; the final null leaves out
// the redactor.
ClientError reply(std::uint16_t status, std::string_view body, const std::string* retry_after = nullptr) {
  return api_error_from_reply(status, retry_after, body, nullptr);
}

TEST(ErrorEnvelope, ShapesAndFallbacks) {
  struct Case {
    std::uint16_t status;
    std::string body;
    std::string display;
  };
  // With no code the display keeps an empty slot, hence two spaces after "api:". A numeric msgCode
  // beside a plain msg yields the whole body as message, while beside an error object the inner
  // message and type are used. An empty body falls back to the status phrase: 502 gives "Bad
  // Gateway", 599 has none and gives "unknown".
  const std::vector<Case> cases = {
      {429, R"({"msgCode":"-20053","msg":"busy","traceId":"t-1"})", "api: rate_limited busy (status=429 trace_id=t-1)"},
      {400, R"({"msgCode":"A0202"})", R"(api: bad_token {"msgCode":"A0202"} (status=400 trace_id=-))"},
      {400, R"({"msgCode":"E42","msg":"m"})", "api: E42 m (status=400 trace_id=-)"},
      {400, R"({"msgCode":" A0202","msg":"m"})", "api:  A0202 m (status=400 trace_id=-)"},
      {400, R"({"msg":"only"})", "api:  only (status=400 trace_id=-)"},
      {400, R"({"msgCode":-20014,"msg":"n"})", R"(api:  {"msgCode":-20014,"msg":"n"} (status=400 trace_id=-))"},
      {400, R"({"msgCode":1,"error":{"message":"inner","type":"t"}})", "api: t inner (status=400 trace_id=-)"},
      {400, R"({"msgCode":1,"error":{"message":"inner"}})", "api:  inner (status=400 trace_id=-)"},
      {502, "", "api:  Bad Gateway (status=502 trace_id=-)"},
      {599, "", "api:  unknown (status=599 trace_id=-)"},
      {500, "plain text", "api:  plain text (status=500 trace_id=-)"},
      {500, "ok\xff!", "api:  ok\xEF\xBF\xBD! (status=500 trace_id=-)"},
  };
  for (const auto& c : cases) EXPECT_EQ(reply(c.status, c.body).display(), c.display) << c.body;
  EXPECT_EQ(reply(429, R"({"msgCode":"-20014"})").error_class(), 1);
}

TEST(ErrorEnvelope, Readers) {
  EXPECT_TRUE(decode_pellrun_error("{}").has_value());
  EXPECT_TRUE(decode_pellrun_error(R"({"error":{"message":"x"}})").has_value());
  EXPECT_TRUE(decode_pellrun_error(R"(["c","m"])").has_value());
  // A code must be a string here, which is why numeric codes in the table above never show up as
  // codes.
  EXPECT_FALSE(decode_pellrun_error(R"({"msgCode":5})").has_value());
  EXPECT_FALSE(decode_pellrun_error(R"({"msg":"a","msg":"b"})").has_value());
  auto null_inner = decode_oai_error(R"({"error":null})");
  ASSERT_FALSE(null_inner.has_value());
  EXPECT_NE(null_inner.error().message().find("invalid type: null, expected struct RawOaiInner"), std::string::npos);
  auto no_message = decode_oai_error(R"({"error":{"code":"x"}})");
  ASSERT_FALSE(no_message.has_value());
  EXPECT_NE(no_message.error().message().find("missing field `message`"), std::string::npos);
}

TEST(ErrorEnvelope, RetryAfterAndRedaction) {
  const std::string seven = "7";
  const ClientError error = reply(503, "", &seven);
  const auto* api = error.as<ClientError::Api>();
  ASSERT_NE(api, nullptr);
  EXPECT_EQ(api->retry_after, 7s);
  const std::string bad = "soon";
  // An unparsable header leaves the delay unset rather than zero.
  EXPECT_FALSE(reply(503, "", &bad).as<ClientError::Api>()->retry_after.has_value());
  const auto redacted = api_error_from_reply(400, nullptr, R"({"msg":"key sk-1 leaked","traceId":"sk-1"})",
                                             [](std::string_view t) {
                                               std::string s(t);
                                               // Ends because the replacement text doesn't contain
                                               // the key, so each pass removes one occurrence.
                                               for (std::size_t p; (p = s.find("sk-1")) != std::string::npos;)
                                                 s.replace(p, 4, "[REDACTED]");
                                               return s;
                                             });
  EXPECT_EQ(redacted.display(), "api:  key [REDACTED] leaked (status=400 trace_id=[REDACTED])");
}

TEST(ErrorEnvelope, Utf8Lossy) {
  EXPECT_EQ(repair_utf8("plain \xC3\xA9"), "plain \xC3\xA9");
  EXPECT_EQ(repair_utf8("\xff"), "\xEF\xBF\xBD");
  // A sequence cut short becomes one replacement character for both its bytes.
  EXPECT_EQ(repair_utf8("a\xE2\x82"), "a\xEF\xBF\xBD");
  // An encoded surrogate is invalid from its second byte on, so its three bytes are replaced one
  // by one.
  EXPECT_EQ(repair_utf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace pellrun::client
