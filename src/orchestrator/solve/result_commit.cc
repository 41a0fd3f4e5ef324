/*
 * Turns the finished graph run into the caller's result by passing it through ordered checks, each
 * of which can stop the run. Data starts at the terminal commit and the synthesized artifact in
 * `state`, is bound together in a local copy, joined by the settled usage figures, and becomes the
 * internal result whose hash the completion event cites. The checks come first, then the failure
 * trace, then the state change and the public event. The records in `state` are moved out only
 * after the last fallible step, so an early return leaves them in place.
 */
#include "orchestrator/solve/result_commit.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "context/content_hash.h"
#include "json/codec.h"
#include "orchestrator/answers/synthesis_checks.h"
#include "orchestrator/graph/fact_chain_check.h"
#include "orchestrator/graph/internal_result.h"
#include "orchestrator/solve/run_state_machine.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kResultNode = "result";
constexpr std::string_view kContentHashPrefix = "sha256:";

}  // namespace

// Shared by every accounting failure in this file; only the message tells the cases apart, the
// code stays the same.
SolveError provider_token_usage_inconsistent(std::string_view message) {
  return SolveError::node_failed(
      kResultNode, component::kUsageLedger,
      core::PortError(core::PortErrorKind::Internal, "provider_token_usage_inconsistent", message));
}

SolveError result_assembler_failed(core::PortError error) {
  return SolveError::node_failed("synthesize", component::kResultAssembler, std::move(error));
}

SolveError result_hash_encode_failed(std::string_view text) {
  return SolveError::node_failed(kResultNode, component::kResultAssembler,
                                 core::PortError(core::PortErrorKind::Internal, "result_hash_encode_failed", text));
}

// Presence is what counts, not the value: a reported 0 satisfies the three "missing" checks, while
// for an unavailable provider even a present 0 is refused. For example, input 120, output 30 and
// total 150 pass with 150 run tokens and fail with 140.
std::expected<void, SolveError> check_provider_token_usage(const ProviderTokenUsage& usage,
                                                           std::uint64_t run_tokens) {
  if (usage.source == contracts::ProviderTokenUsageSource::OfficialClientUnavailable) {
    if (usage.input_tokens || usage.output_tokens || usage.total_tokens || run_tokens != 0) {
      return std::unexpected(provider_token_usage_inconsistent("unavailable provider usage carried numeric counters"));
    }
    return {};
  }
  if (!usage.input_tokens) return std::unexpected(provider_token_usage_inconsistent("provider input token usage is missing"));
  if (!usage.output_tokens) {
    return std::unexpected(provider_token_usage_inconsistent("provider output token usage is missing"));
  }
  if (!usage.total_tokens) return std::unexpected(provider_token_usage_inconsistent("provider total token usage is missing"));
  // The two comparisons catch different errors: a total that does not match its own split, and a
  // total that does not match what the run counted. Saturating addition keeps huge counts from
  // wrapping round to a small sum that could match by accident.
  if (*usage.total_tokens != saturating_add(*usage.input_tokens, *usage.output_tokens) ||
      *usage.total_tokens != run_tokens) {
    return std::unexpected(provider_token_usage_inconsistent("provider token split and aggregate usage disagree"));
  }
  return {};
}

std::string result_hash(const contracts::CompetitionResultV1& result) {
  std::string hash = context::content_hash(json::to_text(result));
  hash.erase(0, kContentHashPrefix.size());
  return hash;
}

std::expected<CanonicalRunResult, SolveError> commit_run_result(const GraphRun& run, GraphRunState& state,
                                                                const RunResultFacts& facts) {
  const core::OperationContext& completion = state.event_context(run.root);

  // 1. The terminally verified candidate of this run.
  if (state.terminal_commit == nullptr) {
    return std::unexpected(SolveError::verification_rejected("terminal-verifier", "terminal_candidate_commit_missing"));
  }
  const TerminalCandidateCommit& commit = *state.terminal_commit;
  // Both identifiers must match, so a commit from another run under the same trace is refused too.
  // This failure names the node recorded in the commit, whereas a missing commit has no node to
  // name and uses a fixed one.
  if (commit.run_id != run.request.effective_run_id() || commit.trace_id != run.request.effective_trace_id()) {
    return std::unexpected(
        SolveError::verification_rejected(commit.verification.node_id, "terminal_candidate_identity_mismatch"));
  }

  // 2. The synthesized result, bound to the exact candidate.
  const json::Value* synthesized = state.artifacts.find(kCompetitionResultArtifact);
  if (synthesized == nullptr) return std::unexpected(SolveError::result_missing());
  // Rebinding works on a copy, so the artifact stored in `state` keeps the answer as it was
  // synthesized. Everything later in this function uses `bound`, never `synthesized`.
  json::Value bound = *synthesized;
  if (auto rebound = rebind_equivalent_answer(bound, commit.answer); !rebound) {
    return std::unexpected(std::move(rebound).error());
  }

  // 3. Usage of the run and the provider's counts.
  run.runtime.run_usage().set_wall_time(run.started_at);
  RunUsageSnapshot usage = run.runtime.run_usage().snapshot();
  const ProviderTokenUsage provider = run.runtime.run_usage().provider_usage();
  // Uses the token count of the same snapshot that goes into the result, so the figure checked is
  // the figure returned.
  if (auto consistent = check_provider_token_usage(provider, usage.tokens); !consistent) {
    return std::unexpected(std::move(consistent).error());
  }

  // 4. The ledger's final usage; both wall-time figures take the larger.
  auto final_usage = run.ledger.final_usage();
  if (!final_usage) return std::unexpected(std::move(final_usage).error());
  // With 1200 ms in the ledger and 1250 ms in the run snapshot, both become 1250, so the two usage
  // records in the result cannot disagree on duration.
  const std::uint64_t wall_ms = std::max(final_usage->wall_time_ms, usage.wall_ms);
  final_usage->wall_time_ms = wall_ms;
  usage.wall_ms = wall_ms;
  // Stored before the fact-chain check, so the runtime's snapshot already holds the settled
  // figures if a later step stops the run.
  run.runtime.ledger_usage()->store(*final_usage);

  // 5. The fact chain, the internal result and its hash.
  auto graph_checked = commit_fact_chain_check(RunCommitFacts{
      .request = run.request,
      .synthesis_output = bound,
      .blueprint = facts.effective_blueprint,
      .blueprint_binding = facts.binding,
      .graph = run.graph,
      .tool_transactions = state.tool_transactions,
      .verification_records = state.verification_records,
      .terminal_commit = commit,
      .strategy = run.strategy,
      .outcomes = state.outcome_records,
      .router_decision = facts.router_decision,
      .math_signature = facts.math_signature,
      .ledger_usage = *final_usage,
      .run_usage = usage,
  });
  if (!graph_checked) return std::unexpected(result_assembler_failed(std::move(graph_checked).error()));
  // The hash must be taken here, while `graph_checked` still owns the result; it is moved into the
  // returned value below.
  const std::string hash = result_hash(*graph_checked);

  // 6. The failure trace accepts completion before anything announces it.
  auto trace = run.runtime.finish_failure_trace(core::RunOutcome::Completed);
  if (!trace) return std::unexpected(node_failed_failure_trace(std::move(trace).error()));

  // 7. Completed, and the public completion.
  if (auto completed = transition(run.runtime, completion, run.state, SolveState::Completed, run.event_sequence);
      !completed) {
    return std::unexpected(std::move(completed).error());
  }
  // The cost in the message is the ledger's settled amount, which the text labels as local
  // admission budget rather than a provider charge.
  auto announced = run.runtime.emit_event(
      completion, run.event_sequence, "run_completed",
      fmt::format("Terminally verified competition result committed; request_budget(local_admission_cost_micro_usd={}); "
                  "cost_usage_source=local_admission_budget; cost_model_version=local-reserved-token-ceiling-v1.",
                  final_usage->cost_micro_usd),
      {"result-sha256://" + hash}, kResultNode);
  if (!announced) return std::unexpected(std::move(announced).error());

  // From here nothing can return an error, so the move out of `state` is final: its order,
  // transaction, verification, outcome and patch lists must not be read afterwards. The terminal
  // commit is copied as a pointer, not moved, because `commit` refers to the object behind it.
  CanonicalRunResult result{
      .result = std::move(*graph_checked),
      .outcome = core::RunOutcome::Completed,
      .provider_usage = provider,
      .strategy = run.strategy,
      .blueprint_binding = facts.binding,
      .routing_decision = facts.router_decision,
      .effective_blueprint = facts.effective_blueprint,
      .executable_graph = facts.graph_document,
      .completion_order = std::move(state.completion_order),
      .tool_transactions = std::move(state.tool_transactions),
      .verification_records = std::move(state.verification_records),
      .terminal_commit = state.terminal_commit,
      .strategy_outcomes = std::move(state.outcome_records),
      .feedback_patches = std::move(state.feedback_patches),
      .state_policy = state.session.snapshot(),
      .failure_trace = std::move(*trace),
      .request_limits = run.ledger.limits(),
      .final_usage = *final_usage,
      .run_usage = usage,
  };
  return result;
}

}  // namespace pellrun::orchestrator
