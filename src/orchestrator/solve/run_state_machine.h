// The run state machine: which moves between SolveStates are allowed, and
// the transition that moves a run and announces its new state publicly.
//
//   Received      -> Planned, Failed
//   Planned       -> Compiled, Failed
//   Compiled      -> Running, Failed
//   Running       -> Verifying, Selecting, Failed
//   Verifying     -> Running, Selecting, Failed
//   Selecting     -> Synthesizing, Failed
//   Synthesizing  -> Completed, Failed
//   Completed, Failed: final
//
// The state cell belongs to the solving thread that runs the run.
#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

#include "core/operation_context.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_state.h"

namespace pellrun::orchestrator {

// True when the table above allows `from` -> `to`.
bool is_allowed_transition(SolveState from, SolveState to) noexcept;

// The lower-case word a state-change event names ("planned", ...,
// "failed"; "received" for the state a run starts in).
std::string_view solve_state_word(SolveState state) noexcept;

// Moves the run in `state` to `target` and emits "run_state_changed" with
// "Solve request entered {word} state.", no evidence and no node id.
// InvalidTransition {state, target} for a pair the table refuses: the state
// and the event sequence stay unchanged. An emission error is returned, but
// the state has already changed.
std::expected<void, SolveError> transition(CanonicalRuntime& runtime, const core::OperationContext& context,
                                           SolveState& state, SolveState target, std::uint64_t& event_sequence);

}  // namespace pellrun::orchestrator
