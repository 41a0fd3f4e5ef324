// ClientError: the one error type of the chat-service client, with a fixed
// display text per variant, the service's error codes (ApiErrorCode), the
// class number that sorts a failure (0..7) and the retry judgement of an
// error alone (retry_hint). Values are plain data: copyable, comparable and
// safe to move between threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

namespace pellrun::client {

using Duration = std::chrono::nanoseconds;

// Rust-style short form of a duration: "30s", "1.5s", "250ms", "12µs", "7ns".
std::string format_duration(Duration d);

// The service's own error codes; any other text is kept as Other.
class ApiErrorCode {
 public:
  enum class Known : std::uint8_t {
    InvalidParameter,   // "-10002"
    NotWhitelisted,     // "-20004"
    ModelNotExist,      // "-20013"
    ExperienceBusy,     // "-20014"
    BadMessageFormat,   // "-20018"
    PhoneNotBound,      // "-20035"
    RateLimited,        // "-20053"
    BadToken,           // "A0202"
    RateLimitedAlpha,   // "A0203"
    TokenExpired,       // "A0211"
    WrongService,       // "C1114"
    Other,
  };

  ApiErrorCode() : known_(Known::Other) {}
  explicit ApiErrorCode(Known known) : known_(known) {}
  static ApiErrorCode other(std::string text) {
    ApiErrorCode c;
    c.other_ = std::move(text);
    return c;
  }

  // Exact, case-sensitive match of the whole text; never fails.
  static ApiErrorCode parse(std::string_view text);

  Known known() const noexcept { return known_; }
  // The snake_case name, or for Other the text itself.
  std::string_view name() const noexcept;
  // Retryable by code when the status does not decide by itself.
  bool retryable() const noexcept;
  // The class of the code when the status does not decide by itself.
  std::uint8_t code_class() const noexcept;

  friend bool operator==(const ApiErrorCode&, const ApiErrorCode&) = default;

 private:
  Known known_;
  std::string other_;  // only for Other
};

// Failure kinds of the HTTP layer. Timeout and Connect are the transient
// ones; Builder marks a request that could not even be built (never retried).
enum class HttpErrorKind : std::uint8_t {
  Builder,   // the request could not be built (bad header value, bad URL)
  Connect,   // name resolution, TCP, proxy or TLS handshake failure
  Timeout,   // connect or whole-request time limit reached
  Request,   // failure while sending the request
  Body,      // failure while reading or decoding the response body
  Redirect,
  Status,
  Upgrade,
  Other,
};

struct HttpError {
  HttpErrorKind kind = HttpErrorKind::Other;
  std::string text;  // human description; already redacted

  bool is_timeout() const noexcept { return kind == HttpErrorKind::Timeout; }
  bool is_connect() const noexcept { return kind == HttpErrorKind::Connect; }
  friend bool operator==(const HttpError&, const HttpError&) = default;
};

enum class TimeoutPhase : std::uint8_t { Connect, Request, Total, StreamIdle };
std::string_view timeout_phase_name(TimeoutPhase phase) noexcept;

using ErrorClass = std::uint8_t;

struct RetryHint {
  bool retryable = false;
  std::optional<Duration> retry_after;
};

class ClientError {
 public:
  struct Api {
    std::uint16_t status = 0;
    ApiErrorCode code;
    std::string message;
    std::optional<std::string> trace_id;
    std::optional<Duration> retry_after;
    friend bool operator==(const Api&, const Api&) = default;
  };
  struct Http {
    HttpError error;
    friend bool operator==(const Http&, const Http&) = default;
  };
  struct Decode {
    std::string text;  // the JSON reader's or writer's description
    friend bool operator==(const Decode&, const Decode&) = default;
  };
  struct InvalidUrl {
    std::string text;
    friend bool operator==(const InvalidUrl&, const InvalidUrl&) = default;
  };
  struct InvalidResponse {
    std::uint16_t status = 0;
    std::string body;
    friend bool operator==(const InvalidResponse&, const InvalidResponse&) = default;
  };
  struct ServerOverloaded {
    std::optional<Duration> retry_after;
    friend bool operator==(const ServerOverloaded&, const ServerOverloaded&) = default;
  };
  struct Timeout {
    TimeoutPhase phase = TimeoutPhase::Total;
    Duration after{};
    friend bool operator==(const Timeout&, const Timeout&) = default;
  };
  struct Cancelled {
    friend bool operator==(const Cancelled&, const Cancelled&) = default;
  };
  struct InvalidRequest {
    std::string text;
    friend bool operator==(const InvalidRequest&, const InvalidRequest&) = default;
  };
  struct RetriesExhausted {
    std::uint32_t attempts = 0;
    std::shared_ptr<const ClientError> last;  // never null
    friend bool operator==(const RetriesExhausted& a, const RetriesExhausted& b);
  };
  struct Config {
    std::string text;
    friend bool operator==(const Config&, const Config&) = default;
  };
  struct CostBudgetExceeded {
    std::string subject;
    double projected_total = 0;
    double limit = 0;
    friend bool operator==(const CostBudgetExceeded&, const CostBudgetExceeded&) = default;
  };
  struct TenantMismatch {
    std::string expected;
    std::string got;
    friend bool operator==(const TenantMismatch&, const TenantMismatch&) = default;
  };

  // Variant order is part of the interface (index() follows it).
  using Repr = std::variant<Api, Http, Decode, InvalidUrl, InvalidResponse, ServerOverloaded, Timeout, Cancelled,
                            InvalidRequest, RetriesExhausted, Config, CostBudgetExceeded, TenantMismatch>;

  template <class V>
    requires std::is_constructible_v<Repr, V&&>
  ClientError(V&& v) : repr_(std::forward<V>(v)) {}  // NOLINT: implicit from a variant struct

  static ClientError http(HttpErrorKind kind, std::string text) { return Http{HttpError{kind, std::move(text)}}; }
  static ClientError decode(std::string text) { return Decode{std::move(text)}; }
  static ClientError invalid_request(std::string text) { return InvalidRequest{std::move(text)}; }
  static ClientError config(std::string text) { return Config{std::move(text)}; }
  static ClientError retries_exhausted(std::uint32_t attempts, ClientError last);

  const Repr& repr() const noexcept { return repr_; }
  std::size_t index() const noexcept { return repr_.index(); }
  template <class V>
  const V* as() const noexcept {
    return std::get_if<V>(&repr_);
  }
  template <class V>
  bool is() const noexcept {
    return std::holds_alternative<V>(repr_);
  }

  // The fixed display text of the variant.
  std::string display() const;
  // The class number 0..7 (see the table in client_error.cc).
  ErrorClass error_class() const noexcept;
  // Whether the error alone allows another attempt, and the server's wait.
  RetryHint retry_hint() const;

  friend bool operator==(const ClientError&, const ClientError&) = default;

 private:
  Repr repr_;
};

std::ostream& operator<<(std::ostream& os, const ClientError& error);

// The standard reason phrase of an HTTP status ("Not Found"), or empty when
// the status has none.
std::string_view http_reason_phrase(std::uint16_t status) noexcept;

}  // namespace pellrun::client
