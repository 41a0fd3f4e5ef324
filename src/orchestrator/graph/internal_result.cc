/*
 * Turns the records of a run that has already passed the fact-chain check into its result object.
 * Verification records feed three parts of the report: obligations, evidence references and
 * layers. Tool transactions, usage counters, strategy and routing data are projected into the tool
 * list, metrics and provenance. The status parsing and aggregation are called by the check
 * beforehand, and the assembly takes the parsed statuses as an argument instead of parsing the
 * texts again. Nothing in the assembly tests whether the run deserves a completed status, so it
 * must not be called before the check succeeds.
 */
#include "orchestrator/graph/internal_result.h"

#include <fmt/format.h>

#include "contracts/evidence_refs.h"
#include "contracts/inline_profile.h"
#include "json/helpers.h"
#include "json/record.h"
#include "orchestrator/graph/node_outputs.h"

namespace pellrun::orchestrator {

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a status is added. A value outside the enumerators falls through to Error, never to Pass.
contracts::VerificationReportV1LayerItemStatus layer_status(VerificationStatus status) noexcept {
  using L = contracts::VerificationReportV1LayerItemStatus;
  switch (status) {
    case VerificationStatus::Pass: return L::Pass;
    case VerificationStatus::Fail: return L::Fail;
    case VerificationStatus::Unavailable: return L::Unavailable;
    case VerificationStatus::Error: return L::Error;
    case VerificationStatus::SkippedByPolicy: return L::SkippedByPolicy;
  }
  return L::Error;
}

// Two separate sources are merged: the first five entries come from the run's usage snapshot, the
// last three from the request budget ledger. "tokens" and "reserved_tokens" are therefore
// different counters and need not agree.
json::Object result_metrics(const RunCommitFacts& facts) {
  json::Object metrics;
  metrics.insert_or_assign("tokens", facts.run_usage.tokens);
  metrics.insert_or_assign("tool_calls", facts.run_usage.tool_calls);
  metrics.insert_or_assign("nodes", facts.run_usage.nodes);
  metrics.insert_or_assign("wall_time_ms", facts.run_usage.wall_ms);
  metrics.insert_or_assign("cost_micro_usd", facts.run_usage.local_cost_micro_usd);
  metrics.insert_or_assign("reserved_model_calls", facts.ledger_usage.model_calls);
  metrics.insert_or_assign("reserved_tokens", facts.ledger_usage.tokens);
  metrics.insert_or_assign("verifier_calls", facts.ledger_usage.verifier_calls);
  return metrics;
}

}  // namespace

// Either every record is parsed or no list is returned, so a successful result has exactly one
// status per record at the same index.
std::expected<std::vector<VerificationStatus>, core::PortError> parse_verification_statuses(
    std::span<const VerificationRecord> records) {
  std::vector<VerificationStatus> statuses;
  statuses.reserve(records.size());
  for (const VerificationRecord& record : records) {
    auto status = parse_verification_status(record.status);
    if (!status) return std::unexpected(std::move(status).error());
    statuses.push_back(*status);
  }
  return statuses;
}

// Looks for one status at a time over the whole list, from worst to mildest, so record order does
// not matter. For pass, unavailable, fail: the search for Error finds nothing, the search for Fail
// stops at the third record, and Fail is returned although Unavailable came earlier. Pass is left
// only when none of the four others occurs.
std::expected<VerificationStatus, core::PortError> aggregate_verification_status(
    std::span<const VerificationRecord> records) {
  auto statuses = parse_verification_statuses(records);
  if (!statuses) return std::unexpected(std::move(statuses).error());
  // Worst first: the aggregate is the worst status present.
  for (VerificationStatus worst : {VerificationStatus::Error, VerificationStatus::Fail,
                                   VerificationStatus::Unavailable, VerificationStatus::SkippedByPolicy}) {
    for (VerificationStatus status : *statuses) {
      if (status == worst) return worst;
    }
  }
  return VerificationStatus::Pass;
}

// Copies just these four members; call ids, hashes and the committed flag of a transaction stay
// out of the public list. A field added to the record does not become public unless it is inserted
// here.
std::vector<json::Object> project_public_tools(std::span<const ToolTransactionRecord> transactions) {
  std::vector<json::Object> tools;
  tools.reserve(transactions.size());
  for (const ToolTransactionRecord& record : transactions) {
    json::Object tool;
    tool.insert_or_assign("node_id", record.node_id);
    tool.insert_or_assign("capability", record.capability);
    tool.insert_or_assign("status", record.status);
    tool.insert_or_assign("summary", record.summary);
    tools.push_back(std::move(tool));
  }
  return tools;
}

// Entries are not merged by node: if two records share a node id, two obligations with the same
// "obligation_id" appear, matching the two layers in the report.
std::vector<json::Object> project_public_obligations(std::span<const VerificationRecord> records) {
  std::vector<json::Object> obligations;
  obligations.reserve(records.size());
  for (const VerificationRecord& record : records) {
    json::Object obligation;
    obligation.insert_or_assign("obligation_id", record.node_id);
    obligation.insert_or_assign("status", record.status);
    obligation.insert_or_assign("summary", record.summary);
    obligations.push_back(std::move(obligation));
  }
  return obligations;
}

json::Value strategy_winner_evidence(const OutcomeRecord& outcome) {
  json::Object evidence;
  evidence.insert_or_assign("branch_id", outcome.branch_id);
  evidence.insert_or_assign("status", outcome.status);
  evidence.insert_or_assign("evidence_refs", json::json_string_array(outcome.evidence_refs));
  return json::Value(std::move(evidence));
}

json::Object result_provenance(const RunCommitFacts& facts) {
  const ExecutionStrategy& strategy = facts.strategy;
  json::Object provenance;
  // The lookup returns a pointer that is null when the member is absent. The key is still written
  // with a null value, so readers find the same set of keys in every provenance object.
  const json::Value* blueprint_id = facts.blueprint.find("blueprint_id");
  provenance.insert_or_assign("blueprint_id", blueprint_id != nullptr ? *blueprint_id : json::Value());
  provenance.insert_or_assign("blueprint_binding", json::to_value(facts.blueprint_binding));
  provenance.insert_or_assign("graph_id", facts.graph.graph_id());
  provenance.insert_or_assign("runtime", kCanonicalRuntimeName);
  provenance.insert_or_assign("run_id", facts.request.effective_run_id());
  provenance.insert_or_assign("trace_id", facts.request.effective_trace_id());
  provenance.insert_or_assign("router", json::to_value(facts.router_decision));
  provenance.insert_or_assign("math_signature", json::spelling(facts.math_signature));
  provenance.insert_or_assign("strategy_config_ref", strategy.profile());
  provenance.insert_or_assign("strategy_config_hash", strategy.config_hash());
  provenance.insert_or_assign("effective_strategy_config_hash", strategy.effective_config_hash());
  provenance.insert_or_assign("dispatch_descriptor", strategy.tool_dispatch
                                                         ? contracts::tool_dispatch_descriptor_to_value(*strategy.tool_dispatch)
                                                         : json::Value());
  provenance.insert_or_assign("dispatch_mode", strategy.tool_dispatch
                                                   ? json::Value(core::tool_dispatch_mode_name(strategy.tool_dispatch->mode))
                                                   : json::Value());
  provenance.insert_or_assign("strategy_operation_path", json::json_string_array(strategy.recipe_path()));
  provenance.insert_or_assign("portfolio_routing",
                              strategy.router_decision ? json::to_value(*strategy.router_decision) : json::Value());
  // Starts as null and stays so when no outcome is selected. The break makes the earliest selected
  // outcome win; without it a later one would overwrite it.
  json::Value winner;
  for (const OutcomeRecord& outcome : facts.outcomes) {
    if (outcome.selected) {
      winner = strategy_winner_evidence(outcome);
      break;
    }
  }
  provenance.insert_or_assign("strategy_winner", std::move(winner));
  return provenance;
}

contracts::CompetitionResultV1 assemble_internal_result(
    const RunCommitFacts& facts, const SynthesisTexts& texts,
    std::optional<std::vector<contracts::CompetitionResultV1TermAnnotationItem>> term_annotations,
    std::span<const VerificationStatus> statuses) {
  const std::string& request_id = facts.request.request_id;
  contracts::VerificationReportV1 report;
  report.obligations = project_public_obligations(facts.verification_records);
  contracts::EvidenceRefCollector evidence;
  // One collector gathers the references of all records, so a reference cited by several records
  // is listed once in the report.
  for (const VerificationRecord& record : facts.verification_records) evidence.add(record.evidence_refs);
  report.evidence_refs = evidence.take();
  report.report_id = fmt::format("verification:{}", request_id);
  report.problem_ref = request_id;
  report.candidate_ref = facts.terminal_commit.candidate_id;
  // Pairs record i with status i and stops at the shorter list, which prevents reading past the
  // end if the caller passes fewer statuses; the records left over would then get no layer. With
  // the statuses from the fact-chain check both lists have the same length.
  for (std::size_t i = 0; i < facts.verification_records.size() && i < statuses.size(); ++i) {
    report.layers.push_back(contracts::VerificationReportV1LayerItem{
        .layer = facts.verification_records[i].node_id,
        .status = layer_status(statuses[i]),
    });
  }
  // A constant, not derived from `statuses`: the fact-chain check has already refused any run
  // whose aggregate is not Pass. Calling this with a failed status would give a report whose layer
  // says Fail under an aggregate of Pass.
  report.aggregate_status = contracts::VerificationReportV1AggregateStatus::Pass;
  report.confidence = 1.0;
  report.calibration_version = std::string(kCanonicalCalibrationVersion);

  contracts::CompetitionResultV1 result;
  result.request_id = request_id;
  result.status = contracts::CompetitionResultV1Status::Completed;
  result.answer = facts.terminal_commit.answer;
  result.reasoning_summary = texts.reasoning_summary;
  result.educational_explanation = texts.educational_explanation;
  result.term_annotations = std::move(term_annotations);
  result.verification = std::move(report);
  result.tools = project_public_tools(facts.tool_transactions);
  // These are the effective ids, the same ones the check compared with the records, so the trace
  // and the provenance name the same run.
  result.trace = contracts::CompetitionResultV1Trace{.trace_id = facts.request.effective_trace_id(),
                                                     .run_id = facts.request.effective_run_id()};
  result.metrics = result_metrics(facts);
  result.provenance = result_provenance(facts);
  result.errors.clear();
  return result;
}

}  // namespace pellrun::orchestrator
