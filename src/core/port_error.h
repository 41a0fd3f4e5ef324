// PortError: the one error value that crosses every port. Its message is
// redacted when the error is built; its code is stored exactly as given.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace pellrun::core {

// Declared order matters: the failure classification reads it.
enum class PortErrorKind : std::uint8_t {
  InvalidInput,
  Unavailable,
  DeadlineExceeded,
  Cancelled,
  IdempotencyConflict,
  Rejected,
  Transient,  // the only kind that is retried
  Internal,
};

// "InvalidInput", "Unavailable", ... exactly as the variants are named.
std::string_view port_error_kind_name(PortErrorKind kind) noexcept;

class PortError {
 public:
  // Both constructors redact the message with redact_secrets and no extra
  // secrets; the code is kept as given. Neither fails nor trims.
  PortError(PortErrorKind kind, std::string_view code, std::string_view message);
  static PortError make(PortErrorKind kind, std::string_view code, std::string_view message) {
    return PortError(kind, code, message);
  }
  // Takes the message over; the unredacted text is wiped before returning.
  static PortError with_message(PortErrorKind kind, std::string code, std::string message);
  // Takes a code built by the caller (e.g. from "official_client_{}_{}")
  // over unchanged; the borrowed message is copied and redacted.
  static PortError with_owned_code(PortErrorKind kind, std::string code, std::string_view message);
  // The message formatted from `format` and `args` (fmt syntax), then
  // redacted like every message; the formatted text is wiped afterwards.
  template <class... Args>
  static PortError with_format(PortErrorKind kind, std::string_view code, fmt::format_string<Args...> format,
                               Args&&... args) {
    return with_message(kind, std::string(code), fmt::format(format, std::forward<Args>(args)...));
  }

  PortErrorKind kind() const noexcept { return kind_; }
  const std::string& code() const noexcept { return code_; }
  const std::string& message() const noexcept { return message_; }

  // "{kind name}/{code}: {message}"
  std::string display() const;
  // Diagnostic form: `PortError { kind: Cancelled, code: "...", message: "..." }`
  // with code and message in the quoted form (core/quoted_text.h).
  std::string debug() const;

  friend bool operator==(const PortError&, const PortError&) = default;

 private:
  struct Redacted {};
  PortError(Redacted, PortErrorKind kind, std::string code, std::string message) noexcept
      : kind_(kind), code_(std::move(code)), message_(std::move(message)) {}

  PortErrorKind kind_;
  std::string code_;
  std::string message_;
};

std::ostream& operator<<(std::ostream& os, const PortError& error);

}  // namespace pellrun::core
