// The terminal candidate of a run: the projection of the candidate a
// terminal verify node judges (or a portfolio outcome hands over) into its
// public answer form, and the commit that binds the terminally passed
// answer to the run, its graph and its strategy. The run keeps exactly one
// commit (CanonicalRuntime::commit_terminal_candidate); the synthesis and
// the fact-chain check read it.
//
// Pure functions apart from commit_terminal_candidate; safe on any thread.
#pragma once

#include <expected>
#include <memory>

#include "json/value.h"
#include "orchestrator/answers/terminal_candidate_commit.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/run_records.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/strategy/execution_strategy.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kCandidateNotProjectable = "terminal_candidate_answer_not_projectable";
inline constexpr std::string_view kPortfolioCandidateNotProjectable = "portfolio_reuse_candidate_not_projectable";

// The public answer of the first input (in "input_refs" order) that is an
// object with a projectable "candidate" member. InvalidGraph "input_refs"
// when the member is malformed; VerificationRejected {node id, or "verify"
// without one, kCandidateNotProjectable} when no input qualifies (or
// `inputs` is null).
std::expected<json::Value, SolveError> project_terminal_candidate_answer(const GraphNode& node,
                                                                         const json::Object* inputs);

// The public answer of a candidate taken over from a portfolio outcome, or
// VerificationRejected {node id or "verify", kPortfolioCandidateNotProjectable}.
std::expected<json::Value, SolveError> project_reused_portfolio_candidate(const GraphNode& node,
                                                                          json::Value candidate);

// The commit of a terminal Pass record (the caller has checked that it is
// one): the graph's "graph_id" must be a string not blank after trimming
// (InvalidGraph "terminal graph_id"; kept untrimmed), the record's candidate
// must project (VerificationRejected {record's node id,
// kCandidateNotProjectable}); candidate_id names the projected answer; the
// run and trace ids are the request's.
std::expected<TerminalCandidateCommit, SolveError> build_terminal_candidate_commit(const SolveRequest& request,
                                                                                   const ExecutableGraph& graph,
                                                                                   const ExecutionStrategy& strategy,
                                                                                   VerificationRecord record);

// CanonicalRuntime::commit_terminal_candidate with
// build_terminal_candidate_commit: the run's single commit, or the refusal
// (not a terminal Pass with evidence, a second commit, or the builder's
// error).
std::expected<std::shared_ptr<const TerminalCandidateCommit>, SolveError> commit_terminal_candidate(
    CanonicalRuntime& runtime, const SolveRequest& request, const ExecutableGraph& graph,
    const ExecutionStrategy& strategy, VerificationRecord record);

}  // namespace pellrun::orchestrator
