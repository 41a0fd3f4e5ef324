// SolveState: the states a canonical run moves through, in their declared
// order. Only the names live here; which transitions are legal is the run
// state machine's business.
#pragma once

#include <cstdint>
#include <string_view>

namespace pellrun::orchestrator {

enum class SolveState : std::uint8_t {
  Received,
  Planned,
  Compiled,
  Running,
  Verifying,
  Selecting,
  Synthesizing,
  Completed,
  Failed,
};

// The variant name ("Received" ... "Failed"), as texts print a state.
std::string_view solve_state_name(SolveState state) noexcept;

}  // namespace pellrun::orchestrator
