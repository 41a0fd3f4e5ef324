/*
 * Builds the evidence record that a delivery shows for a run: which strategy modules took part,
 * who won, what was observed and verified, and what it cost. Each candidate's branch id is matched
 * to a plan node, the node leads to a recipe, and the recipe gives the module label used in the
 * tallies and for the winner. build_runtime_evidence draws these pieces together with the run's
 * own records, passing many texts and JSON values through redaction on the way. The functions
 * change none of their inputs and hand back new values, apart from the node lookup, which returns
 * a pointer into the caller's plan.
 */
#include "orchestrator/delivery/runtime_evidence.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "core/redaction.h"
#include "core/sha256.h"
#include "core/text.h"
#include "json/record.h"
#include "orchestrator/delivery/build_provenance.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

namespace {

// The first two name where a winner came from, a selected candidate or the terminal verification;
// the third marks verifier audit entries.
constexpr std::string_view kStrategyCandidateSource = "strategy_candidate";
constexpr std::string_view kTerminalVerifierSource = "terminal_verifier";
constexpr std::string_view kVerifierAuditSinkSource = "verifier_audit_sink";
// Compared exactly, so a status such as "PASS" or an empty one counts as non-passing.
constexpr std::string_view kPassStatus = "pass";

// The value forms of the two run records as the delivery shows them.
const json::RecordDesc& tool_observation_record() {
  using R = ToolTransactionRecord;
  // The quoted names are what appears in the delivered JSON, so renaming a struct member leaves
  // the output alone while editing a string changes it. artifact_ref and output_hash are the two
  // marked to show null when absent.
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("ToolTransactionRecord", json::Closed, {
        json::field<&R::run_id>("run_id"),
        json::field<&R::trace_id>("trace_id"),
        json::field<&R::call_id>("call_id"),
        json::field<&R::node_id>("node_id"),
        json::field<&R::capability>("capability"),
        json::field<&R::contract_version>("contract_version"),
        json::field<&R::contract_hash>("contract_hash"),
        json::field<&R::attempt>("attempt"),
        json::field<&R::status>("status"),
        json::field<&R::summary>("summary"),
        json::field<&R::artifact_ref>("artifact_ref").null_when_absent(),
        json::field<&R::evidence_refs>("evidence_refs"),
        json::field<&R::input_hash>("input_hash"),
        json::field<&R::output_hash>("output_hash").null_when_absent(),
        json::field<&R::transaction_hash>("transaction_hash"),
        json::field<&R::committed>("committed"),
    });
  });
  return desc;
}

const json::RecordDesc& verification_decision_record() {
  using R = VerificationRecord;
  // Holds to the same rule: a new member of VerificationRecord stays out of the delivery until it
  // is listed here.
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("VerificationRecord", json::Closed, {
        json::field<&R::run_id>("run_id"),
        json::field<&R::trace_id>("trace_id"),
        json::field<&R::node_id>("node_id"),
        json::field<&R::status>("status"),
        json::field<&R::summary>("summary"),
        json::field<&R::terminal>("terminal"),
        json::field<&R::evidence_refs>("evidence_refs"),
        json::field<&R::transaction_hash>("transaction_hash"),
    });
  });
  return desc;
}

std::string module_label(const contracts::RegisteredStrategyRef& module) {
  return fmt::format("{}@{}", module.module_id, module.version);
}

// Needs a list that is already sorted, which holds for lists that start empty and grow only
// through this function. Adding "b" to ["a", "c"] gives ["a", "b", "c"]; adding it again changes
// nothing.
void insert_sorted_unique(std::vector<std::string>& list, const std::string& id) {
  auto at = std::lower_bound(list.begin(), list.end(), id);
  if (at == list.end() || *at != id) list.insert(at, id);
}

std::string redacted_text(std::string_view text) { return core::redact_secrets(text); }
json::Value redacted_value(json::Value value) { return core::redact_json_value(std::move(value)); }

std::string lower_outcome_name(core::RunOutcome outcome) { return core::ascii_lower(core::run_outcome_name(outcome)); }

}  // namespace

// Finds the node with the longest id that equals the branch id or is followed in it by a colon.
// For branch "a:b:c", nodes "a" and "a:b" both match and "a:b" wins; branch "ab" does not match
// "a". The result points into nodes, so it is valid only as long as they are, and it is null when
// nothing matches.
const PortfolioPlanNode* best_composition_node(std::span<const PortfolioPlanNode> nodes, std::string_view branch_id) {
  const PortfolioPlanNode* best = nullptr;
  for (const PortfolioPlanNode& node : nodes) {
    const std::string& id = node.node_id;
    // The size comparison comes before the index, so branch_id[id.size()] is never read past the
    // end.
    const bool matches =
        branch_id == id || (branch_id.size() > id.size() && branch_id.starts_with(id) && branch_id[id.size()] == ':');
    // Ties go to the later node.
    if (matches && (best == nullptr || id.size() >= best->node_id.size())) best = &node;
  }
  return best;
}

std::string candidate_module_label(const ExecutionStrategy& strategy, const OutcomeRecord& candidate) {
  const PortfolioPlanNode* node = best_composition_node(strategy.plan.nodes, candidate.branch_id);
  // An unmatched branch and a recipe index past the end both fall back to the canonical blueprint
  // label, so recipes is never read out of range.
  if (node == nullptr || node->recipe_index >= strategy.binding.recipes.size()) {
    return std::string(kCanonicalBlueprintModule);
  }
  return module_label(strategy.binding.recipes[node->recipe_index].strategy);
}

StrategyModuleTally tally_strategy_modules(const ExecutionStrategy& strategy, std::span<const OutcomeRecord> candidates,
                                           bool completed) {
  StrategyModuleTally tally;
  for (const OutcomeRecord& candidate : candidates) {
    std::string label = candidate_module_label(strategy, candidate);
    // The path keeps modules in the order first seen. The same label indexes module_usage below,
    // so each path entry has its counters.
    if (std::find(tally.module_path.begin(), tally.module_path.end(), label) == tally.module_path.end()) {
      tally.module_path.push_back(label);
    }
    // The first access creates the counters at zero. Three candidates of one module, two passing
    // and one of those selected, end as candidates 3, passed 2, non_passing 1, selected 1.
    contracts::CanonicalModuleUsage& usage = tally.module_usage[label];
    usage.candidates = saturating_add<std::uint64_t>(usage.candidates, 1);
    if (candidate.status == kPassStatus) {
      usage.passed = saturating_add<std::uint64_t>(usage.passed, 1);
    } else {
      // Each candidate lands in exactly one of passed and non_passing, so the two add up to
      // candidates unless a counter has saturated.
      usage.non_passing = saturating_add<std::uint64_t>(usage.non_passing, 1);
    }
    if (candidate.selected) usage.selected = saturating_add<std::uint64_t>(usage.selected, 1);

    // A matched node counts even when its recipe index is out of range.
    if (const PortfolioPlanNode* node = best_composition_node(strategy.plan.nodes, candidate.branch_id)) {
      if (node->fallback_for) insert_sorted_unique(tally.fallback_nodes, node->node_id);
      // Level 0 is not an escalation, and neither is an absent level. A node that is both a
      // fallback and escalated goes into both lists.
      if (node->escalation_level && *node->escalation_level != 0) {
        insert_sorted_unique(tally.escalation_nodes, node->node_id);
      }
    }
  }
  // Reached with an empty path only when there were no candidates. A completed run is then
  // credited to the canonical blueprint as one passed and selected candidate; a run that did not
  // complete keeps an empty tally.
  if (completed && tally.module_path.empty()) {
    const std::string label(kCanonicalBlueprintModule);
    tally.module_path.push_back(label);
    tally.module_usage[label] = contracts::CanonicalModuleUsage{.candidates = 1, .passed = 1, .non_passing = 0, .selected = 1};
  }
  return tally;
}

bool is_verifier_audit_receipt(std::string_view ref, std::string_view run_id, std::string_view trace_id) {
  if (!ref.starts_with(kVerifierAuditPrefix)) return false;
  // The ids are hashed to fixed-length hex, so a colon inside a raw id cannot be taken for a
  // separator. The closing colon makes the trace digest match as a whole field, and the run and
  // trace fields must stand next to each other in this order.
  const std::string needle = fmt::format(":r={}:t={}:", core::sha256_hex(run_id), core::sha256_hex(trace_id));
  // The prefix's own last colon may begin the match.
  return ref.find(needle, kVerifierAuditPrefix.size() - 1) != std::string_view::npos;
}

std::vector<json::Value> collect_verifier_audit(std::span<const VerificationRecord> records, std::string_view run_id,
                                                std::string_view trace_id) {
  std::vector<json::Value> entries;
  for (const VerificationRecord& record : records) {
    for (const std::string& ref : record.evidence_refs) {
      // A receipt has to name the run and trace of the record that carries it, while the entry
      // below is stamped with the ids passed by the caller. References that do not qualify are
      // skipped without an error.
      if (!is_verifier_audit_receipt(ref, record.run_id, record.trace_id)) continue;
      json::Object entry;
      // Each entry lists only its own receipt, not the record's other references. A record with
      // two receipts yields two entries, and a repeated receipt is not merged.
      entry.insert_or_assign("evidence_refs", json::Value(json::Array{json::Value(ref)}));
      entry.insert_or_assign("node_id", json::Value(record.node_id));
      entry.insert_or_assign("receipt_ref", json::Value(ref));
      entry.insert_or_assign("run_id", json::Value(std::string(run_id)));
      entry.insert_or_assign("source", json::Value(std::string(kVerifierAuditSinkSource)));
      entry.insert_or_assign("trace_id", json::Value(std::string(trace_id)));
      entries.emplace_back(std::move(entry));
    }
  }
  return entries;
}

json::Value tool_observation_value(const ToolTransactionRecord& record) {
  // The description and the record pointer must be for the same type; this wrapper and the next
  // fix that pairing, so callers cannot mix them up.
  return json::record_to_value(tool_observation_record(), &record);
}

json::Value verification_decision_value(const VerificationRecord& record) {
  return json::record_to_value(verification_decision_record(), &record);
}

// The digest covers the routing and strategy context assembled here and no prompt text. Step order
// matters: paths ["a", "b"] and ["b", "a"] give different digests. The configuration reference
// goes in as it stands, whereas the evidence shows it redacted, so recomputing from the evidence
// can give another result when redaction altered it.
std::string base_prompt_sha256(const ExecutionStrategy& strategy, const contracts::RouterDecision& route) {
  json::Array operation_path;
  operation_path.reserve(strategy.execution_policy.operation_path.size());
  for (const std::string& step : strategy.execution_policy.operation_path) operation_path.emplace_back(step);
  json::Object context;
  context.insert_or_assign("operation_path", json::Value(std::move(operation_path)));
  context.insert_or_assign("profile", json::Value(std::string(kDeliveryProfile)));
  context.insert_or_assign("route", json::to_value(route));
  context.insert_or_assign("strategy_config_hash", json::Value(strategy.config_hash()));
  context.insert_or_assign("strategy_config_ref", json::Value(strategy.config_ref));
  return canonical_json_sha256(json::Value(std::move(context)));
}

// selected may be null, and only then is terminal read. Neither is kept: what is needed from them
// is copied into the evidence.
contracts::CanonicalRuntimeEvidence build_runtime_evidence(const CanonicalRunResult& run, const OutcomeRecord* selected,
                                                           const VerificationRecord& terminal, std::string_view run_id,
                                                           std::string_view trace_id, const EnvironmentLookup& lookup) {
  const ExecutionStrategy& strategy = run.strategy;
  const bool completed = run.outcome == core::RunOutcome::Completed;
  StrategyModuleTally tally = tally_strategy_modules(strategy, run.strategy_outcomes, completed);

  contracts::CanonicalRuntimeEvidence evidence;
  evidence.run_id = std::string(run_id);
  evidence.trace_id = std::string(trace_id);
  evidence.profile = std::string(kDeliveryProfile);
  evidence.strategy_config_ref = redacted_text(strategy.config_ref);
  evidence.strategy_config_hash = strategy.config_hash();
  evidence.source_snapshot_sha256 = source_snapshot_sha256_from_env(lookup);
  evidence.model_revision = redacted_text(run.model_label);
  evidence.base_prompt_sha256 = base_prompt_sha256(strategy, run.routing_decision);
  evidence.capability_snapshot_sha256 = run.blueprint_binding.capability_snapshot_sha256;
  evidence.blueprint_binding = redacted_value(json::to_value(run.blueprint_binding));
  evidence.request_budget_limits = contracts::to_v1(run.request_limits);
  evidence.request_budget_usage = contracts::to_v1(run.final_usage);
  evidence.local_cost_model = run.local_cost_model;
  // An absent router decision is passed as a null pointer. Redaction runs on the finished value,
  // so it covers the nested parts as well.
  evidence.strategy = redacted_value(contracts::strategy_evidence_value(
      strategy.binding, strategy.config_hash(), strategy.config_ref, strategy.execution_policy,
      strategy.router_decision ? &*strategy.router_decision : nullptr));
  // The path and usage are moved out of the tally here; the code below reads only its two node
  // lists.
  evidence.module_path = std::move(tally.module_path);
  evidence.module_usage = std::move(tally.module_usage);

  // Works on a copy so that the escalation list can still answer the escalated flag. Fallback
  // ["n2"] with escalation ["n1", "n2"] gives ["n1", "n2"], with used and escalated both true. An
  // escalated node alone also sets used.
  std::vector<std::string> fallback_nodes = tally.fallback_nodes;
  for (const std::string& id : tally.escalation_nodes) insert_sorted_unique(fallback_nodes, id);
  evidence.fallback.used = !fallback_nodes.empty();
  evidence.fallback.escalated = !tally.escalation_nodes.empty();
  // Tells what the strategy configured, whether or not a fallback ran, so it can be present while
  // used is false.
  if (strategy.binding.fallback) evidence.fallback.configured_module = module_label(*strategy.binding.fallback);
  evidence.fallback.executed_nodes = std::move(fallback_nodes);

  if (selected != nullptr) {
    evidence.winner = contracts::CanonicalWinnerEvidence{
        .branch_id = selected->branch_id,
        .source = std::string(kStrategyCandidateSource),
        .module = candidate_module_label(strategy, *selected),
        .status = selected->status,
        .evidence_refs = selected->evidence_refs,
    };
  } else {
    // Without a selected candidate there is no branch to name, so the branch id stays absent and
    // status and references come from the terminal verification.
    evidence.winner = contracts::CanonicalWinnerEvidence{
        .branch_id = std::nullopt,
        .source = std::string(kTerminalVerifierSource),
        .module = std::string(kCanonicalBlueprintModule),
        .status = terminal.status,
        .evidence_refs = terminal.evidence_refs,
    };
  }

  evidence.router_choice = redacted_value(json::to_value(run.routing_decision));
  evidence.operation_path = strategy.execution_policy.operation_path;
  evidence.strategy_candidates.reserve(run.strategy_outcomes.size());
  // These loops drop and reorder nothing, so position i in the evidence is position i in the run's
  // own list.
  for (const OutcomeRecord& candidate : run.strategy_outcomes) {
    evidence.strategy_candidates.push_back(redacted_value(outcome_record_to_value(candidate)));
  }
  evidence.executed_nodes.reserve(run.completion_order.size());
  for (const std::string& node_id : run.completion_order) evidence.executed_nodes.push_back(redacted_text(node_id));
  evidence.tool_observations.reserve(run.tool_transactions.size());
  for (const ToolTransactionRecord& record : run.tool_transactions) {
    evidence.tool_observations.push_back(redacted_value(tool_observation_value(record)));
  }
  evidence.verification_decisions.reserve(run.verification_records.size());
  for (const VerificationRecord& record : run.verification_records) {
    evidence.verification_decisions.push_back(redacted_value(verification_decision_value(record)));
  }
  // The returned vector lives until the loop ends and nobody else holds it, so its entries can be
  // moved into redaction.
  for (json::Value& entry : collect_verifier_audit(run.verification_records, run_id, trace_id)) {
    evidence.verifier_audit.push_back(redacted_value(std::move(entry)));
  }
  evidence.stop_reason = lower_outcome_name(run.outcome);

  // The numbers come from separate accounts: final_usage gives the token total, cost and model and
  // verifier calls, provider_usage the provider's token figures, and run_usage tool calls, nodes
  // and time. Nothing here reconciles them, so tokens and provider_tokens may differ.
  evidence.usage = contracts::CanonicalDeliveryUsage{
      .tokens = run.final_usage.tokens,
      .input_tokens = run.provider_usage.input_tokens,
      .output_tokens = run.provider_usage.output_tokens,
      .provider_tokens = run.provider_usage.total_tokens,
      .token_usage_source = run.provider_usage.source,
      .tool_calls = run.run_usage.tool_calls,
      .nodes = run.run_usage.nodes,
      .wall_time_ms = run.run_usage.wall_ms,
      .cost_micro_usd = run.final_usage.cost_micro_usd,
      .cost_usage_source = run.local_cost_model.source,
      .cost_model_version = run.local_cost_model.version,
      .model_calls = run.final_usage.model_calls,
      .verifier_calls = run.final_usage.verifier_calls,
  };
  return evidence;
}

}  // namespace pellrun::orchestrator
