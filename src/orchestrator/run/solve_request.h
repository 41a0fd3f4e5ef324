// SolveRequest: the request of one canonical solve, built by the solve
// facade from the caller's arguments and read-only inside the run (the
// driver works on an admitted copy). A plain value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pellrun::orchestrator {

// Longest request, run or trace id, in bytes. A run repeats its ids in
// every event, evidence reference and record (about fifty times over in a
// delivery envelope), so an unbounded id would multiply into the run's
// memory; 1024 bytes is ample for any real id.
inline constexpr std::size_t kMaxSolveIdBytes = 1024;

struct SolveRequest {
  std::string request_id;      // non-blank (the facade checks it)
  std::string problem;         // the public problem statement
  std::string math_signature;  // the caller's advisory signature
  std::optional<std::string> run_id;
  std::optional<std::string> trace_id;

  // The run's identities: the given ids, else the request id. Neither is
  // trimmed.
  const std::string& effective_run_id() const noexcept { return run_id ? *run_id : request_id; }
  const std::string& effective_trace_id() const noexcept { return trace_id ? *trace_id : request_id; }

  friend bool operator==(const SolveRequest&, const SolveRequest&) = default;
};

// The name of the first id longer than kMaxSolveIdBytes, in the order
// "request_id", "run_id", "trace_id"; nothing when every id fits. Absent
// ids fit.
inline std::optional<std::string_view> oversized_solve_id(const SolveRequest& request) noexcept {
  if (request.request_id.size() > kMaxSolveIdBytes) return "request_id";
  if (request.run_id && request.run_id->size() > kMaxSolveIdBytes) return "run_id";
  if (request.trace_id && request.trace_id->size() > kMaxSolveIdBytes) return "trace_id";
  return std::nullopt;
}

}  // namespace pellrun::orchestrator
