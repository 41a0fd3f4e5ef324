/*
 * Checks how a ClientError is turned into display text, an error class and a retry hint. Most
 * tests are tables of ready-made errors beside their expected results, walked by one loop that
 * adds the failing row's text to the message. The class and hint tables build their API errors
 * through a small helper, while the display table spells them out because message and trace id
 * matter there. Wire codes go through ApiErrorCode::parse before they reach an error, so its exact
 * matching also decides the outcomes in the other tables.
 */
#include <gtest/gtest.h>

#include "client/http/client_error.h"

namespace pellrun::client {
namespace {

using namespace std::chrono_literals;

// Builds an API error from the parts that the class and hint tables vary; the message is fixed to
// "m" and there is no trace id. The code is given in its wire form, such as "-20014".
ClientError api(std::uint16_t status, std::string_view code, std::optional<Duration> retry_after = std::nullopt) {
  return ClientError::Api{status, ApiErrorCode::parse(code), "m", std::nullopt, retry_after};
}

TEST(ClientError, DisplayOfEveryVariant) {
  // A known code shows its name and an unknown one its raw text. An empty code leaves two spaces
  // after "api:", and a missing trace id is shown as "-". Exhausted retries end with the display
  // text of the last error.
  const std::vector<std::pair<ClientError, std::string>> cases = {
      {ClientError::Api{429, ApiErrorCode::parse("-20014"), "busy", std::nullopt, std::nullopt},
       "api: experience_busy busy (status=429 trace_id=-)"},
      {ClientError::Api{400, ApiErrorCode::parse("E42"), "x", "t-1", std::nullopt}, "api: E42 x (status=400 trace_id=t-1)"},
      {ClientError::Api{503, ApiErrorCode::parse(""), "Service Unavailable", std::nullopt, std::nullopt},
       "api:  Service Unavailable (status=503 trace_id=-)"},
      {ClientError::http(HttpErrorKind::Connect, "error trying to connect: refused"),
       "http: error trying to connect: refused"},
      {ClientError::decode("trailing characters at line 1 column 3"), "decode: trailing characters at line 1 column 3"},
      {ClientError::InvalidUrl{"empty host"}, "invalid url: empty host"},
      {ClientError::InvalidResponse{0, "<empty>"}, "invalid response: status 0 (<empty>)"},
      {ClientError::ServerOverloaded{5s}, "server overloaded"},
      {ClientError::Timeout{TimeoutPhase::Connect, 30s}, "timeout in Connect after 30s"},
      {ClientError::Timeout{TimeoutPhase::StreamIdle, 1500ms}, "timeout in StreamIdle after 1.5s"},
      {ClientError::Timeout{TimeoutPhase::Request, 250ms}, "timeout in Request after 250ms"},
      {ClientError::Cancelled{}, "cancelled"},
      {ClientError::invalid_request("no"), "invalid request: no"},
      {ClientError::retries_exhausted(4, ClientError::Cancelled{}), "retries exhausted after 4 attempts: cancelled"},
      {ClientError::config("auth token is empty"), "config: auth token is empty"},
      {ClientError::CostBudgetExceeded{"req", 1.5, 1.0}, "cost budget exceeded: req would push total to $1.500000 over the $1.000000 limit"},
      {ClientError::TenantMismatch{"a", "b"}, "tenant mismatch: expected a, got b"},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(error.display(), text);
}

TEST(ClientError, DurationShortForm) {
  // The largest unit that gives at least 1 is chosen and trailing zeros of the fraction are
  // dropped, so 1500ms becomes 1.5s while 250ms stays in milliseconds.
  EXPECT_EQ(format_duration(30s), "30s");
  EXPECT_EQ(format_duration(1500ms), "1.5s");
  EXPECT_EQ(format_duration(250ms), "250ms");
  EXPECT_EQ(format_duration(1s + 1ns), "1.000000001s");
  // The two escaped bytes are the UTF-8 form of the micro sign.
  EXPECT_EQ(format_duration(12us), "12\xC2\xB5s");
  EXPECT_EQ(format_duration(7ns), "7ns");
  EXPECT_EQ(format_duration(0ns), "0ns");
}

TEST(ClientError, ApiErrorCodeParseIsExact) {
  // A leading space or a lowercase letter is enough to miss a known code: " A0202" and "a0202"
  // come back as they are, where "A0202" gives bad_token.
  const std::vector<std::pair<std::string, std::string>> codes = {
      {"-10002", "invalid_parameter"}, {"-20004", "not_whitelisted"}, {"-20013", "model_not_exist"},
      {"-20014", "experience_busy"},   {"-20018", "bad_message_format"}, {"-20035", "phone_not_bound"},
      {"-20053", "rate_limited"},      {"A0202", "bad_token"},         {"A0203", "rate_limited_alpha"},
      {"A0211", "token_expired"},      {"C1114", "wrong_service"},     {" A0202", " A0202"},
      {"a0202", "a0202"},              {"", ""}};
  for (const auto& [wire, name] : codes) EXPECT_EQ(ApiErrorCode::parse(wire).name(), name) << wire;
  EXPECT_EQ(ApiErrorCode::parse("x").known(), ApiErrorCode::Known::Other);
}

TEST(ClientError, ClassTable) {
  struct Case {
    ClientError error;
    ErrorClass cls;
  };
  // Status can outrank the code: "-20014" gives 3 with status 401 but 4 with 404. With status 400
  // the code decides, as "A0211" gives 3, "-20013" gives 4 and the unknown "zzz" gives 2. The last
  // row wraps a 503 twice and still gets 1, so the class is taken from the innermost error.
  const std::vector<Case> cases = {
      {api(401, "-20014"), 3}, {api(403, ""), 3}, {api(404, "-20014"), 4}, {api(503, "-10002"), 1},
      {api(400, "A0211"), 3},  {api(400, "-20013"), 4}, {api(429, "-20053"), 1}, {api(400, "zzz"), 2},
      {ClientError::http(HttpErrorKind::Timeout, ""), 0}, {ClientError::http(HttpErrorKind::Connect, ""), 0},
      {ClientError::http(HttpErrorKind::Status, ""), 1}, {ClientError::http(HttpErrorKind::Body, ""), 6},
      {ClientError::http(HttpErrorKind::Builder, ""), 0}, {ClientError::ServerOverloaded{}, 1},
      {ClientError::Timeout{}, 0}, {ClientError::decode("x"), 6}, {ClientError::InvalidResponse{0, ""}, 6},
      {ClientError::Cancelled{}, 7}, {ClientError::InvalidUrl{""}, 5}, {ClientError::invalid_request(""), 5},
      {ClientError::config(""), 5}, {ClientError::CostBudgetExceeded{}, 5}, {ClientError::TenantMismatch{}, 5},
      {ClientError::retries_exhausted(2, ClientError::retries_exhausted(1, api(503, ""))), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.error_class(), c.cls) << c.error.display();
}

TEST(ClientError, RetryHint) {
  struct Case {
    ClientError error;
    bool retryable;
    // Independent of retryable: a delay may be present on an error that must not be retried.
    std::optional<Duration> retry_after;
  };
  // For 429 and 402 the status alone is not enough: "-20053" makes a 429 retryable and "E1" does
  // not. The 404 row keeps its 5s delay although it is not retryable. An HTTP error of kind
  // Timeout may be retried, while ClientError::Timeout may not. Exhausted retries pass on the hint
  // of the error they wrap.
  const std::vector<Case> cases = {
      {api(429, "-20053"), true, std::nullopt},
      {api(429, "E1"), false, std::nullopt},
      {api(503, "-10002", 5s), true, 5s},
      {api(402, "A0203"), true, std::nullopt},
      {api(402, "-10002"), false, std::nullopt},
      {api(404, "-20014", 5s), false, 5s},
      {api(401, ""), false, std::nullopt},
      {ClientError::retries_exhausted(3, api(500, "")), true, std::nullopt},
      {ClientError::http(HttpErrorKind::Timeout, ""), true, std::nullopt},
      {ClientError::http(HttpErrorKind::Connect, ""), true, std::nullopt},
      {ClientError::http(HttpErrorKind::Request, ""), true, std::nullopt},
      {ClientError::http(HttpErrorKind::Builder, ""), false, std::nullopt},
      {ClientError::http(HttpErrorKind::Body, ""), false, std::nullopt},
      {ClientError::ServerOverloaded{2s}, true, 2s},
      {ClientError::decode(""), false, std::nullopt},
      {ClientError::Cancelled{}, false, std::nullopt},
      {ClientError::Timeout{}, false, std::nullopt},
  };
  for (const auto& c : cases) {
    const RetryHint hint = c.error.retry_hint();
    EXPECT_EQ(hint.retryable, c.retryable) << c.error.display();
    // Comparing optionals also tells a missing delay from a delay of zero.
    EXPECT_EQ(hint.retry_after, c.retry_after) << c.error.display();
  }
}

}  // namespace
}  // namespace pellrun::client
