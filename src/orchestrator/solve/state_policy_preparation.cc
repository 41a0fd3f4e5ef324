/*
 * Gathers a run's verification records, graph nodes and tool transactions into the input of the
 * state policy, and reports a prepared record as an event. Each fact gets a reference built from
 * the request id and a node or call id, so the same run state gives the same references.
 * Obligations and failed attempts are listed twice, once in full and once as bare references to
 * pursue or avoid. Building the input changes nothing outside it; the recording step goes through
 * the runtime and the caller's event sequence.
 */
#include "orchestrator/solve/state_policy_preparation.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/sort_unique.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kFailedAttemptModule = "brimsel-canonical";
constexpr std::string_view kPassStatus = "pass";

std::vector<std::string> sorted_unique(std::vector<std::string> refs) {
  core::sort_unique(refs);
  return refs;
}

// Gives null both for an absent member and for one that is not a string, so callers need a single
// check. The pointer refers into the JSON value and is valid only as long as that value is.
const std::string* string_member(const json::Value& object, std::string_view name) {
  const json::Value* member = object.find(name);
  return member != nullptr ? member->if_string() : nullptr;
}

// The version every public record of a run's memory is bound to.
constexpr std::string_view kIsolationVersion = "v1";

}  // namespace

// The run id comes from effective_run_id(), but the problem reference uses the plain request id,
// the same text that build_state_policy_prompt_input writes, so the two agree for one request.
StatePolicyIsolation state_policy_isolation_of(const SolveRequest& request, const ExecutionStrategy& strategy) {
  return StatePolicyIsolation{
      .run_id = request.effective_run_id(),
      .problem_ref = "problem:" + request.request_id,
      .version = std::string(kIsolationVersion),
      .strategy_config_hash = strategy.effective_config_hash(),
  };
}

StatePolicyPromptInput build_state_policy_prompt_input(
    const SolveRequest& request, std::span<const json::Value> graph_nodes, const std::set<std::string>& completed,
    std::span<const ToolTransactionRecord> tool_transactions, std::span<const VerificationRecord> verifications,
    const reasoning::SearchBudgetUsage& committed_usage, std::uint64_t host_max_nodes, std::string continuation,
    std::span<const StatePolicyTraceEntry> trace) {
  const std::string& id = request.request_id;
  StatePolicyPromptInput input;
  input.problem_ref = "problem:" + id;

  // The status must match exactly: "passed" or "Pass" yields no lemma. Records are not merged, so
  // two passing records of one node give two lemmas with the same reference.
  for (const VerificationRecord& record : verifications) {
    if (record.status != kPassStatus) continue;
    StatePolicyLemma lemma;
    lemma.lemma_ref = fmt::format("lemma://{}/{}", id, record.node_id);
    lemma.summary = record.summary;
    lemma.verification_ref = fmt::format("verification://{}/{}", id, record.node_id);
    // Works on a copy, since the record is const. The lemma's own verification reference is added
    // before sorting, so the list is never empty, and a copy already present in the record
    // collapses into one.
    std::vector<std::string> evidence = record.evidence_refs;
    evidence.push_back(lemma.verification_ref);
    lemma.evidence_refs = sorted_unique(std::move(evidence));
    input.lemmas.push_back(std::move(lemma));
  }

  for (const json::Value& node : graph_nodes) {
    const std::string* kind = string_member(node, "kind");
    const std::string* node_id = string_member(node, "node_id");
    // The null tests must come first, because the later operands dereference both pointers. A
    // verify node whose id is in the completed set is no longer open and is skipped.
    if (kind == nullptr || node_id == nullptr || *kind != "verify" || completed.contains(*node_id)) continue;
    StatePolicyObligation obligation;
    obligation.obligation_ref = fmt::format("obligation://{}/{}", id, *node_id);
    obligation.description = fmt::format("Complete public verification obligation {}.", *node_id);
    obligation.evidence_refs = {fmt::format("graph-node://{}/{}", id, *node_id)};
    // The reference is copied before the obligation is moved on the next line; in the other order
    // it would be read from a moved-from object.
    input.priority_refs.push_back(obligation.obligation_ref);
    input.open_obligations.push_back(std::move(obligation));
  }

  for (const ToolTransactionRecord& record : tool_transactions) {
    if (record.committed) continue;
    StatePolicyFailedAttempt attempt;
    attempt.attempt_ref = fmt::format("tool-attempt://{}/{}", id, record.call_id);
    attempt.module = std::string(kFailedAttemptModule);
    attempt.code = "tool_" + record.status;
    attempt.summary = record.summary;
    std::vector<std::string> evidence = record.evidence_refs;
    evidence.push_back("tool-transaction-sha256://" + record.transaction_hash);
    attempt.evidence_refs = sorted_unique(std::move(evidence));
    input.avoid_refs.push_back(attempt.attempt_ref);
    input.failed_attempts.push_back(std::move(attempt));
  }

  input.continuation = std::move(continuation);
  input.public_history.reserve(trace.size());
  for (const StatePolicyTraceEntry& entry : trace) input.public_history.push_back(entry.message);
  input.committed_usage = committed_usage;
  // The comparison guards an unsigned subtraction: a limit of 8 with 3 nodes completed leaves 5,
  // while a limit of 3 with 5 completed gives 0 instead of wrapping to a huge number.
  const std::uint64_t remaining = host_max_nodes > completed.size() ? host_max_nodes - completed.size() : 0;
  // Clamped while still 64 bits wide, since the cast alone would drop the high bits: 4294967301
  // would become 5 rather than the 32-bit maximum.
  input.remaining_units =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(remaining, std::numeric_limits<std::uint32_t>::max()));
  return input;
}

std::expected<void, SolveError> record_state_policy_prepared(CanonicalRuntime& runtime,
                                                             const core::OperationContext& context,
                                                             std::uint64_t& event_sequence,
                                                             std::string_view stage_label,
                                                             const contracts::StatePolicyPromptRecord& record) {
  // The hash reference is added to a copy, so the recalled_evidence count below leaves it out: a
  // record with 3 distinct references reports 3, while the event carries a fourth, the prompt
  // state hash.
  std::vector<std::string> refs = record.evidence_refs;
  refs.push_back("state-policy-sha256://" + record.prompt_state_hash);
  const std::string message = fmt::format(
      "Prepared algorithm-owned public state at {} boundary: prompt_tokens={}, trace_events={}, recalled_evidence={}, "
      "invalidated_lemmas={}.",
      stage_label, record.estimated_prompt_tokens, record.source_trace_events, record.evidence_refs.size(),
      record.invalidated_lemma_refs.size());
  return runtime.emit_event(context, event_sequence, "state_policy_prepared", message, sorted_unique(std::move(refs)),
                            "state-policy");
}

SolveError state_policy_projection_failure(std::string_view writer_error) {
  return SolveError::state_policy_rejected(
      core::PortError(core::PortErrorKind::Internal, "state_policy_projection_failed", writer_error));
}

}  // namespace pellrun::orchestrator
