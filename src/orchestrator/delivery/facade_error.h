// CanonicalFacadeError: the one error type of the solve facade and the
// delivery it assembles. Five variants, each with a fixed display text; the
// carried texts are already formatted (a PortError inside one is shown by
// its display "{kind}/{code}: {message}").
//
//   DeliveryAssembly   "canonical delivery assembly failed: {message}"
//                      (only the builder's tool dispatch step)
//   TraceMismatch      "request id {request id} does not match bound trace {bound id}"
//   Solve              "canonical solve failed: {message}" (a SolveError's display)
//   DeliveryProjection "canonical delivery projection failed: {message}"
//                      (every failed delivery check, event read or write)
//   Replay             "canonical replay failed: {message}" (trace file reading)
//
// A plain value; none of its operations fail.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

enum class CanonicalFacadeErrorKind : std::uint8_t { DeliveryAssembly, TraceMismatch, Solve, DeliveryProjection, Replay };

class CanonicalFacadeError {
 public:
  static CanonicalFacadeError delivery_assembly(std::string message) {
    return CanonicalFacadeError(CanonicalFacadeErrorKind::DeliveryAssembly, std::move(message), {});
  }
  static CanonicalFacadeError trace_mismatch(std::string request_id, std::string bound_trace_id) {
    return CanonicalFacadeError(CanonicalFacadeErrorKind::TraceMismatch, std::move(request_id),
                                std::move(bound_trace_id));
  }
  static CanonicalFacadeError solve(std::string message) {
    return CanonicalFacadeError(CanonicalFacadeErrorKind::Solve, std::move(message), {});
  }
  // Solve with the error's display text.
  static CanonicalFacadeError solve(const SolveError& error) { return solve(error.display()); }
  static CanonicalFacadeError delivery_projection(std::string message) {
    return CanonicalFacadeError(CanonicalFacadeErrorKind::DeliveryProjection, std::move(message), {});
  }
  static CanonicalFacadeError replay(std::string message) {
    return CanonicalFacadeError(CanonicalFacadeErrorKind::Replay, std::move(message), {});
  }

  CanonicalFacadeErrorKind kind() const noexcept { return kind_; }
  // The carried message; for TraceMismatch the request id.
  const std::string& message() const noexcept { return text_; }
  // TraceMismatch only: the bound trace id (empty for the other variants).
  const std::string& bound_trace_id() const noexcept { return bound_trace_id_; }

  // The fixed display text of the variant, filled in.
  std::string display() const;

  friend bool operator==(const CanonicalFacadeError&, const CanonicalFacadeError&) = default;

 private:
  CanonicalFacadeError(CanonicalFacadeErrorKind kind, std::string text, std::string bound_trace_id)
      : kind_(kind), text_(std::move(text)), bound_trace_id_(std::move(bound_trace_id)) {}

  CanonicalFacadeErrorKind kind_;
  std::string text_;
  std::string bound_trace_id_;
};

// The variant name: "DeliveryAssembly", "TraceMismatch", "Solve",
// "DeliveryProjection", "Replay".
std::string_view canonical_facade_error_kind_name(CanonicalFacadeErrorKind kind) noexcept;

std::ostream& operator<<(std::ostream& os, const CanonicalFacadeError& error);

}  // namespace pellrun::orchestrator
