// Runtime evidence: the public, redacted account of how a delivered answer
// was produced (the `runtime` member of the delivery envelope). Every value
// is copied, counted or hashed from the run result; nothing is recomputed
// from model output. The delivery builds it only after every completed-
// delivery check passed.
//
// Pure functions apart from the source snapshot variable the builder reads
// through its lookup; safe on any thread.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/canonical_delivery.h"
#include "json/value.h"
#include "orchestrator/run/host_limits.h"
#include "orchestrator/run/portfolio_records.h"
#include "orchestrator/run/run_records.h"
#include "orchestrator/run/tool_transaction_record.h"
#include "orchestrator/solve/canonical_run_result.h"

namespace pellrun::orchestrator {

// The profile every delivered run is produced under.
inline constexpr std::string_view kDeliveryProfile = "competition-blueprint-v1";
// The module label of a candidate no composition node (or recipe) names,
// and of a completed run without strategy candidates.
inline constexpr std::string_view kCanonicalBlueprintModule = "canonical-blueprint";
// The beginning of every verifier-audit receipt.
inline constexpr std::string_view kVerifierAuditPrefix = "verifier-audit:";

// The candidate and module counters of the strategy candidates, the
// fallback and escalation nodes their composition nodes name.
struct StrategyModuleTally {
  std::vector<std::string> module_path;  // labels in first-seen order
  std::map<std::string, contracts::CanonicalModuleUsage> module_usage;
  std::vector<std::string> fallback_nodes;    // sorted, distinct
  std::vector<std::string> escalation_nodes;  // sorted, distinct
};

// The composition node a branch id belongs to: among the nodes whose id
// equals the branch id or is followed in it by ':', the one with the
// longest id (the later one among equally long ids); null when none.
const PortfolioPlanNode* best_composition_node(std::span<const PortfolioPlanNode> nodes, std::string_view branch_id);

// "{module_id}@{version}" of the recipe the candidate's composition node
// points at; kCanonicalBlueprintModule without a node or with a recipe
// index past the binding's recipes.
std::string candidate_module_label(const ExecutionStrategy& strategy, const OutcomeRecord& candidate);

// Counts every candidate under its module label (candidates, passed for
// status exactly "pass" else non_passing, selected; saturating) and
// collects the fallback (fallback_for present) and escalation (level
// present and not 0) node ids of the matched composition nodes. A
// completed run without any candidate counts one passing, selected
// candidate under kCanonicalBlueprintModule.
StrategyModuleTally tally_strategy_modules(const ExecutionStrategy& strategy, std::span<const OutcomeRecord> candidates,
                                           bool completed);

// True when `ref` starts with "verifier-audit:" and contains
// ":r={sha256_hex(run_id)}:t={sha256_hex(trace_id)}:" (the prefix's last
// colon may begin the match).
bool is_verifier_audit_receipt(std::string_view ref, std::string_view run_id, std::string_view trace_id);

// One entry {evidence_refs: [ref], node_id, receipt_ref: ref, run_id,
// source: "verifier_audit_sink", trace_id} for every receipt of every
// record (in order) that is_verifier_audit_receipt accepts with the
// record's own ids; the entries name `run_id` and `trace_id`.
std::vector<json::Value> collect_verifier_audit(std::span<const VerificationRecord> records, std::string_view run_id,
                                                std::string_view trace_id);

// The delivered form of a tool gate transaction: its 16 members, the
// artifact and output references null when absent.
json::Value tool_observation_value(const ToolTransactionRecord& record);
// The delivered form of a verifier decision: its members without the
// candidate value.
json::Value verification_decision_value(const VerificationRecord& record);

// canonical_json_sha256 of {"operation_path", "profile": kDeliveryProfile,
// "route": the router decision, "strategy_config_hash",
// "strategy_config_ref"}, the values unredacted.
std::string base_prompt_sha256(const ExecutionStrategy& strategy, const contracts::RouterDecision& route);

// The evidence of `run`. `selected` is the selected strategy candidate (or
// null) and `terminal` the terminal decision the delivery checks chose;
// `run_id` and `trace_id` are the ids the delivered result names (already
// redacted). Every text and value that may carry a secret passes through
// redaction without extra secrets; the source snapshot comes from `lookup`.
// Cannot fail: every record has a value form.
contracts::CanonicalRuntimeEvidence build_runtime_evidence(const CanonicalRunResult& run, const OutcomeRecord* selected,
                                                           const VerificationRecord& terminal, std::string_view run_id,
                                                           std::string_view trace_id, const EnvironmentLookup& lookup);

}  // namespace pellrun::orchestrator
