/*
 * Renders a facade error as text: the display sentence fills the variant's fixed wording with the
 * carried texts, a separate switch gives the bare variant name, and streaming an error prints the
 * display sentence.
 */
#include "orchestrator/delivery/facade_error.h"

#include <fmt/format.h>

#include <ostream>

namespace pellrun::orchestrator {

std::string CanonicalFacadeError::display() const {
  switch (kind_) {
    case CanonicalFacadeErrorKind::DeliveryAssembly: return fmt::format("canonical delivery assembly failed: {}", text_);
    // The one variant that uses both texts: request id r1 against bound id t9 reads "request id r1
    // does not match bound trace t9".
    case CanonicalFacadeErrorKind::TraceMismatch:
      return fmt::format("request id {} does not match bound trace {}", text_, bound_trace_id_);
    case CanonicalFacadeErrorKind::Solve: return fmt::format("canonical solve failed: {}", text_);
    case CanonicalFacadeErrorKind::DeliveryProjection:
      return fmt::format("canonical delivery projection failed: {}", text_);
    case CanonicalFacadeErrorKind::Replay: return fmt::format("canonical replay failed: {}", text_);
  }
  // Reached only when kind_ holds a value outside the enumerators, since every case returns.
  return text_;
}

std::string_view canonical_facade_error_kind_name(CanonicalFacadeErrorKind kind) noexcept {
  switch (kind) {
    case CanonicalFacadeErrorKind::DeliveryAssembly: return "DeliveryAssembly";
    case CanonicalFacadeErrorKind::TraceMismatch: return "TraceMismatch";
    case CanonicalFacadeErrorKind::Solve: return "Solve";
    case CanonicalFacadeErrorKind::DeliveryProjection: return "DeliveryProjection";
    case CanonicalFacadeErrorKind::Replay: return "Replay";
  }
  return "Unknown";
}

std::ostream& operator<<(std::ostream& os, const CanonicalFacadeError& error) { return os << error.display(); }

}  // namespace pellrun::orchestrator
