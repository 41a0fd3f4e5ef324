/*
 * Builds error values whose messages have passed through redact_secrets, and renders them as text.
 * The public constructor redacts while initializing; the two named factories here redact first and
 * hand the result to the private Redacted constructor, which stores it as it is. The code is not
 * redacted on any path, so display and debug show it as the caller gave it.
 */
#include "core/port_error.h"

#include <openssl/crypto.h>

#include "core/quoted_text.h"
#include "core/redaction.h"

namespace pellrun::core {

std::string_view port_error_kind_name(PortErrorKind kind) noexcept {
  switch (kind) {
    case PortErrorKind::InvalidInput: return "InvalidInput";
    case PortErrorKind::Unavailable: return "Unavailable";
    case PortErrorKind::DeadlineExceeded: return "DeadlineExceeded";
    case PortErrorKind::Cancelled: return "Cancelled";
    case PortErrorKind::IdempotencyConflict: return "IdempotencyConflict";
    case PortErrorKind::Rejected: return "Rejected";
    case PortErrorKind::Transient: return "Transient";
    case PortErrorKind::Internal: return "Internal";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "Internal";
}

PortError::PortError(PortErrorKind kind, std::string_view code, std::string_view message)
    : kind_(kind), code_(code), message_(redact_secrets(message)) {}

PortError PortError::with_message(PortErrorKind kind, std::string code, std::string message) {
  std::string redacted = redact_secrets(message);
  // Runs after redaction, which still reads the message. OPENSSL_cleanse is used because a plain
  // memset on a buffer about to be freed may be optimized away.
  if (!message.empty()) OPENSSL_cleanse(message.data(), message.size());
  std::string().swap(message);  // release the unredacted buffer now
  return PortError(Redacted{}, kind, std::move(code), std::move(redacted));
}

PortError PortError::with_owned_code(PortErrorKind kind, std::string code, std::string_view message) {
  return PortError(Redacted{}, kind, std::move(code), redact_secrets(message));
}

std::string PortError::display() const {
  std::string out;
  // 24 covers the longest kind name, "IdempotencyConflict" (19), plus the three separator
  // characters.
  out.reserve(code_.size() + message_.size() + 24);
  out += port_error_kind_name(kind_);
  out += '/';
  out += code_;
  out += ": ";
  out += message_;
  return out;
}

std::string PortError::debug() const {
  std::string out = "PortError { kind: ";
  out += port_error_kind_name(kind_);
  out += ", code: ";
  out += quoted_text(code_);
  out += ", message: ";
  out += quoted_text(message_);
  out += " }";
  return out;
}

std::ostream& operator<<(std::ostream& os, const PortError& error) { return os << error.display(); }

}  // namespace pellrun::core
