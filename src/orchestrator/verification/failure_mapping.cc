#include "orchestrator/verification/failure_mapping.h"

#include <array>
#include <optional>

#include <fmt/format.h>

#include "core/text.h"

namespace pellrun::orchestrator {

namespace {

using client::ClientError;
using core::PortError;
using core::PortErrorKind;

// Order is kept as documented; any hit counts the same.
constexpr std::array<std::string_view, 17> kPressureMarkers = {
    "rate limit",
    "rate_limit",
    "too many requests",
    "quota",
    "flow control",
    "traffic control",
    "throttle",
    "throttled",
    "concurrency",
    "capacity",
    "busy",
    "overloaded",
    "temporarily unavailable",
    "-20014",  // the chat service's busy error code
    "体验过于火爆",  // the service's busy notices: "the experience is too popular",
    "过于火爆",      // "too popular",
    "请稍后再试",    // "please try again later"
};

// Markers after which the host's failure text may name an HTTP status.
constexpr std::array<std::string_view, 7> kStatusMarkers = {"status=", "status:", "status ", "http error ",
                                                            "http ",   "response ", "code="};
// Words that let a bare three-digit number count as a status.
constexpr std::array<std::string_view, 3> kHttpErrorWords = {"client error", "server error", "httperror"};
constexpr std::array<std::string_view, 3> kCancelWords = {"cancelled", "canceled", "keyboardinterrupt"};
constexpr std::array<std::string_view, 4> kTimeoutWords = {"timeout", "timed out", "deadline exceeded",
                                                            "time limit"};
constexpr std::array<std::string_view, 5> kInvalidResponseWords = {"jsondecodeerror", "json decode", "invalid json",
                                                                   "must return str", "expected string"};

template <std::size_t N>
bool contains_any(std::string_view text, const std::array<std::string_view, N>& words) noexcept {
  for (std::string_view word : words) {
    if (text.find(word) != std::string_view::npos) return true;
  }
  return false;
}

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// The status a marker announces: exactly three digits right after it, in
// 400..599 (digits beyond the third are ignored).
std::optional<std::uint16_t> status_after_markers(std::string_view text) noexcept {
  for (std::string_view marker : kStatusMarkers) {
    for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + 1)) {
      const std::size_t start = at + marker.size();
      std::size_t end = start;
      while (end < text.size() && end - start < 3 && is_digit(text[end])) ++end;
      if (end - start != 3) continue;
      const auto value = static_cast<std::uint16_t>((text[start] - '0') * 100 + (text[start + 1] - '0') * 10 +
                                                    (text[start + 2] - '0'));
      if (value >= 400 && value <= 599) return value;
    }
  }
  return std::nullopt;
}

// The first run of exactly three digits in 400..599, when the text names an
// HTTP error class.
std::optional<std::uint16_t> bare_status(std::string_view text) noexcept {
  if (!contains_any(text, kHttpErrorWords)) return std::nullopt;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!is_digit(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i - start != 3) continue;
    const auto value =
        static_cast<std::uint16_t>((text[start] - '0') * 100 + (text[start + 1] - '0') * 10 + (text[start + 2] - '0'));
    if (value >= 400 && value <= 599) return value;
  }
  return std::nullopt;
}

PortError chat_error(PortErrorKind kind, ModelCallSide side, std::string_view suffix, std::string_view message) {
  return PortError::with_owned_code(kind, fmt::format("halvex_s1_{}_{}", model_call_side_label(side), suffix),
                                    message);
}

PortError host_error(PortErrorKind kind, ModelCallSide side, std::string_view suffix, std::string_view message) {
  return PortError::with_owned_code(kind, fmt::format("official_client_{}_{}", model_call_side_label(side), suffix),
                                    message);
}

// The HTTP status of an API or unexpected-response error.
std::optional<std::uint16_t> reply_status(const ClientError& error) noexcept {
  if (const auto* api = error.as<ClientError::Api>()) return api->status;
  if (const auto* invalid = error.as<ClientError::InvalidResponse>()) return invalid->status;
  return std::nullopt;
}

PortError by_error_class(ModelCallSide side, const ClientError& error) {
  switch (error.error_class()) {
    case 0:
    case 1:
      return chat_error(PortErrorKind::Transient, side, "transport_failure", "Halvex-S1 transport failed");
    case 3:
      return chat_error(PortErrorKind::Rejected, side, "request_rejected", "Halvex-S1 rejected the request");
    case 6:
      return chat_error(PortErrorKind::InvalidInput, side, "invalid_response",
                        "Halvex-S1 returned an invalid response");
    case 7:
      return chat_error(PortErrorKind::Cancelled, side, "cancelled", "Halvex-S1 call was cancelled");
    default:  // 2 rejected request, 4 not found, 5 local usage or configuration
      return chat_error(PortErrorKind::InvalidInput, side, "invalid_request", "Halvex-S1 request was invalid");
  }
}

}  // namespace

std::string_view model_call_side_label(ModelCallSide side) noexcept {
  return side == ModelCallSide::Model ? "model" : "verifier";
}

bool is_rate_limit_text(std::string_view text) noexcept { return contains_any(text, kPressureMarkers); }

PortError port_error_from_client_error(ModelCallSide side, ClientError error) {
  const auto* http = error.as<ClientError::Http>();
  if ((http != nullptr && http->error.is_timeout()) || error.is<ClientError::Timeout>()) {
    return chat_error(PortErrorKind::DeadlineExceeded, side, "timeout", "Halvex-S1 call exceeded its time limit");
  }
  if (error.is<ClientError::Cancelled>()) {
    return chat_error(PortErrorKind::Cancelled, side, "cancelled", "Halvex-S1 call was cancelled");
  }
  const auto* invalid = error.as<ClientError::InvalidResponse>();
  const std::string examined = core::ascii_lower(invalid != nullptr ? invalid->body : error.display());
  if (is_rate_limit_text(examined)) {
    return chat_error(PortErrorKind::Transient, side, "http_retryable",
                      "Halvex-S1 returned a retryable pressure or rate-limit response");
  }
  if (const auto status = reply_status(error)) {
    if (*status == 401 || *status == 403) {
      return chat_error(PortErrorKind::Rejected, side, "http_rejected", "Halvex-S1 rejected the request");
    }
    if (*status == 408 || *status == 429) {
      return chat_error(PortErrorKind::Transient, side, "http_retryable", "Halvex-S1 returned a retryable HTTP response");
    }
    if (*status >= 400 && *status <= 499) {
      return chat_error(PortErrorKind::InvalidInput, side, "http_invalid_request",
                        "Halvex-S1 rejected an invalid request");
    }
    if (*status >= 500 && *status <= 599) {
      return chat_error(PortErrorKind::Transient, side, "http_server_error",
                        "Halvex-S1 returned a transient server error");
    }
  } else if (error.is<ClientError::ServerOverloaded>()) {
    return chat_error(PortErrorKind::Transient, side, "http_server_error",
                      "Halvex-S1 returned a transient server error");
  }
  return by_error_class(side, error);
}

PortError port_error_from_official_client_failure(ModelCallSide side, std::string failure) {
  const std::string text = core::ascii_lower(failure);
  if (contains_any(text, kCancelWords)) {
    return host_error(PortErrorKind::Cancelled, side, "cancelled", "official client call was cancelled");
  }
  if (contains_any(text, kTimeoutWords)) {
    return host_error(PortErrorKind::DeadlineExceeded, side, "timeout", "official client call exceeded its time limit");
  }
  if (is_rate_limit_text(text)) {
    return host_error(PortErrorKind::Transient, side, "http_retryable",
                      "official client returned a retryable pressure or rate-limit response");
  }
  std::optional<std::uint16_t> status = status_after_markers(text);
  if (!status) status = bare_status(text);
  if (status) {
    if (*status == 401 || *status == 403) {
      return host_error(PortErrorKind::Rejected, side, "http_rejected", "official client rejected the request");
    }
    if (*status == 408 || *status == 429) {
      return host_error(PortErrorKind::Transient, side, "http_retryable",
                        "official client returned a retryable HTTP response");
    }
    if (*status < 500) {
      return host_error(PortErrorKind::InvalidInput, side, "http_invalid_request",
                        "official client rejected an invalid request");
    }
    return host_error(PortErrorKind::Transient, side, "http_server_error",
                      "official client returned a transient server error");
  }
  if (contains_any(text, kInvalidResponseWords)) {
    return host_error(PortErrorKind::InvalidInput, side, "invalid_response",
                      "official client returned an invalid response");
  }
  return host_error(PortErrorKind::Transient, side, "provider_failure", "official client call failed");
}

PortError official_verifier_client_error(std::string failure) {
  return port_error_from_official_client_failure(ModelCallSide::Verifier, std::move(failure));
}

}  // namespace pellrun::orchestrator
