// Builders for the state policy tests: the isolation texts of one solve,
// verified lemmas of that solve and prompt inputs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "orchestrator/run/run_records.h"
#include "orchestrator/strategy/prompt_state.h"
#include "orchestrator/strategy/state_policy.h"

// Each test folder's helpers sit in an inline namespace of their own: all
// orchestrator tests link into one binary, where two helpers of one name
// would silently share a definition.
namespace pellrun::orchestrator::testing {
inline namespace state_policy_fixtures {

inline StatePolicyIsolation solve_isolation() {
  return StatePolicyIsolation{.run_id = "run-1", .problem_ref = "problem:r-1", .version = "v1",
                              .strategy_config_hash = std::string(64, 'a')};
}

// A lemma of the solve of solve_isolation() for graph node `node`, citing
// `evidence` and depending on `depends_on`.
inline VerifiedLemma lemma(const std::string& node, std::vector<std::string> evidence = {"evidence:1"},
                           std::vector<std::string> depends_on = {}) {
  VerifiedLemma l;
  l.lemma_ref = "lemma://r-1/" + node;
  l.summary = "x equals 2 at " + node;
  l.run_id = "run-1";
  l.problem_ref = "problem:r-1";
  l.version = "v1";
  l.strategy_config_hash = std::string(64, 'a');
  l.source_step_id = "step-" + node;
  l.candidate_ref = "candidate://r-1/" + node;
  l.trace_id = "trace-1";
  l.verification_ref = "verification://r-1/" + node;
  l.evidence_refs = std::move(evidence);
  l.depends_on = std::move(depends_on);
  return l;
}

// The facts of a solve with nothing verified, open or failed yet.
inline StatePolicyPromptInput empty_input(std::string continuation = "solve the problem") {
  StatePolicyPromptInput input;
  input.problem_ref = "problem:r-1";
  input.continuation = std::move(continuation);
  input.remaining_units = 128;
  return input;
}

}  // inline namespace state_policy_fixtures
}  // namespace pellrun::orchestrator::testing
