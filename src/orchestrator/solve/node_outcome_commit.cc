/*
 * Applies one finished node attempt to the run's shared GraphRunState, step by step, and builds
 * the outcome and lemma that a reused verifier Pass needs. commit_node_outcome drives the sequence
 * and hands decisions to commit_verification, the node to complete_node and portfolio members to
 * complete_lineage_nodes. Steps before the budget fallback speak in the root context; later ones
 * ask state.event_context again, so they follow a fallback context once it is set. The first error
 * returns at once and nothing already written to state or emitted is undone, so the order of steps
 * decides what a stopped run leaves behind.
 */
#include "orchestrator/solve/node_outcome_commit.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "contracts/evidence_refs.h"
#include "core/sort_unique.h"
#include "json/helpers.h"
#include "orchestrator/answers/synthesis_checks.h"
#include "orchestrator/graph/node_outputs.h"
#include "orchestrator/graph/terminal_candidate.h"
#include "orchestrator/tools/tool_gate.h"
#include "orchestrator/run/operation_checks.h"
#include "orchestrator/run/public_answer.h"

namespace pellrun::orchestrator {

namespace {

// Compared by exact text: any other status, including a different spelling of a pass, takes the
// rejection path in commit_verification and blocks the reuse of a portfolio outcome.
constexpr std::string_view kPassStatus = "pass";
constexpr std::string_view kLemmaVersion = "v1";
constexpr std::string_view kObservationPrefix = "observation:";
constexpr std::string_view kLemmaContinuation = "Continue only from this passing public result.";
constexpr std::string_view kCostUsageSource = "local_admission_budget";
constexpr std::string_view kCostModelVersion = "local-reserved-token-ceiling-v1";

// The completion event of a node kind.
std::string_view completion_event_kind(std::string_view kind) noexcept {
  // Kinds are matched by exact text, and the last return catches every other kind, so a new node
  // kind is announced as "reasoning_summary" until it gets its own line here.
  if (kind == "tool") return "tool_completed";
  if (kind == "verify") return "verification_completed";
  if (kind == "synthesize") return "synthesis_completed";
  return "reasoning_summary";
}

// The continuation of the state-policy preparation after a node kind, or
// nothing for kinds that prepare nothing.
std::optional<std::string_view> preparation_continuation(std::string_view kind) noexcept {
  // An empty result makes commit_node_outcome return success right after the lineage, without
  // touching the prompt state. A synthesize node therefore ends there.
  if (kind == "verify") return "Continue from the passing public verification decision.";
  if (kind == "tool") return "Continue from the committed public tool observation.";
  return std::nullopt;
}

// Takes the list by value, so the sort and the removal of duplicates work on the caller's copy or
// moved list and never on a record still in use.
std::vector<std::string> sorted_distinct(std::vector<std::string> refs) {
  core::sort_unique(refs);
  return refs;
}

// "Request budget exhausted at {limit}/{phase}; attempted(...);
// committed_usage(...); ...; the terminally verified candidate was
// reused." All figures 0 and both names None without a recorded exhaustion.
std::string budget_fallback_message(const std::optional<RequestBudgetExhaustion>& exhaustion) {
  // Without a recorded exhaustion a default-constructed record stands in, so the one format call
  // below serves both cases and never dereferences an empty optional.
  const RequestBudgetExhaustion figures = exhaustion.value_or(RequestBudgetExhaustion{});
  const std::string limit = exhaustion ? optional_name(exhaustion->limit.name()) : optional_name(std::nullopt);
  const std::string phase =
      exhaustion ? optional_name(budget_phase_name(exhaustion->phase)) : optional_name(std::nullopt);
  // The fifteen placeholders are filled by position: limit and phase, five attempted figures, six
  // committed ones, then the two cost labels. Only the committed group carries wall_ms, so the two
  // groups are not parallel; a figure added to one must be added at the same place in the
  // arguments.
  return fmt::format(
      "Request budget exhausted at {}/{}; attempted(model_calls={}, tokens={}, tools={}, verifiers={}, "
      "local_admission_cost_micro_usd={}); committed_usage(model_calls={}, tokens={}, tools={}, verifiers={}, "
      "wall_ms={}, local_admission_cost_micro_usd={}); cost_usage_source={}, cost_model_version={}; no new callback "
      "was dispatched and the terminally verified candidate was reused.",
      limit, phase, figures.attempted.model_calls, figures.attempted.tokens, figures.attempted.tool_calls,
      figures.attempted.verifier_calls, figures.attempted_cost_micro_usd, figures.committed.model_calls,
      figures.committed.tokens, figures.committed.tool_calls, figures.committed.verifier_calls,
      figures.committed.wall_time_ms, figures.committed_cost_micro_usd, kCostUsageSource, kCostModelVersion);
}

// The budget fallback, which replaces the event context.
std::expected<void, SolveError> budget_fallback(const GraphRun& run, GraphRunState& state, const CommittedNode& node) {
  // Checked before anything is recorded, so a run with no verified candidate leaves neither the
  // budget failure nor a recovery in its log.
  if (state.terminal_commit == nullptr) return std::unexpected(missing_terminal_pass(node.node_id));
  run.runtime.failure_log().record_failure(SolveError::budget_exhausted());
  run.runtime.record_recovery(kBudgetFallbackRecovery);
  // The run token is cancelled by the exhaustion; the fallback context
  // hangs off the runtime's own token instead, and has no deadline.
  auto fresh = core::OperationContext::root(run.request.effective_run_id(), run.request.effective_trace_id(),
                                            std::nullopt, run.runtime.cancellation().child());
  // The failure and the recovery are already recorded by now; a refused context stops the run but
  // does not take them back.
  if (!fresh) return std::unexpected(SolveError::planner_model(std::move(fresh).error()));
  auto emitted = run.runtime.emit_event(*fresh, run.event_sequence, "run_budget_exhausted_verified_candidate_reused",
                                        budget_fallback_message(run.ledger.exhaustion()),
                                        {fmt::format("budget://{}/terminal-fallback", run.request.request_id)},
                                        node.node_id);
  if (!emitted) return emitted;
  // Stored only once the announcement went out. From here on state.event_context yields this
  // context, and later events no longer depend on the cancelled run token.
  state.portfolio_budget_context = std::move(*fresh);
  return {};
}

// Step 6 for one decision.
std::expected<void, SolveError> commit_verification(const GraphRun& run, GraphRunState& state,
                                                    const CommittedNode& node, VerificationRecord record,
                                                    bool reused) {
  // Looked up for each decision rather than passed in, so a decision committed after a budget
  // fallback is announced in the fallback context.
  const core::OperationContext& events = state.event_context(run.root);
  // The node's own decision needs no announcement here, because step 4 has already published the
  // node's completion event. Reused decisions come from other records and would otherwise leave no
  // "verification_completed" event.
  if (reused) {
    auto announced = run.runtime.emit_event(
        events, run.event_sequence, "verification_completed",
        fmt::format("Reused selected portfolio verifier decision for {} with status {}: {}", record.node_id,
                    record.status, record.summary),
        record.evidence_refs, record.node_id);
    if (!announced) return announced;
  }
  // Returns before the terminal commit, the lemma and the record list, so a rejected decision
  // leaves only its events behind. Should the rejection event itself fail, that error is returned
  // instead of the rejection.
  if (record.status != kPassStatus) {
    auto rejected = run.runtime.emit_event(events, run.event_sequence, "verification_rejected",
                                           fmt::format("Verifier rejected {} with status {}.", record.node_id,
                                                       record.status),
                                           record.evidence_refs, record.node_id);
    if (!rejected) return rejected;
    return std::unexpected(SolveError::verification_rejected(record.node_id, record.status));
  }
  if (record.terminal) {
    auto commit = commit_terminal_candidate(run.runtime, run.request, run.graph, run.strategy, record);
    if (!commit) return std::unexpected(std::move(commit).error());
    // `evidence` and `evidence_ref` borrow from the commit, which is why it moves into the state
    // only after the ledger call. The first reference stands for the whole list; an empty list
    // offers none.
    const std::vector<std::string>& evidence = (*commit)->verification.evidence_refs;
    std::optional<std::string_view> evidence_ref;
    if (!evidence.empty()) evidence_ref = evidence.front();
    auto offered = run.ledger.record_terminal_candidate(run.request.effective_trace_id(), (*commit)->answer,
                                                        evidence_ref);
    if (!offered) return offered;
    // Set last, so a candidate the ledger refuses never becomes the one that a format recovery or
    // budget fallback would reuse.
    state.terminal_commit = std::move(*commit);
  }
  if (state.session.memory_enabled()) {
    // A reused decision was made at its own graph node; the lemma rests on
    // that node's inputs when the graph has it.
    const GraphNode* decided_at = run.graph.find_node(record.node_id);
    // Falls back to the node being committed when the graph does not know the record's node id.
    // The lemma's own references still use the record's id.
    auto lemma = build_continuation_lemma(run.request, run.strategy.effective_config_hash(),
                                          decided_at != nullptr ? *decided_at : node.node, record);
    if (!lemma) return std::unexpected(std::move(lemma).error());
    // Handed over only for a passing record, since a non-pass has returned above. A refusal by the
    // memory stops the run even though a terminal commit may already be in place.
    auto admitted = state.session.admit_verified_lemma(std::move(*lemma));
    if (!admitted) return std::unexpected(SolveError::state_policy_rejected(std::move(admitted).error()));
  }
  // The record is moved from here on, so the lemma and every event that reads it must come
  // earlier. The list holds passing decisions only.
  state.verification_records.push_back(std::move(record));
  return {};
}

// Step 8: the node itself completes.
std::expected<void, SolveError> complete_node(GraphRunState& state, const CommittedNode& node, bool failed) {
  // The stored flag means failed, not succeeded: a node that ends in failure is kept as true and
  // still counts as an entry in the completion order.
  state.completion_status.insert_or_assign(std::string(node.node_id), failed);
  state.completion_order.emplace_back(node.node_id);
  auto committed = RunLedger::commit(node.admission);
  if (!committed) return committed;
  // Only a failed tool node pays for reading its slots. Lemmas are withdrawn slot by slot, so an
  // error at the second of three slots leaves the first withdrawn and the third untouched.
  if (node.kind == "tool" && failed) {
    auto slots = graph_str_list_field(node.node.object(), "output_slots");
    if (!slots) return std::unexpected(std::move(slots).error());
    for (const std::string& slot : *slots) {
      auto withdrawn = state.session.invalidate_dependents(slot);
      if (!withdrawn) return std::unexpected(SolveError::state_policy_rejected(std::move(withdrawn).error()));
    }
  }
  return {};
}

// Step 8: the lineage nodes completed inside a portfolio.
std::expected<void, SolveError> complete_lineage_nodes(const GraphRun& run, GraphRunState& state,
                                                       const std::vector<ExecutedNode>& lineage,
                                                       const std::optional<ToolTransactionRecord>& transaction,
                                                       const std::set<std::string>& reused_verifiers) {
  for (const ExecutedNode& executed : lineage) {
    // The committed node was completed just before, so a lineage that also lists it does not
    // charge or announce it twice. With three lineage nodes of which one is already complete, two
    // are admitted.
    if (state.completed(executed.node_id)) continue;
    // Admission comes before the node is marked, so a node the budget refuses stays incomplete.
    // Lineage nodes handled earlier in the loop stay completed.
    auto admitted = run.ledger.admit_node();
    if (!admitted) return admitted;
    state.completion_status.insert_or_assign(executed.node_id, executed.failed);
    state.completion_order.push_back(executed.node_id);
    run.runtime.run_usage().record_node();
    const core::OperationContext& events = state.event_context(run.root);
    std::expected<void, SolveError> emitted;
    // Tested before the reused verifiers, so a node found in both is announced as a tool. At most
    // one transaction is carried, hence other lineage nodes get the generic commit event.
    if (transaction && transaction->node_id == executed.node_id) {
      emitted = run.runtime.emit_event(events, run.event_sequence, "tool_completed",
                                       fmt::format("Math capability {} returned a selected portfolio observation: {}",
                                                   transaction->capability, transaction->summary),
                                       transaction->evidence_refs, executed.node_id);
    } else if (reused_verifiers.contains(executed.node_id)) {
      // This event carries no evidence references, because step 6 has already published the
      // decision together with its evidence.
      emitted = run.runtime.emit_event(
          events, run.event_sequence, "portfolio_graph_node_committed",
          fmt::format("Committed selected portfolio terminal verifier node {} from prior Pass evidence.",
                      executed.node_id),
          {}, executed.node_id);
    } else {
      emitted = run.runtime.emit_event(events, run.event_sequence, "portfolio_graph_node_committed",
                                       fmt::format("Committed selected portfolio lineage graph node {}.",
                                                   executed.node_id),
                                       {}, executed.node_id);
    }
    // The node is already marked complete when its event fails; the error stops the run with that
    // mark in place.
    if (!emitted) return emitted;
  }
  return {};
}

}  // namespace

// Merging {b: 3} into {a: 1, b: 2} gives {a: 1, b: 3}. Taking `from` by value lets keys and values
// be moved, which leaves the caller's object spent if it was moved in.
void json_map_append(json::Object& into, json::Object from) {
  for (json::Member& member : from) into.insert_or_assign(std::move(member.key), std::move(member.value));
}

// `outcome` is owned here and moved out piece by piece, so each step may read only the parts that
// no earlier step has consumed. Anything needed later is copied first, as with the transaction and
// the reused verifier ids.
std::expected<void, SolveError> commit_node_outcome(const GraphRun& run, GraphRunState& state,
                                                    const CommittedNode& node, NodeExecution outcome) {
  // 1. The attempt's own completion, in the root context. The context is
  // checked first: a run stopped while the node ran reports its own stop,
  // not the refusal of an event in a spent context.
  if (!outcome.verified_candidate_reused) {
    if (auto active = check_operation_context(run.root); !active) return active;
    // A failed attempt is committed too: the second of three attempts ending in failure reads
    // "Completed attempt 2/3 for node n with status failure."
    auto completed = run.runtime.emit_event(
        run.root, run.event_sequence, "node_attempt_completed",
        fmt::format("Completed attempt {}/{} for node {} with status {}.", node.attempt, node.max_attempts,
                    node.node_id, outcome.failed ? "failure" : "success"),
        outcome.evidence_refs, node.node_id);
    if (!completed) return completed;
  }
  // 2. Synthesis format recovery.
  if (outcome.synthesis_format_recovered) {
    // The recovery event below takes its evidence from the terminal commit, so this test also
    // guards that dereference.
    if (state.terminal_commit == nullptr) {
      return std::unexpected(
          SolveError::verification_rejected(node.node_id, kSynthesisRecoveryRequiresCommittedPass));
    }
    auto recovered = run.runtime.emit_event(
        run.root, run.event_sequence, "terminal_synthesis_format_recovered",
        "Recovered only the public synthesis envelope by copying the exact terminally verified candidate; no "
        "mathematical candidate was generated or replaced.",
        state.terminal_commit->verification.evidence_refs, node.node_id);
    if (!recovered) return recovered;
  }
  // 3. Budget fallback.
  if (outcome.verified_candidate_reused) {
    if (auto fallback = budget_fallback(run, state, node); !fallback) return fallback;
  }
  // Must follow the fallback step, which may replace the event context. Fetched any earlier, it
  // would still be the root context, whose token the exhaustion has cancelled.
  const core::OperationContext& events = state.event_context(run.root);

  // 4. ToolGate events and the completion event.
  if (outcome.tool_transaction) {
    // Gate events precede the completion event, so a reader of the sequence sees how the call was
    // judged before its result.
    auto recorded = record_tool_gate_events(run.runtime, events, run.event_sequence, *outcome.tool_transaction);
    if (!recorded) return recorded;
  }
  // A summary that is present but empty is published as it is; the default text covers only an
  // absent one.
  const std::string message =
      outcome.summary ? *outcome.summary : fmt::format("Completed public graph node {}.", node.node_id);
  auto announced = run.runtime.emit_event(events, run.event_sequence, completion_event_kind(node.kind), message,
                                          outcome.evidence_refs, node.node_id);
  if (!announced) return announced;

  // 5. Outputs and the transaction.
  json_map_append(state.artifacts, std::move(outcome.outputs));
  // Copied before the original moves into the state, because step 8 matches lineage nodes against
  // it. The moved-from optional would still hold a value, but one whose texts can no longer be
  // relied on.
  std::optional<ToolTransactionRecord> transaction = outcome.tool_transaction;
  if (outcome.tool_transaction) state.tool_transactions.push_back(std::move(*outcome.tool_transaction));

  // 6. Verifier decisions: the node's own, then the reused ones.
  std::set<std::string> reused_verifiers;
  // Collected before the loop below moves the records away, since step 8 uses these ids to
  // recognise lineage verifiers.
  for (const VerificationRecord& record : outcome.verification_records) reused_verifiers.insert(record.node_id);
  if (outcome.verification) {
    // The node's own decision goes first, so if it is rejected none of the reused ones is
    // announced or committed.
    auto committed = commit_verification(run, state, node, std::move(*outcome.verification), false);
    if (!committed) return committed;
  }
  for (VerificationRecord& record : outcome.verification_records) {
    auto committed = commit_verification(run, state, node, std::move(record), true);
    if (!committed) return committed;
  }

  // 7. Branch outcomes and feedback patches.
  for (OutcomeRecord& record : outcome.strategy_candidates) {
    // When several branches qualify, the last one wins, as each overwrites the one before. The
    // record is copied here because it moves into the outcome list below.
    if (record.selected && record.status == kPassStatus && !record.evidence_refs.empty()) {
      state.selected_portfolio_outcome = record;
    }
    auto evaluated = run.runtime.emit_event(
        state.event_context(run.root), run.event_sequence, "strategy_candidate_evaluated",
        fmt::format("Strategy branch {} was {}{}: {}", record.branch_id, record.status,
                    record.selected ? " and selected" : "", record.summary),
        record.evidence_refs, record.branch_id);
    if (!evaluated) return evaluated;
    // Unselected and failed branches are kept as well; only the assignment above filters them.
    state.outcome_records.push_back(std::move(record));
  }
  for (contracts::StrategyFeedbackPatch& patch : outcome.applied_patches) {
    auto patched = run.runtime.emit_event(
        state.event_context(run.root), run.event_sequence, "plan_patched",
        fmt::format("Admitted generic strategy feedback patch {} at revision {}.", patch.patch_id, patch.revision),
        patch.evidence_refs, patch.target_node_id);
    if (!patched) return patched;
    // Kept only after its event was emitted, so the state never holds a patch that was not
    // announced.
    state.feedback_patches.push_back(std::move(patch));
  }

  // 8. The node, then its lineage.
  if (auto completed = complete_node(state, node, outcome.failed); !completed) return completed;
  // Receives the copied transaction and the ids gathered earlier, as the originals have been moved
  // by now.
  auto lineage = complete_lineage_nodes(run, state, outcome.executed_nodes, transaction, reused_verifiers);
  if (!lineage) return lineage;

  // 9. The next prompt state.
  if (auto continuation = preparation_continuation(node.kind)) {
    // Runs last, so the new prompt state is prepared after the artifacts, lemmas and withdrawals
    // of this node are in place.
    return prepare_state_policy(run, state, state.event_context(run.root), std::string(*continuation), node.kind);
  }
  return {};
}

// An empty optional means no reuse and is not an error. The outcome is tested first, so a
// malformed node is reported only when the outcome would otherwise qualify.
std::expected<std::optional<NodeExecution>, SolveError> reuse_portfolio_verifier_pass(
    const core::OperationContext& root, const GraphNode& node, const json::Object& artifacts,
    const OutcomeRecord& selected) {
  if (selected.status != kPassStatus || selected.evidence_refs.empty()) return std::nullopt;
  // The unwrapped value serves both the comparison with the node's expected answer and the new
  // record, so what was compared is exactly what gets recorded.
  std::optional<json::Value> candidate = unwrap_value_envelope(selected.candidate);
  if (!candidate) return std::nullopt;

  auto node_id = node.node_id();
  if (!node_id) return std::unexpected(std::move(node_id).error());
  auto slots = node.output_slots();
  if (!slots) return std::unexpected(std::move(slots).error());
  auto inputs = resolve_input_refs(node, artifacts);
  if (!inputs) return std::unexpected(std::move(inputs).error());

  // The node's own expected candidate; a different one leaves the decision
  // to the selected winner alone.
  bool expected_matches = false;
  // If either projection yields nothing the flag stays false, so an unknown expectation counts as
  // a mismatch and not as agreement.
  if (auto expected = project_terminal_candidate_answer(node, &*inputs)) {
    if (auto reused = project_reused_portfolio_candidate(node, std::move(*expected))) {
      expected_matches = same_answer(*reused, *candidate);
    }
  }
  // A matching candidate is reused even from an unselected branch, and a selected branch is reused
  // even on a mismatch. Only a mismatch on an unselected branch gives up.
  if (!expected_matches && !selected.selected) return std::nullopt;

  // This flag later decides whether commit_verification turns the pass into the run's terminal
  // commit, so the slot list alone makes the difference.
  const bool terminal = std::find(slots->begin(), slots->end(), kTerminalVerificationSlot) != slots->end();
  std::vector<std::string> evidence = contracts::collect_typed_evidence_refs(artifacts);
  union_sorted_refs(evidence, selected.evidence_refs);
  const std::string summary =
      terminal ? fmt::format("Reused selected portfolio verifier Pass for terminal graph verifier {}: {}", *node_id,
                             selected.summary)
               : fmt::format("Reused selected portfolio verifier Pass for graph verifier {}: {}", *node_id,
                             selected.summary);

  VerificationRecord record{
      .run_id = root.run_id(),
      .trace_id = root.trace_id(),
      .node_id = std::string(*node_id),
      .status = std::string(kPassStatus),
      .summary = summary,
      .evidence_refs = evidence,
      .transaction_hash = "",
      .candidate = *candidate,
      .terminal = terminal,
  };
  // Computed last because the filled record is its input; changing a field it covers after this
  // line would leave the hash stale.
  record.transaction_hash = verifier_transaction_hash(record);

  // Repeats the record's status, summary, evidence and candidate, so nodes reading the artifact
  // see the same decision that the verification record holds.
  json::Object output;
  output.insert_or_assign("status", json::Value(std::string(kPassStatus)));
  output.insert_or_assign("summary", json::Value(summary));
  output.insert_or_assign("evidence_refs", json::json_string_array(evidence));
  output.insert_or_assign("candidate", *candidate);

  NodeExecution execution;
  execution.outputs = slot_outputs(*slots, json::Value(std::move(output)));
  // Moved only now, after the record and the JSON output have taken their own copies.
  execution.evidence_refs = std::move(evidence);
  // Becomes the message of the completion event in step 4, while the record's own summary goes on
  // into the lemma.
  execution.summary = fmt::format(
      "Reused selected portfolio verifier Pass for graph verifier {}; no duplicate verifier callback was "
      "dispatched.",
      *node_id);
  // Stored as the node's own decision and not in verification_records, so commit_verification does
  // not announce it a second time.
  execution.verification = std::move(record);
  return execution;
}

// Does not check the status itself and relies on its caller for a pass; commit_verification
// reaches it only after non-passes have returned.
std::expected<VerifiedLemma, SolveError> build_continuation_lemma(const SolveRequest& request,
                                                                  std::string_view effective_config_hash,
                                                                  const GraphNode& node,
                                                                  const VerificationRecord& record) {
  auto inputs = graph_str_list_field(node.object(), "input_refs");
  if (!inputs) return std::unexpected(std::move(inputs).error());
  const std::string& id = request.request_id;
  VerifiedLemma lemma;
  lemma.lemma_ref = fmt::format("lemma://{}/{}", id, record.node_id);
  lemma.summary = record.summary;
  lemma.run_id = request.effective_run_id();
  lemma.problem_ref = "problem:" + id;
  lemma.version = std::string(kLemmaVersion);
  lemma.strategy_config_hash = std::string(effective_config_hash);
  const json::Value* step = node.object().find("source_step_id");
  // A missing field and a field of another JSON type are treated alike: both fall back to the
  // record's node id without an error.
  lemma.source_step_id = step != nullptr && step->is_string() ? step->as_string() : record.node_id;
  lemma.candidate_ref = fmt::format("candidate://{}/{}", id, record.node_id);
  lemma.trace_id = request.effective_trace_id();
  lemma.verification_ref = fmt::format("verification://{}/{}", id, record.node_id);
  std::vector<std::string> evidence = record.evidence_refs;
  // Added before sorting, so the reference takes its sorted place and merges with an equal one
  // already present.
  evidence.push_back(lemma.verification_ref);
  lemma.evidence_refs = sorted_distinct(std::move(evidence));
  // Inputs without the prefix are dropped from the lemma. With "observation:t1" and "problem:x"
  // only the first is kept, prefix included; repeated observations are not merged.
  for (std::string& input : *inputs) {
    if (input.starts_with(kObservationPrefix)) lemma.observation_refs.push_back(std::move(input));
  }
  lemma.continuation = std::string(kLemmaContinuation);
  return lemma;
}

}  // namespace pellrun::orchestrator
