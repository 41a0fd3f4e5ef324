/*
 * Decides which state moves a run may make and carries them out. transition asks
 * is_allowed_transition first, then writes the caller's state cell, then emits the event worded by
 * solve_state_word. The cell and the event sequence belong to the caller; nothing is kept here
 * between calls.
 */
#include "orchestrator/solve/run_state_machine.h"

#include <fmt/format.h>

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kRunStateChanged = "run_state_changed";

}  // namespace

bool is_allowed_transition(SolveState from, SolveState to) noexcept {
  using S = SolveState;
  // Settled before the switch, so the cases below list only the forward moves and the way back
  // from Verifying to Running.
  if (to == S::Failed) return from != S::Completed && from != S::Failed;
  switch (from) {
    case S::Received: return to == S::Planned;
    case S::Planned: return to == S::Compiled;
    case S::Compiled: return to == S::Running;
    // Running may go straight to Selecting, so verification is not a compulsory step; together
    // with the next case it also allows repeated rounds of running and verifying.
    case S::Running: return to == S::Verifying || to == S::Selecting;
    case S::Verifying: return to == S::Running || to == S::Selecting;
    case S::Selecting: return to == S::Synthesizing;
    case S::Synthesizing: return to == S::Completed;
    case S::Completed:
    case S::Failed: return false;
  }
  // Reached only by a value outside the enumerators, which is refused.
  return false;
}

std::string_view solve_state_word(SolveState state) noexcept {
  switch (state) {
    case SolveState::Received: return "received";
    case SolveState::Planned: return "planned";
    case SolveState::Compiled: return "compiled";
    case SolveState::Running: return "running";
    case SolveState::Verifying: return "verifying";
    case SolveState::Selecting: return "selecting";
    case SolveState::Synthesizing: return "synthesizing";
    case SolveState::Completed: return "completed";
    case SolveState::Failed: return "failed";
  }
  return "failed";
}

std::expected<void, SolveError> transition(CanonicalRuntime& runtime, const core::OperationContext& context,
                                           SolveState& state, SolveState target, std::uint64_t& event_sequence) {
  if (!is_allowed_transition(state, target)) {
    return std::unexpected(SolveError::invalid_transition(state, target));
  }
  // Changed before the event goes out, so a failed emission cannot be retried with the same call:
  // a second move to Planned would be Planned to Planned, which the table refuses.
  state = target;
  return runtime.emit_event(context, event_sequence, kRunStateChanged,
                            fmt::format("Solve request entered {} state.", solve_state_word(target)), {},
                            std::nullopt);
}

}  // namespace pellrun::orchestrator
