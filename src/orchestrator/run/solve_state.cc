/*
 * Maps a SolveState to its fixed name; the views point at string literals, so callers may keep
 * them.
 */
#include "orchestrator/run/solve_state.h"

namespace pellrun::orchestrator {

std::string_view solve_state_name(SolveState state) noexcept {
  switch (state) {
    case SolveState::Received: return "Received";
    case SolveState::Planned: return "Planned";
    case SolveState::Compiled: return "Compiled";
    case SolveState::Running: return "Running";
    case SolveState::Verifying: return "Verifying";
    case SolveState::Selecting: return "Selecting";
    case SolveState::Synthesizing: return "Synthesizing";
    case SolveState::Completed: return "Completed";
    case SolveState::Failed: return "Failed";
  }
  // Reached only by a value outside the enumerators, which then reads as a failed run.
  return "Failed";
}

}  // namespace pellrun::orchestrator
