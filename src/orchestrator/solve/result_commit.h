// The result commit: once every node of the graph has completed, the run
// becomes its result. The terminally verified candidate must exist and
// belong to this run; the synthesized "competition_result" is bound to that
// exact candidate; the provider's token accounting must agree with the
// run's; the final usage is settled; the commit fact-chain check builds the
// internal result, which is hashed. Only when all of that holds, and the
// failure trace has accepted the stop reason Completed, does the run move
// to Completed and announce "run_completed": a run never reports its
// completion and then fails on a later check. (The sink may still refuse
// the "completed" state event or run_completed itself; the run entry then
// closes the run as failed.)
//
// Runs once per successful solve on the solving thread.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "contracts/routing_decisions.h"
#include "contracts/strategy_binding.h"
#include "core/port_error.h"
#include "json/value.h"
#include "orchestrator/run/run_usage.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/solve/canonical_run_result.h"
#include "orchestrator/solve/graph_run.h"

namespace pellrun::orchestrator {

// The records of the earlier stages the result rests on, borrowed.
struct RunResultFacts {
  const json::Value& effective_blueprint;
  const json::Value& graph_document;  // the compiled ExecutableGraph
  const contracts::BlueprintBinding& binding;
  const contracts::RouterDecision& router_decision;
  contracts::MathSignature math_signature = contracts::MathSignature::GeneralMathQuestion;
};

// NodeFailed {"result", "usage_ledger", Internal
// "provider_token_usage_inconsistent" `message`}.
SolveError provider_token_usage_inconsistent(std::string_view message);
// NodeFailed {"synthesize", "result_assembler", error}.
SolveError result_assembler_failed(core::PortError error);
// NodeFailed {"result", "result_assembler", Internal
// "result_hash_encode_failed" `text`}.
SolveError result_hash_encode_failed(std::string_view text);

// The provider's counts against the run's token count: usage the provider
// did not report must carry no count and the run no tokens ("unavailable
// provider usage carried numeric counters"); reported usage needs input,
// output and total ("provider {input|output|total} token usage is
// missing"), and the total must equal input + output (saturating) and the
// run's tokens ("provider token split and aggregate usage disagree").
std::expected<void, SolveError> check_provider_token_usage(const ProviderTokenUsage& usage,
                                                           std::uint64_t run_tokens);

// The bare 64 hexadecimal digits of the content hash of the internal
// result's compact text.
std::string result_hash(const contracts::CompetitionResultV1& result);

// Commits the run's result. In order, each failure stopping the run:
//  1. a terminal commit (VerificationRejected {"terminal-verifier",
//     "terminal_candidate_commit_missing"}) of this run and trace, byte for
//     byte (VerificationRejected {its node, "terminal_candidate_identity_mismatch"});
//  2. the "competition_result" artifact (ResultMissing), its answer rebound
//     to the exact candidate (SynthesisCandidateMismatch);
//  3. the wall time refreshed, the provider counts checked;
//  4. the ledger's final usage (its error as it is), its wall time and the
//     run's both raised to the larger, published to the runtime's snapshot;
//  5. the commit fact-chain check (result_assembler_failed), the result
//     hash;
//  6. the failure trace finished with Completed (NodeFailed {"result",
//     "failure_trace", error});
//  7. Completed (transition) and "run_completed" with "Terminally verified
//     competition result committed; request_budget(local_admission_cost_micro_usd={});
//     cost_usage_source=local_admission_budget;
//     cost_model_version=local-reserved-token-ceiling-v1.", the evidence
//     "result-sha256://{hash}" and node id "result", both in the
//     budget-fallback context when there is one, else the root context.
// The returned result holds the run's records (moved out of `state`), the
// state-policy summary and the finished failure trace.
std::expected<CanonicalRunResult, SolveError> commit_run_result(const GraphRun& run, GraphRunState& state,
                                                                const RunResultFacts& facts);

}  // namespace pellrun::orchestrator
