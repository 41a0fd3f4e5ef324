#include "orchestrator/verification/failure_mapping.h"

#include <gtest/gtest.h>

#include <string>

namespace pellrun::orchestrator {
namespace {

using client::ClientError;
using client::HttpErrorKind;
using core::PortErrorKind;

struct Expected {
  PortErrorKind kind;
  std::string_view code;
  std::string_view message;
};

void expect_error(const core::PortError& error, const Expected& want, std::string_view label) {
  EXPECT_EQ(error.kind(), want.kind) << label;
  EXPECT_EQ(error.code(), want.code) << label;
  if (!want.message.empty()) {
    EXPECT_EQ(error.message(), want.message) << label;
  }
}

ClientError api(std::uint16_t status, std::string message = "bad", client::ApiErrorCode code = {}) {
  ClientError::Api e;
  e.status = status;
  e.code = std::move(code);
  e.message = std::move(message);
  return e;
}

ClientError unexpected_response(std::uint16_t status, std::string body) {
  return ClientError::InvalidResponse{status, std::move(body)};
}

TEST(FailureMappingTest, PressureMarkers) {
  for (std::string_view text : {"rate limit hit", "x rate_limit", "too many requests", "quota exceeded",
                                "flow control", "traffic control", "throttled", "concurrency", "capacity", "busy",
                                "overloaded", "temporarily unavailable", "code -20014", "体验过于火爆", "请稍后再试"}) {
    EXPECT_TRUE(is_rate_limit_text(text)) << text;
  }
  EXPECT_FALSE(is_rate_limit_text("Rate Limit"));  // callers lower-case first
  EXPECT_FALSE(is_rate_limit_text("not found"));
}

TEST(FailureMappingTest, ChatClientErrorTable) {
  struct Case {
    std::string_view label;
    ClientError error;
    Expected want;
  };
  const Case cases[] = {
      {"transport time-out", ClientError::http(HttpErrorKind::Timeout, "operation timed out"),
       {PortErrorKind::DeadlineExceeded, "halvex_s1_verifier_timeout", "Halvex-S1 call exceeded its time limit"}},
      {"own time-out", ClientError::Timeout{client::TimeoutPhase::Total, std::chrono::seconds(3)},
       {PortErrorKind::DeadlineExceeded, "halvex_s1_verifier_timeout", ""}},
      {"cancelled", ClientError::Cancelled{},
       {PortErrorKind::Cancelled, "halvex_s1_verifier_cancelled", "Halvex-S1 call was cancelled"}},
      {"401 naming a quota", api(401, "Quota exhausted"),
       {PortErrorKind::Transient, "halvex_s1_verifier_http_retryable",
        "Halvex-S1 returned a retryable pressure or rate-limit response"}},
      {"401", api(401), {PortErrorKind::Rejected, "halvex_s1_verifier_http_rejected", "Halvex-S1 rejected the request"}},
      {"403", api(403), {PortErrorKind::Rejected, "halvex_s1_verifier_http_rejected", ""}},
      {"408", api(408),
       {PortErrorKind::Transient, "halvex_s1_verifier_http_retryable", "Halvex-S1 returned a retryable HTTP response"}},
      {"429", api(429), {PortErrorKind::Transient, "halvex_s1_verifier_http_retryable", ""}},
      {"404", api(404),
       {PortErrorKind::InvalidInput, "halvex_s1_verifier_http_invalid_request", "Halvex-S1 rejected an invalid request"}},
      {"502 unexpected", unexpected_response(502, "<html>bad gateway</html>"),
       {PortErrorKind::Transient, "halvex_s1_verifier_http_server_error", "Halvex-S1 returned a transient server error"}},
      {"overloaded variant", ClientError::ServerOverloaded{},
       // its display text "server overloaded" is a pressure marker
       {PortErrorKind::Transient, "halvex_s1_verifier_http_retryable", ""}},
      {"302 unexpected", unexpected_response(302, "moved"),
       {PortErrorKind::InvalidInput, "halvex_s1_verifier_invalid_response", "Halvex-S1 returned an invalid response"}},
      {"302 unexpected, busy body", unexpected_response(302, "Server BUSY"),
       {PortErrorKind::Transient, "halvex_s1_verifier_http_retryable", ""}},
      {"connect failure", ClientError::http(HttpErrorKind::Connect, "connection refused"),
       {PortErrorKind::Transient, "halvex_s1_verifier_transport_failure", "Halvex-S1 transport failed"}},
      {"decode", ClientError::decode("expected value"),
       {PortErrorKind::InvalidInput, "halvex_s1_verifier_invalid_response", ""}},
      {"config", ClientError::config("auth token is empty"),
       {PortErrorKind::InvalidInput, "halvex_s1_verifier_invalid_request", "Halvex-S1 request was invalid"}},
      {"retries exhausted after 401", ClientError::retries_exhausted(3, api(401)),
       {PortErrorKind::Rejected, "halvex_s1_verifier_request_rejected", "Halvex-S1 rejected the request"}},
  };
  for (const Case& c : cases) {
    expect_error(port_error_from_client_error(ModelCallSide::Verifier, c.error), c.want, c.label);
  }
  expect_error(port_error_from_client_error(ModelCallSide::Model, ClientError::Cancelled{}),
               {PortErrorKind::Cancelled, "halvex_s1_model_cancelled", ""}, "model side");
}

TEST(FailureMappingTest, HostFailureTextTable) {
  struct Case {
    std::string_view text;
    Expected want;
  };
  const Case cases[] = {
      {"CancelledError: task was cancelled",
       {PortErrorKind::Cancelled, "official_client_model_cancelled", "official client call was cancelled"}},
      {"official client.chat failed: KeyboardInterrupt: ", {PortErrorKind::Cancelled, "official_client_model_cancelled", ""}},
      {"official client.chat failed: ReadTimeout: timed out (status=503)",
       {PortErrorKind::DeadlineExceeded, "official_client_model_timeout", "official client call exceeded its time limit"}},
      {"HTTP 429 Too Many Requests",
       {PortErrorKind::Transient, "official_client_model_http_retryable",
        "official client returned a retryable pressure or rate-limit response"}},
      {"APIError: status=5020",
       {PortErrorKind::Transient, "official_client_model_http_server_error",
        "official client returned a transient server error"}},
      {"APIStatusError: status: 401 denied",
       // "status: " then a blank: no digits right after "status:"; "status " finds none either
       {PortErrorKind::Transient, "official_client_model_provider_failure", "official client call failed"}},
      {"error code=403",
       {PortErrorKind::Rejected, "official_client_model_http_rejected", "official client rejected the request"}},
      {"http error 408",
       {PortErrorKind::Transient, "official_client_model_http_retryable",
        "official client returned a retryable HTTP response"}},
      {"response 422 unprocessable",
       {PortErrorKind::InvalidInput, "official_client_model_http_invalid_request",
        "official client rejected an invalid request"}},
      {"status=200 then status=404", {PortErrorKind::InvalidInput, "official_client_model_http_invalid_request", ""}},
      {"HTTPError: 404 for url", {PortErrorKind::InvalidInput, "official_client_model_http_invalid_request", ""}},
      {"Client Error: 4040 then 410", {PortErrorKind::InvalidInput, "official_client_model_http_invalid_request", ""}},
      {"Error: 404 for url", {PortErrorKind::Transient, "official_client_model_provider_failure", ""}},
      {"status: 200 ok", {PortErrorKind::Transient, "official_client_model_provider_failure", ""}},
      {"JSONDecodeError: Expecting value",
       {PortErrorKind::InvalidInput, "official_client_model_invalid_response",
        "official client returned an invalid response"}},
      {"official client.chat must return str: int", {PortErrorKind::InvalidInput, "official_client_model_invalid_response", ""}},
      {"ValueError: Bearer sk-secret /home/alice/key", {PortErrorKind::Transient, "official_client_model_provider_failure", ""}},
  };
  for (const Case& c : cases) {
    expect_error(port_error_from_official_client_failure(ModelCallSide::Model, std::string(c.text)), c.want, c.text);
  }
}

TEST(FailureMappingTest, SidesNameTheSameFailureApart) {
  EXPECT_EQ(port_error_from_official_client_failure(ModelCallSide::Model, "socket timeout").code(),
            "official_client_model_timeout");
  EXPECT_EQ(official_verifier_client_error("socket timeout").code(), "official_client_verifier_timeout");
}

TEST(FailureMappingTest, MessagesNeverRepeatTheUnderlyingText) {
  const std::string secret = "sk-live-abcdef0123456789";
  const auto host = official_verifier_client_error("RuntimeError: token=" + secret + " status=500");
  EXPECT_EQ(host.message().find(secret), std::string::npos);
  const auto chat = port_error_from_client_error(ModelCallSide::Verifier, unexpected_response(500, secret));
  EXPECT_EQ(chat.message().find(secret), std::string::npos);
}

}  // namespace
}  // namespace pellrun::orchestrator
