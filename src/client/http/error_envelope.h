// Turning an unsuccessful reply into a ClientError: the service's own error
// envelope (msgCode, msg, traceId), the OpenAI-style one ({"error":
// {message, code, type}}) and the fallback to the body text or the status's
// reason phrase.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "client/http/client_error.h"
#include "json/parser.h"

namespace pellrun::client {

// Error bodies are read up to this size; the rest is never read, so a huge
// or endless error body cannot flood memory or messages.
inline constexpr std::size_t kMaxErrorBodyBytes = 64 * 1024;

struct RawPellrunErr {
  std::optional<std::string> msg_code;
  std::optional<std::string> msg;
  std::optional<std::string> trace_id;
  friend bool operator==(const RawPellrunErr&, const RawPellrunErr&) = default;
};

struct RawOaiInner {
  std::string message;
  std::optional<std::string> code;
  std::optional<std::string> type;
  friend bool operator==(const RawOaiInner&, const RawOaiInner&) = default;
};

struct RawOaiErr {
  RawOaiInner error;
  friend bool operator==(const RawOaiErr&, const RawOaiErr&) = default;
};

std::expected<RawPellrunErr, json::ParseError> decode_pellrun_error(std::string_view body);
std::expected<RawOaiErr, json::ParseError> decode_oai_error(std::string_view body);

// Builds the Api error of a reply with `status`, its Retry-After value (raw
// header text, if any) and its (possibly truncated) body. `redact` cleans
// the message (credentials, the client's own token).
ClientError api_error_from_reply(std::uint16_t status, const std::string* retry_after_header, std::string_view body,
                                 const std::function<std::string(std::string_view)>& redact);

}  // namespace pellrun::client
