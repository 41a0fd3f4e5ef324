// Sample documents shared by the per-document tests and the property test
// over every record: each fills its members with values that exercise their
// forms (nested records, optional members both ways, full-width numbers).
#pragma once

#include "contracts/budget.h"
#include "contracts/canonical_delivery.h"
#include "contracts/competition_result.h"
#include "contracts/feedback_patch.h"
#include "contracts/routing_decisions.h"
#include "contracts/run_manifest.h"
#include "contracts/strategy_binding.h"
#include "contracts/verification_report.h"
#include "document_test_util.h"

namespace pellrun::contracts::testing {

// The values are set by hand and need not agree: the aggregate status is Fail although no layer in
// the list reports a failure. Use it as a sample of form, not as the outcome of a verification.
inline VerificationReportV1 sample_report() {
  VerificationReportV1 r;
  r.report_id = "report-1";
  r.problem_ref = "problem://1";
  r.candidate_ref = "candidate://1";
  // One obligation has members and the other is an empty object. The first names b before a, while
  // the compact text of a JSON value puts members in name order, so that text differs from this
  // literal.
  r.obligations = {parse_or_die(R"({"b":1,"a":[true]})").as_object(), json::Object{}};
  r.layers = {{"numeric", VerificationReportV1LayerItemStatus::Pass},
              {"symbolic", VerificationReportV1LayerItemStatus::SkippedByPolicy}};
  r.aggregate_status = VerificationReportV1AggregateStatus::Fail;
  r.confidence = 0.75;
  r.calibration_version = "cal-1";
  // The first reference has no artifact; the second carries one that itself has one optional
  // member set and one absent, which covers optional members at two levels.
  r.evidence_refs = {{"verifier-audit:1", EvidenceRefV1Kind::Verifier, std::nullopt},
                     {"artifact://x", EvidenceRefV1Kind::Artifact,
                      ArtifactRefV1{"x", "file", std::string("abc"), std::nullopt}}};
  return r;
}

inline CompetitionResultV1 sample_result() {
  CompetitionResultV1 r;
  r.request_id = "req-1";
  r.status = CompetitionResultV1Status::Completed;
  r.answer = parse_or_die(R"({"value":42,"unit":"m"})");
  r.reasoning_summary = "summary";
  r.educational_explanation = "explanation";
  r.verification.report_id = "rep";
  r.verification.problem_ref = "p";
  r.verification.candidate_ref = "c";
  r.verification.aggregate_status = VerificationReportV1AggregateStatus::Pass;
  r.verification.confidence = 0.5;
  r.verification.calibration_version = "v";
  r.tools = {parse_or_die(R"({"z":1,"a":2})").as_object()};
  r.trace = {"trace-1", "run-1"};
  r.metrics = parse_or_die(R"({"nodes":3})").as_object();
  r.errors = {{"e1", "first", true, std::nullopt}, {"e2", "second", false, std::string("node-7")}};
  return r;
}

// full_manifest starts from this record, so a value changed here reaches both samples. The members
// it adds there stay at their defaults here.
inline RunManifestV1 minimal_manifest() {
  RunManifestV1 m;
  m.run_id = "run-1";
  m.trace_id = "trace-1";
  m.commit_sha = "abc";
  m.model = "model-x";
  m.profile = "default";
  m.environment_fingerprint = "env";
  m.started_at = "2026-01-01T00:00:00Z";
  m.finished_at = "2026-01-01T00:00:01Z";
  return m;
}

inline RunManifestV1 full_manifest() {
  RunManifestV1 m = minimal_manifest();
  m.source_snapshot_sha256 = "src";
  m.strategy_config_hash = "cfg";
  // The second limit is 2^64 - 1. A double would round it to 18446744073709551616, so it survives
  // only where it stays an integer. The values are positional: reordering the members of
  // RequestBudgetLimits changes which limit each number sets.
  m.request_budget_limits = to_v1(RequestBudgetLimits{64, 18446744073709551615ull, 4, 64, 64, 1, 60000, 1000000});
  m.request_budget_usage = RequestBudgetUsageV1{1, 2, 3, 4, 5, 1, 7, 8};
  // The member a is present with a null value, which is not the same as being absent.
  m.effective_config = parse_or_die(R"({"b":{"y":1,"x":2},"a":null})").as_object();
  m.tool_versions = parse_or_die(R"({"calc":"1.0"})").as_object();
  m.artifact_hashes = {{"result.json", "h1"}, {"events.jsonl", "h2"}};
  return m;
}

inline PortfolioRouteDecision sample_route() {
  PortfolioRouteDecision d;
  d.router_id = "portfolio-router";
  d.router_version = std::string("1");
  d.mode = PortfolioRoutingMode::Adaptive;
  d.source_config_ref = "cfg@1";
  d.subdomain = MathSubdomain::Ode;
  d.signature = MathSignature::SolvePde;
  d.difficulty = Difficulty::CompetitionHard;
  d.risk = RiskBand::High;
  d.available_budget_class = BudgetClass::Large;
  d.verifier_availability = Availability::Partial;
  d.semantics.value = PortfolioSemantics::Quorum{2};
  // Designated initializers must follow the order in which StrategyChoice declares its members.
  // Budget class and availability differ from the route's own (Medium against Large, Unavailable
  // against Partial), so confusing the inner record with the outer one would show.
  d.modules.push_back(StrategyChoice{
      .strategy = {"best_of_n", "1.0.0"},
      .profile_ref = "p",
      .required_budget_class = BudgetClass::Medium,
      .required_capabilities = {{"sympy", Availability::Unavailable}},
      .reason_codes = {RouterReasonCode::ExactToolReact},
  });
  d.required_budget_units = 255;
  // MultiStepPlan stands both first and third, so code that drops duplicates from the codes
  // changes this sample.
  d.reason_codes = {RouterReasonCode::MultiStepPlan, RouterReasonCode::FixedConfigPreserved,
                    RouterReasonCode::MultiStepPlan};
  return d;
}

inline CanonicalDelivery sample_delivery() {
  CanonicalDelivery d;
  d.delivery_version = std::string(kCanonicalDeliveryVersion);
  d.internal_result.request_id = "req";
  d.internal_result.answer = parse_or_die(R"({"z":1,"a":{"y":2,"b":3}})");
  d.internal_result.trace = {"trace", "run"};
  d.public_trace = {parse_or_die(R"({"sequence":1,"kind":"start","seq":1,"prev_hash":"","event_hash":"h1"})")};

  CanonicalRuntimeEvidence& r = d.runtime;
  r.run_id = "run";
  r.trace_id = "trace";
  r.profile = "default";
  r.strategy_config_ref = "cfg-ref";
  r.strategy_config_hash = "cfg-hash";
  r.model_revision = "model@1";
  r.base_prompt_sha256 = "bp";
  r.capability_snapshot_sha256 = "caps";
  BlueprintBinding binding;
  binding.blueprint_id = "bp-1";
  binding.revision = 2;
  r.blueprint_binding = json::to_value(binding);
  r.request_budget_limits = to_v1(RequestBudgetLimits{64, 18446744073709551615ull, 4, 64, 64, 1, 60000, 1000000});
  r.request_budget_usage = to_v1(RequestBudgetUsage{4294967295u, 10, 1, 2, 3, 1, 4, 5});
  r.local_cost_model = LocalAdmissionCostModel::default_model();
  // The hash goes before the reference, and both are string literals, so swapping them would still
  // compile. They repeat the values given to strategy_config_hash and strategy_config_ref above.
  r.strategy = strategy_evidence_value(StrategyPortfolioBinding{}, "cfg-hash", "cfg-ref", StrategyExecutionPolicy{},
                                       nullptr);
  r.module_path = {"direct"};
  // Alpha and alpha differ only in case and must remain two entries. In byte order the names run
  // Alpha, alpha, beta, since A is 0x41 and a is 0x61; that is not the order written here.
  r.module_usage = {{"beta", {1, 1, 0, 1}}, {"Alpha", {2, 0, 2, 0}}, {"alpha", {3, 3, 0, 0}}};
  r.fallback = {false, false, std::nullopt, {"fallback-node"}};
  r.winner = {std::nullopt, "direct", "direct", "pass", {"verifier-audit:1"}};
  r.router_choice = json::to_value(RouterDecision{});
  r.operation_path = {"reason", "verify"};
  r.strategy_candidates = {parse_or_die(R"({"k":"v"})")};
  r.executed_nodes = {"n1", "n2"};
  r.stop_reason = "terminal_pass";
  // These totals are the largest 64-bit and 32-bit unsigned values, set directly and not summed
  // from module_usage. Adding one to either at that width wraps to zero.
  r.usage.tokens = 18446744073709551615ull;
  r.usage.model_calls = 4294967295u;
  r.usage.cost_usage_source = "local";
  r.usage.cost_model_version = "local-reserved-token-ceiling-v1";
  return d;
}

inline StrategyFeedbackPatch sample_patch() {
  // The revision is one above its base, 5 after 4. The summary holds quotes and a newline, which
  // JSON text must escape, so a writer that copies strings unescaped produces text that does not
  // parse back.
  return StrategyFeedbackPatch{
      .schema_version = std::string(kStrategyFeedbackPatchVersion),
      .patch_id = "p-1",
      .target_node_id = "solve",
      .base_revision = 4,
      .revision = 5,
      .feedback_status = "fail",
      .feedback_source = "verifier",
      .operation = std::string(kFeedbackPatchOperationReviseCandidate),
      .public_summary = "residual \"x\"\n",
      .evidence_refs = {},
      .candidate_hash = "abc",
  };
}

}  // namespace pellrun::contracts::testing
