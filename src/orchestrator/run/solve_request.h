// SolveRequest: the request of one canonical solve, built by the solve
// facade from the caller's arguments and read-only inside the run (the
// driver works on an admitted copy). A plain value.
#pragma once

#include <optional>
#include <string>

namespace pellrun::orchestrator {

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

}  // namespace pellrun::orchestrator
