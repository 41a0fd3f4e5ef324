/*
 * Gives each ClientError its display text, its class number and a hint on whether another attempt
 * makes sense. The service's codes go through one constant table that supplies name, class and
 * retryability, while text outside it is carried as Other. Classification and retry hint both
 * unwrap RetriesExhausted down to the innermost error, and for Api errors they let certain HTTP
 * statuses win over the code. Durations and reason phrases are formatted by free functions that
 * keep no state.
 */
#include "client/http/client_error.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace pellrun::client {
namespace {

// The row number is cast to Known and back, so a row added without its enumerator at the same
// position would shift the meaning of those after it.
struct CodeRow {
  std::string_view wire;
  std::string_view name;
  bool retryable;
  std::uint8_t code_class;
};

// Indexed by ApiErrorCode::Known; Other is handled apart.
constexpr std::array<CodeRow, 11> kCodes{{
    {"-10002", "invalid_parameter", false, 2},
    {"-20004", "not_whitelisted", false, 2},
    {"-20013", "model_not_exist", false, 4},
    {"-20014", "experience_busy", true, 1},
    {"-20018", "bad_message_format", false, 2},
    {"-20035", "phone_not_bound", false, 2},
    {"-20053", "rate_limited", true, 1},
    {"A0202", "bad_token", false, 3},
    {"A0203", "rate_limited_alpha", true, 1},
    {"A0211", "token_expired", false, 3},
    {"C1114", "wrong_service", false, 3},
}};

// Appends the fraction of `nanos` scaled to `digits` digits, trailing zeros
// removed ("5" for 500000000 with 9 digits).
void append_fraction(std::string& out, std::uint64_t value, int digits) {
  if (value == 0) return;
  // Padding on the left keeps the place value: 50000 with 6 digits becomes "050000", then "05", so
  // 1050000 ns prints as "1.05ms".
  std::string frac = fmt::format("{:0{}d}", value, digits);
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  out += '.';
  out += frac;
}

}  // namespace

// Picks the largest unit whose whole part is at least one and appends the remainder as an exact
// fraction, without rounding: 1500000000 ns splits into 1 and 500000000 and gives "1.5s".
std::string format_duration(Duration d) {
  // A negative duration prints as "0ns"; unclamped, the cast to unsigned would turn it into a huge
  // value.
  if (d.count() < 0) d = Duration::zero();
  const auto total = static_cast<std::uint64_t>(d.count());
  const std::uint64_t secs = total / 1'000'000'000ULL;
  const std::uint64_t nanos = total % 1'000'000'000ULL;
  std::string out;
  if (secs > 0) {
    out = fmt::format("{}", secs);
    append_fraction(out, nanos, 9);
    out += 's';
  } else if (nanos >= 1'000'000) {
    out = fmt::format("{}", nanos / 1'000'000);
    append_fraction(out, nanos % 1'000'000, 6);
    out += "ms";
  } else if (nanos >= 1'000) {
    out = fmt::format("{}", nanos / 1'000);
    append_fraction(out, nanos % 1'000, 3);
    // The two escaped bytes are the micro sign in UTF-8, whatever encoding the source is compiled
    // in.
    out += "\xC2\xB5s";
  } else {
    out = fmt::format("{}ns", nanos);
  }
  return out;
}

ApiErrorCode ApiErrorCode::parse(std::string_view text) {
  for (std::size_t i = 0; i < kCodes.size(); ++i) {
    if (kCodes[i].wire == text) return ApiErrorCode(static_cast<Known>(i));
  }
  // Unmatched text, the empty string included, is copied into the result, so the caller's buffer
  // need not outlive it.
  return other(std::string(text));
}

// For Other the view points into this object and is valid only while the object lives unchanged;
// for known codes it points to a literal.
std::string_view ApiErrorCode::name() const noexcept {
  if (known_ == Known::Other) return other_;
  return kCodes[static_cast<std::size_t>(known_)].name;
}

bool ApiErrorCode::retryable() const noexcept {
  // Other must be tested first: its value is 11, one past the last of the 11 rows.
  return known_ != Known::Other && kCodes[static_cast<std::size_t>(known_)].retryable;
}

std::uint8_t ApiErrorCode::code_class() const noexcept {
  // An unknown code counts as class 2, the same as invalid_parameter.
  return known_ == Known::Other ? 2 : kCodes[static_cast<std::size_t>(known_)].code_class;
}

std::string_view timeout_phase_name(TimeoutPhase phase) noexcept {
  switch (phase) {
    case TimeoutPhase::Connect: return "Connect";
    case TimeoutPhase::Request: return "Request";
    case TimeoutPhase::Total: return "Total";
    case TimeoutPhase::StreamIdle: return "StreamIdle";
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can warn when
  // a new phase is not handled.
  return "Total";
}

bool operator==(const ClientError::RetriesExhausted& a, const ClientError::RetriesExhausted& b) {
  if (a.attempts != b.attempts) return false;
  // With a null on either side the two are equal only if both are null; otherwise the wrapped
  // errors are compared by value, through nested wrappers too.
  if (!a.last || !b.last) return a.last == b.last;
  return *a.last == *b.last;
}

ClientError ClientError::retries_exhausted(std::uint32_t attempts, ClientError last) {
  // The wrapped error is const and shared, so copying the wrapper does not copy the whole chain.
  return RetriesExhausted{attempts, std::make_shared<const ClientError>(std::move(last))};
}

std::string ClientError::display() const {
  // std::visit needs an overload for each alternative, so a variant added to Repr does not compile
  // until it has a text here.
  struct Visitor {
    std::string operator()(const Api& e) const {
      return fmt::format("api: {} {} (status={} trace_id={})", e.code.name(), e.message, e.status,
                         e.trace_id ? std::string_view(*e.trace_id) : std::string_view("-"));
    }
    std::string operator()(const Http& e) const { return fmt::format("http: {}", e.error.text); }
    std::string operator()(const Decode& e) const { return fmt::format("decode: {}", e.text); }
    std::string operator()(const InvalidUrl& e) const { return fmt::format("invalid url: {}", e.text); }
    std::string operator()(const InvalidResponse& e) const {
      return fmt::format("invalid response: status {} ({})", e.status, e.body);
    }
    std::string operator()(const ServerOverloaded&) const { return "server overloaded"; }
    std::string operator()(const Timeout& e) const {
      return fmt::format("timeout in {} after {}", timeout_phase_name(e.phase), format_duration(e.after));
    }
    std::string operator()(const Cancelled&) const { return "cancelled"; }
    std::string operator()(const InvalidRequest& e) const { return fmt::format("invalid request: {}", e.text); }
    std::string operator()(const RetriesExhausted& e) const {
      // Recurses into the wrapped error, giving for example "retries exhausted after 3 attempts:
      // timeout in Connect after 1.5s".
      return fmt::format("retries exhausted after {} attempts: {}", e.attempts, e.last ? e.last->display() : "");
    }
    std::string operator()(const Config& e) const { return fmt::format("config: {}", e.text); }
    std::string operator()(const CostBudgetExceeded& e) const {
      return fmt::format("cost budget exceeded: {} would push total to ${:.6f} over the ${:.6f} limit", e.subject,
                         e.projected_total, e.limit);
    }
    std::string operator()(const TenantMismatch& e) const {
      return fmt::format("tenant mismatch: expected {}, got {}", e.expected, e.got);
    }
  };
  return std::visit(Visitor{}, repr_);
}

ErrorClass ClientError::error_class() const noexcept {
  const ClientError* e = this;
  // Look through any number of RetriesExhausted wrappers without recursion.
  while (const auto* wrapped = e->as<RetriesExhausted>()) {
    if (!wrapped->last) return 5;
    e = wrapped->last.get();
  }
  if (const auto* api = e->as<Api>()) {
    // These statuses decide before the code is looked at: a 401 carrying "-20053" is class 3,
    // whereas a 429 with the same code falls through to the table and is class 1.
    if (api->status == 401 || api->status == 403) return 3;
    if (api->status == 404) return 4;
    if (api->status > 499) return 1;
    return api->code.code_class();
  }
  if (const auto* http = e->as<Http>()) {
    switch (http->error.kind) {
      case HttpErrorKind::Timeout:
      case HttpErrorKind::Connect: return 0;
      case HttpErrorKind::Status: return 1;
      case HttpErrorKind::Body: return 6;
      // Builder, Request, Redirect, Upgrade and Other share class 0 with the timeouts; the class
      // alone does not say whether to retry, retry_hint does.
      default: return 0;
    }
  }
  if (e->is<ServerOverloaded>()) return 1;
  if (e->is<Timeout>()) return 0;
  if (e->is<Decode>() || e->is<InvalidResponse>()) return 6;
  if (e->is<Cancelled>()) return 7;
  // What remains is InvalidUrl, InvalidRequest, Config, CostBudgetExceeded and TenantMismatch.
  return 5;
}

// Unwraps like error_class, so an exhausted error reports the hint of its last failure. The
// attempt count plays no part; limiting attempts is up to the caller.
RetryHint ClientError::retry_hint() const {
  const ClientError* e = this;
  while (const auto* wrapped = e->as<RetriesExhausted>()) {
    if (!wrapped->last) return {};
    e = wrapped->last.get();
  }
  if (const auto* api = e->as<Api>()) {
    bool retryable;
    // Same precedence as in error_class: a 404 is final and a 503 retryable whatever the code,
    // while a 429 is retryable only if its code is, so not with an unknown one.
    if (api->status == 401 || api->status == 403 || api->status == 404) {
      retryable = false;
    } else if (api->status >= 500) {
      retryable = true;
    } else {
      retryable = api->code.retryable();
    }
    // The server's wait is passed on even when retryable is false, so check the flag first.
    return {retryable, api->retry_after};
  }
  if (const auto* http = e->as<Http>()) {
    const auto k = http->error.kind;
    return {k == HttpErrorKind::Timeout || k == HttpErrorKind::Connect || k == HttpErrorKind::Request,
            std::nullopt};
  }
  if (const auto* over = e->as<ServerOverloaded>()) return {true, over->retry_after};
  // Other kinds, Timeout and Cancelled among them, give no retry and no wait.
  return {};
}

std::ostream& operator<<(std::ostream& os, const ClientError& error) { return os << error.display(); }

std::string_view http_reason_phrase(std::uint16_t status) noexcept {
  switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 102: return "Processing";
    case 103: return "Early Hints";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 207: return "Multi-Status";
    case 208: return "Already Reported";
    case 226: return "IM Used";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 418: return "I'm a teapot";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 506: return "Variant Also Negotiates";
    case 507: return "Insufficient Storage";
    case 508: return "Loop Detected";
    case 510: return "Not Extended";
    case 511: return "Network Authentication Required";
    // An empty view lets the caller choose its own fallback; api_error_from_reply uses "unknown".
    default: return {};
  }
}

}  // namespace pellrun::client
