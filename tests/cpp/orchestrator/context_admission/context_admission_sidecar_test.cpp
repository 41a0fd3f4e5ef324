/*
 * Runs the context admission sidecar against a scripted model port and a recording event sink, and
 * checks the result together with the events, model calls and budget charges left behind. A
 * Harness owns all inputs of one run: a test first adjusts them and queues the replies, then calls
 * run, then reads the sink, the port and the ledger. Three outcomes are told apart throughout: a
 * record, a success holding a null record after which the solve goes on, and an error that ends
 * the solve. A table covers the paths, and separate tests cover the full record, the confidence
 * fallback, the wall-time floor, planted directories and the stage wrapper.
 */
#include "orchestrator/context_admission/context_admission_sidecar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cpp/orchestrator/context_admission/context_admission_fixtures.h"
#include "json/writer.h"
#include "orchestrator/context_admission/context_route_tree.h"
#include "orchestrator/context_admission/ephemeral_context_store.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {
namespace {

namespace fs = std::filesystem;
using contracts::ContextMode;
using core::PortError;
using core::PortErrorKind;
using testing::assessment_reply;
using testing::decision_reply;
using testing::route_settings;
using Kinds = std::vector<std::string>;

// These strings are compared with the kinds the sink kept, so changing a published event kind
// breaks the tests here.
constexpr std::string_view kUnavailable = "context_admission_unavailable";
constexpr std::string_view kAssessment = "context_assessment";
constexpr std::string_view kDecision = "context_route_decision";
constexpr std::string_view kPrepared = "context_branch_prepared";
constexpr std::string_view kChoice = "context_branch_choice";

// One sidecar run over scripted parts.
struct Harness {
  // Making a harness wipes and recreates the scratch directory of that name, so two harnesses
  // alive at the same time need different names.
  explicit Harness(std::string_view name) : tmp(testing::scratch_dir(name)) {}

  // The ledger is built here, from the limits as they stand at the call. Changes to limits must
  // therefore be made before run; the ledger stays in the harness so that a test can read the
  // usage afterwards.
  std::expected<std::shared_ptr<const ContextAdmissionRecord>, SolveError> run() {
    ledger = RequestBudgetLedger::create("trace-1", limits, root.cancellation(), nullptr).value();
    ContextAdmissionOptions options{
        .temporary_directory = tmp,
        .clock = [this] { return clock_base + std::chrono::milliseconds(*clock_offset_ms); },
    };
    return run_context_admission(
        ContextAdmissionCall{
            .runtime = *rt.runtime,
            .root = root,
            .event_sequence = sequence,
            .request = request,
            .effective_blueprint = blueprint,
            .run_capabilities = capabilities,
            .graph_capabilities = capabilities,
            .strategy = strategy,
            .ledger = *ledger,
            .limits = limits,
        },
        options);
  }

  // An event the sink refused does not show up here, which is how the refused publication case can
  // expect the assessment event alone.
  std::vector<contracts::PublicTraceEvent> events() const { return rt.sink->kept(); }
  Kinds kinds() const { return rt.sink->kept_kinds(); }

  testing::SidecarRuntime rt;
  fs::path tmp;
  core::OperationContext root = testing::test_root();
  std::uint64_t sequence = 0;
  SolveRequest request{"req-1", "a problem", "GeneralMathQuestion", std::nullopt, std::nullopt};
  // The defaults allow four route decisions and fall back to ProofContextPath; the low confidence
  // tests depend on that mode.
  ExecutionStrategy strategy = testing::strategy_with(route_settings());
  json::Value blueprint = testing::one_step_blueprint();
  std::vector<std::string> capabilities{"sympy_solve"};
  contracts::RequestBudgetLimits limits = testing::roomy_limits();
  // Null until run, or a test that bypasses run, creates it.
  std::shared_ptr<RequestBudgetLedger> ledger;
  std::chrono::steady_clock::time_point clock_base = std::chrono::steady_clock::now();
  // Shared so that a reply lambda can hold its own copy of the pointer and move the clock while
  // the model call is in progress.
  std::shared_ptr<std::uint64_t> clock_offset_ms = std::make_shared<std::uint64_t>(0);
};

// Rebuilds the reference from the reason and the diagnostic. The event summary shows the reason
// only, so comparing this hash is what checks the diagnostic text; one changed character in either
// gives another reference.
std::string unavailable_evidence(std::string_view reason, std::string_view diagnostic) {
  const json::Value record(json::Object{
      {"schema_version", json::Value("context-sidecar-unavailable-v1")},
      {"reason", json::Value(reason)},
      {"diagnostic", json::Value(diagnostic)},
  });
  return "context-admission-unavailable://req-1/" + canonical_json_sha256(record);
}

// NoRecord is a successful result holding a null pointer, not an error: the sidecar gave up and
// the solve continues without it.
enum class Ends { Record, NoRecord, Error };

// The value of ends decides which of the later fields are read. The events and the number of model
// calls are compared whatever the outcome, and a model call that failed counts as a call.
struct SidecarCase {
  std::string name;
  std::function<void(Harness&)> setup;
  Kinds events;
  Ends ends = Ends::NoRecord;
  std::size_t model_calls = 0;
  // Soft ends: the reason and, when not empty, the diagnostic.
  std::string reason;
  // Left empty, it turns off the check of the evidence reference, as in the time bound case.
  std::string diagnostic;
  // Errors: the variant and, for one carrying a PortError, its code.
  SolveErrorKind error = SolveErrorKind::BudgetExhausted;
  // Left empty for BudgetExhausted, for which port_code has no code to give.
  std::string error_code;
  // Records: the mode and whether a branch was prepared.
  ContextMode mode = ContextMode::ShortPath;
  bool branch = false;
};

// Other variants yield an empty string. A case that expects a code from a variant not listed here
// fails until a branch is added for it.
std::string port_code(const SolveError& error) {
  if (const auto* p = error.get_if<solve_error::StrategyProfileRejected>()) return p->error.code();
  if (const auto* p = error.get_if<solve_error::PlannerModel>()) return p->error.code();
  if (const auto* p = error.get_if<solve_error::StatePolicyRejected>()) return p->error.code();
  if (const auto* p = error.get_if<solve_error::NodeFailed>()) return p->error.code();
  return {};
}

// Replies are appended to the port's queue and used up in call order, so this can be mixed with
// failure or with a hand-written reply as long as they are queued in the order of the calls.
void script(Harness& h, std::vector<std::string> replies) {
  for (std::string& reply : replies) h.rt.model->text(std::move(reply));
}

using Setup = std::function<void(Harness&)>;

// Leaves ends at its default, NoRecord. An empty reason means that the sidecar never started, and
// no closing event is looked for.
SidecarCase soft_end(std::string name, Setup setup, Kinds events, std::size_t calls, std::string reason,
                     std::string diagnostic = "") {
  SidecarCase c;
  c.name = std::move(name);
  c.setup = std::move(setup);
  c.events = std::move(events);
  c.model_calls = calls;
  c.reason = std::move(reason);
  c.diagnostic = std::move(diagnostic);
  return c;
}

// For a run that ends with a record; branch says whether a context branch was prepared on the way.
SidecarCase admitted(std::string name, Setup setup, Kinds events, std::size_t calls, ContextMode mode, bool branch) {
  SidecarCase c;
  c.name = std::move(name);
  c.setup = std::move(setup);
  c.events = std::move(events);
  c.ends = Ends::Record;
  c.model_calls = calls;
  c.mode = mode;
  c.branch = branch;
  return c;
}

// For a run that returns an error. The events listed are those published before the error, since
// an error adds no unavailable event of its own.
SidecarCase failed(std::string name, Setup setup, Kinds events, std::size_t calls, SolveErrorKind error,
                   std::string code = "") {
  SidecarCase c;
  c.name = std::move(name);
  c.setup = std::move(setup);
  c.events = std::move(events);
  c.ends = Ends::Error;
  c.model_calls = calls;
  c.error = error;
  c.error_code = std::move(code);
  return c;
}

// Kinds holds std::string, and a string_view does not convert to one implicitly, so the case lists
// need these copies.
const std::string kA(kAssessment);
const std::string kD(kDecision);
const std::string kU(kUnavailable);
const std::string kP(kPrepared);
const std::string kC(kChoice);

std::vector<SidecarCase> sidecar_cases() {
  const std::string proof = assessment_reply("proof_context_path", 0.8);
  const std::string light = assessment_reply("short_path", 0.9);
  // The longest route in the table: an assessment, then decisions at three nodes, the last one a
  // stop. That makes four model calls, and the heavy mode it ends in needs a branch.
  const auto to_proof = [proof](Harness& h) {
    script(h, {proof, decision_reply("blueprint_integrity", "dependency_depth"),
               decision_reply("dependency_depth", "proof_context_path"), decision_reply("proof_context_path", {})});
  };
  // Budget refusals come before any model call and leave no event: 1000 tokens cannot cover the
  // first charge, and a math domain of 17000 characters makes the prompt itself too long. A wall
  // time of 119999 ms, by contrast, is one below the floor and ends softly with an unavailable
  // event.
  return {
      soft_end("no policy", [](Harness& h) { h.strategy = testing::strategy_with(std::nullopt); }, {}, 0, ""),
      admitted("need: heavy mode prepares a branch", to_proof, {kA, kD, kD, kD, kP, kC}, 4,
               ContextMode::ProofContextPath, true),
      admitted(
          "no need: light mode, no branch",
          [light](Harness& h) {
            // short_path is a direct child of the first node, so two decisions are enough. The
            // choice event follows without a prepared event, because a light mode gets no branch.
            script(h, {light, decision_reply("blueprint_integrity", "short_path"), decision_reply("short_path", {})});
          },
          {kA, kD, kD, kC}, 3, ContextMode::ShortPath, false),
      soft_end(
          "model failure",
          [](Harness& h) { h.rt.model->failure(PortError(PortErrorKind::Unavailable, "provider_down", "no provider")); },
          {kU}, 1, "context assessment model call was unavailable or timed out", "provider_down: no provider"),
      soft_end("reply is not JSON", [](Harness& h) { script(h, {"context looks fine"}); }, {kU}, 1,
               "context assessment was not valid JSON", "expected value at line 1 column 1"),
      soft_end(
          "reply fails typed validation",
          [](Harness& h) { script(h, {R"({"schema_version":"context-need-assessment-v1","gold":1})"}); }, {kU}, 1,
          "context assessment failed typed validation",
          "invalid context assessment: forbidden context assessment field gold"),
      soft_end(
          "time bound of the route loop",
          [proof](Harness& h) {
            // The time passes during the assessment call. The assessment is still accepted and
            // published, but the route loop finds its bound used up and makes no decision call,
            // hence one call in all.
            h.rt.model->replies.push_back([proof, offset = h.clock_offset_ms](const core::OperationContext&) {
              *offset += kSidecarTimeBoundMs;
              return std::expected<std::string, PortError>(proof);
            });
          },
          {kA, kU}, 1, "context route tree exceeded its bounded sidecar budget"),
      soft_end("request wall time below the floor", [](Harness& h) { h.limits.max_wall_time_ms = 119999; }, {kU}, 0,
               "the request wall-time envelope is reserved for the canonical solve path",
               "max_wall_time_ms=119999 min_required_ms=120000"),
      failed("refused reservation", [](Harness& h) { h.limits.max_tokens = 1000; }, {}, 0,
             SolveErrorKind::BudgetExhausted),
      failed(
          "oversize prompt",
          [](Harness& h) { h.blueprint = testing::one_step_blueprint(std::string(17000, 'x')); }, {}, 0,
          SolveErrorKind::BudgetExhausted),
      soft_end(
          "decision for another node",
          [proof](Harness& h) { script(h, {proof, decision_reply("dependency_depth", "proof_context_path")}); },
          {kA, kU}, 2, "context route decision selected an unexpected node",
          "route decision node dependency_depth does not match expected blueprint_integrity"),
      soft_end(
          "disallowed child",
          [proof](Harness& h) { script(h, {proof, decision_reply("blueprint_integrity", "proof_context_path")}); },
          {kA, kD, kU}, 2, "context route decision selected a disallowed child",
          "selected child proof_context_path is not allowed from node blueprint_integrity"),
      soft_end(
          "continue without a child",
          [proof](Harness& h) {
            // Written by hand because decision_reply cannot express this: without a child it
            // writes a stop.
            script(h, {proof, R"({"node_id":"blueprint_integrity","confidence":0.5,"public_reason":"r",)"
                              R"("stop_or_continue":"continue"})"});
          },
          {kA, kD, kU}, 2, "context route decision omitted selected_child",
          "continue decision requires selected_child"),
      soft_end(
          "decisions exhausted before a stop",
          [proof](Harness& h) {
            // With room for one decision, a legal step to dependency_depth uses up the allowance.
            // Its event is published, and the run then ends softly because no stop was reached.
            h.strategy = testing::strategy_with(route_settings(1));
            script(h, {proof, decision_reply("blueprint_integrity", "dependency_depth")});
          },
          {kA, kD, kU}, 2, "context route tree did not reach a terminal decision",
          "context route tree exhausted max_route_decisions before stop"),
      soft_end(
          "route decision call fails",
          [proof](Harness& h) {
            script(h, {proof});
            // Must be queued after the assessment, so that the failure answers the second call.
            // The assessment event is already out by then and stays.
            h.rt.model->failure(PortError(PortErrorKind::DeadlineExceeded, "deadline_exceeded", "late"));
          },
          {kA, kU}, 2, "context route decision model call was unavailable or timed out", "deadline_exceeded: late"),
      soft_end(
          "assessment context ends during the call",
          [proof](Harness& h) {
            // The reply itself is valid, yet it is dropped because the context of the call has
            // ended. The solve's own root is still live, so this is a soft end.
            h.rt.model->replies.push_back([proof](const core::OperationContext& context) {
              context.cancellation().cancel();  // the call's own context only
              return std::expected<std::string, PortError>(proof);
            });
          },
          {kU}, 1, "context assessment exceeded its sidecar deadline",
          "operation_cancelled: operation context-assessment was cancelled"),
      failed(
          "solve cancelled during the assessment",
          [](Harness& h) {
            // Here the root of the solve is cancelled, so there is nothing to continue with: the
            // model's error comes back as PlannerModel and no unavailable event is published.
            // Compare the case above, where just the call's context ended.
            h.rt.model->replies.push_back([root = h.root](const core::OperationContext&) {
              root.cancellation().cancel();
              return std::expected<std::string, PortError>(
                  std::unexpected(PortError(PortErrorKind::Cancelled, "operation_cancelled", "gone")));
            });
          },
          {}, 1, SolveErrorKind::PlannerModel, "operation_cancelled"),
      failed(
          "stop at a node without a target mode",
          [proof](Harness& h) { script(h, {proof, decision_reply("blueprint_integrity", {})}); }, {kA, kD}, 2,
          SolveErrorKind::StrategyProfileRejected, "context_admission_contract_invalid"),
      failed(
          "final stop with confidence 1.5",
          [light](Harness& h) {
            // The value 1.5 is not caught when the decision is read: both decision events are
            // published, and the contract error comes afterwards, when the finished route is
            // admitted.
            script(h,
                   {light, decision_reply("blueprint_integrity", "short_path"), decision_reply("short_path", {}, 1.5)});
          },
          {kA, kD, kD}, 3, SolveErrorKind::StrategyProfileRejected, "context_admission_contract_invalid"),
      failed(
          "invalid blueprint", [](Harness& h) { h.blueprint = json::Value(json::Object{}); }, {}, 0,
          SolveErrorKind::StrategyProfileRejected, "context_admission_contract_invalid"),
      failed(
          "event publication refused",
          [to_proof](Harness& h) {
            // All four replies are queued, but the refusal of the first decision's event ends the
            // run after two calls. A refused event is an error and not a soft end.
            to_proof(h);
            h.rt.sink->refused_kinds.insert(kD);
          },
          {kA}, 2, SolveErrorKind::NodeFailed, "fake_sink_refused"),
  };
}

TEST(ContextAdmissionSidecar, PathsAndTheirEvents) {
  for (const SidecarCase& c : sidecar_cases()) {
    SCOPED_TRACE(c.name);
    // All cases use one directory name; the constructor empties it, so nothing is carried over
    // from the case before.
    Harness h("paths");
    c.setup(h);
    auto result = h.run();
    EXPECT_EQ(h.kinds(), c.events);
    EXPECT_EQ(h.rt.model->requests.size(), c.model_calls);
    switch (c.ends) {
      case Ends::NoRecord: {
        // A fatal assertion leaves the whole test, so the cases after a failing one are not run.
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(*result, nullptr);
        if (!c.reason.empty()) {
          const auto events = h.events();
          ASSERT_FALSE(events.empty());
          // The notice of the skip is published last, after any assessment or decision event that
          // the run had already sent.
          const contracts::PublicTraceEvent& last = events.back();
          EXPECT_EQ(last.summary, "Context-engineering sidecar skipped because " + c.reason +
                                      "; canonical Brimsel solve continues without a context branch.");
          EXPECT_EQ(last.node_id, "context-admission");
          if (!c.diagnostic.empty()) {
            EXPECT_EQ(last.evidence_refs, std::vector<std::string>{unavailable_evidence(c.reason, c.diagnostic)});
          }
        }
        break;
      }
      case Ends::Record: {
        ASSERT_TRUE(result) << result.error();
        ASSERT_NE(*result, nullptr);
        EXPECT_EQ((*result)->selected_context_mode(), c.mode);
        EXPECT_EQ((*result)->context_branch.has_value(), c.branch);
        // The first call is the assessment and each later one yields one decision, so four calls
        // give three decisions.
        EXPECT_EQ((*result)->route_decisions.size(), c.model_calls - 1);
        break;
      }
      case Ends::Error: {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind(), c.error) << result.error();
        if (!c.error_code.empty()) {
          EXPECT_EQ(port_code(result.error()), c.error_code) << result.error();
        }
        break;
      }
    }
    // Whatever happened, no context store is left behind.
    EXPECT_TRUE(testing::entries_of(h.tmp / context_store_parent_name()).empty());
  }
}

TEST(ContextAdmissionSidecar, FullRunPublishesItsDecisionsAndReturnsTheRecord) {
  Harness h("full-run");
  // The run id differs from the request id, so that the checks below can tell which of the two
  // ends up in the branch and in the references.
  h.request.run_id = "run-9";
  const std::string proof = assessment_reply("proof_context_path", 0.8);
  // The replies are kept because a decision's evidence hash is recomputed from its reply below.
  // The last confidence is 0.75 instead of 0.90, which ties the fourth event to the last decision.
  const std::vector<std::string> replies{proof, decision_reply("blueprint_integrity", "dependency_depth"),
                                         decision_reply("dependency_depth", "proof_context_path"),
                                         decision_reply("proof_context_path", {}, 0.75)};
  script(h, replies);
  auto result = h.run();
  ASSERT_TRUE(result) << result.error();
  ASSERT_NE(*result, nullptr);
  const ContextAdmissionRecord& record = **result;

  // The model calls: one assessment, then one decision per node.
  const auto& requests = h.rt.model->requests;
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].operation, "context_assessment");
  EXPECT_EQ(requests[0].response_schema_id, "context-need-assessment.json");
  EXPECT_EQ(requests[1].operation, "context_route_decision");
  EXPECT_EQ(requests[1].response_schema_id, "context-route-decision.json");
  EXPECT_EQ(h.rt.model->operation_ids,
            (std::vector<std::string>{"context-assessment", "route-decision-0", "route-decision-1", "route-decision-2"}));
  // Read after the run, so it is not earlier than the moment each deadline was set. A deadline of
  // start plus bound is then at most now plus bound; the check is an upper limit, not an exact
  // value.
  const std::uint64_t now_ms = core::now_unix_ms().value();
  ASSERT_TRUE(h.rt.model->deadlines[0] && h.rt.model->deadlines[1]);
  EXPECT_LE(*h.rt.model->deadlines[0], now_ms + kAssessmentTimeBoundMs);
  EXPECT_LE(*h.rt.model->deadlines[1], now_ms + kRouteDecisionTimeBoundMs);
  // The prompts show structure only, never the problem.
  EXPECT_EQ(requests[0].prompt.find("a problem"), std::string::npos);
  const json::Value assessment_prompt = testing::parse_json(requests[0].prompt);
  EXPECT_EQ(assessment_prompt.find("schema_version")->as_string(), "context-admission-prompt-v1");
  EXPECT_EQ(assessment_prompt.find("route_tree_policy")->find("low_confidence_fallback_mode")->as_string(),
            "ProofContextPath");
  EXPECT_EQ(assessment_prompt.find("request_budget_headroom")->as_object().size(), 7u);
  // Index 2 is the second decision: one earlier decision is in the path, and dependency_depth
  // offers three children.
  const json::Value second_prompt = testing::parse_json(requests[2].prompt);
  EXPECT_EQ(second_prompt.find("current_node")->find("node_id")->as_string(), "dependency_depth");
  EXPECT_EQ(second_prompt.find("allowed_child_nodes")->as_array().size(), 3u);
  EXPECT_EQ(second_prompt.find("decision_path_so_far")->as_array().size(), 1u);
  // Decision prompts show five headroom members, the assessment prompt seven.
  EXPECT_EQ(second_prompt.find("request_budget_headroom")->as_object().size(), 5u);
  // Each call was charged before it was made: prompt bytes + cap + 256.
  std::uint64_t tokens = requests[0].prompt.size() + kContextAssessmentOutputTokens + 256;
  for (std::size_t i = 1; i < requests.size(); ++i) tokens += requests[i].prompt.size() + kContextRouteDecisionOutputTokens + 256;
  const contracts::RequestBudgetUsage usage = h.ledger->final_usage().value();
  EXPECT_EQ(usage.model_calls, 4u);
  // Exact equality also shows that the short replies give nothing back: the full output cap stays
  // charged for each call.
  EXPECT_EQ(usage.tokens, tokens);
  EXPECT_EQ(usage.nodes, 1u);  // the branch preparation

  // The events, their texts and references.
  const auto events = h.events();
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].summary,
            "Typed context assessment selected proof_context_path with confidence 0.80; request ledger remains shared.");
  EXPECT_EQ(events[0].evidence_refs, std::vector<std::string>{"context-assessment://req-1/" + record.assessment_hash});
  EXPECT_EQ(events[1].summary,
            "Context route node blueprint_integrity selected Continue with confidence 0.90; no tool, verifier, or "
            "answer authority granted.");
  // The hash covers the canonical JSON of the decision, so key order and spacing of the reply do
  // not matter. It matches only while the typed decision writes back the same members and values
  // that the model sent.
  EXPECT_EQ(events[1].evidence_refs, std::vector<std::string>{"context-route-decision://req-1/" +
                                                              canonical_json_sha256(testing::parse_json(replies[1]))});
  EXPECT_EQ(events[3].summary,
            "Context route node proof_context_path selected Stop with confidence 0.75; no tool, verifier, or answer "
            "authority granted.");
  ASSERT_TRUE(record.context_branch);
  EXPECT_EQ(events[4].node_id, "state-policy");
  EXPECT_EQ(events[4].summary, "Brimsel-context branch " + record.context_branch->branch_id +
                                   " prepared for proof_context_path and cleaned before return.");
  EXPECT_EQ(events[4].evidence_refs,
            std::vector<std::string>{"brimsel-context-branch://req-1/" + record.context_branch->branch_key_sha256});
  EXPECT_EQ(events[5].summary, "Context route tree admitted proof_context_path after 3 typed decision(s).");
  EXPECT_EQ(events[5].evidence_refs,
            (std::vector<std::string>{
                "context-route-tree://req-1/" + record.route_tree_hash,
                "context-admission://req-1/" + canonical_json_sha256(json::to_value(record.route_admission))}));
  // One step per published event; the sidecar advances the caller's own counter, so later events
  // of the solve continue from here.
  EXPECT_EQ(h.sequence, 6u);

  // The record.
  EXPECT_EQ(record.route_tree_hash, canonical_json_sha256(json::to_value(default_context_route_tree())));
  EXPECT_EQ(record.route_admission.schema_version, "context-route-tree-v1");
  // The node where the route stopped is part of the path, so three decisions give three entries.
  EXPECT_EQ(record.route_admission.decision_path,
            (std::vector<std::string>{"blueprint_integrity", "dependency_depth", "proof_context_path"}));
  EXPECT_EQ(record.context_branch->run_id, "run-9");
  // The branch's trace id is the request id, although the run has an id of its own.
  EXPECT_EQ(record.context_branch->trace_id, "req-1");
  EXPECT_TRUE(record.context_branch->ephemeral_root_removed);
  EXPECT_EQ(record.profile_hash, testing::test_profile_hash());
  EXPECT_EQ(record.max_route_decisions, 4u);
  // Despite the member's name, the usage includes the route decisions: one assessment and three
  // decisions make 4.
  EXPECT_EQ(record.budget_usage_after_assessment.model_calls, 4u);
  const json::Value document = record.to_json();
  EXPECT_EQ(document.find("schema_version")->as_string(), "context-admission-artifact-v1");
  EXPECT_EQ(document.find("selected_context_mode")->as_string(), "proof_context_path");
  EXPECT_EQ(document.find("route_decisions")->as_array().size(), 3u);
  EXPECT_EQ(document.find("route_admission")->find("schema_version")->as_string(), "context-route-tree-v1");
  // The hash can be checked from the document alone, by hashing its own assessment member.
  EXPECT_EQ(document.find("assessment_hash")->as_string(), canonical_json_sha256(*document.find("assessment")));
  EXPECT_EQ(document.find("context_branch")->find("branch_id")->as_string(), record.context_branch->branch_id);
  EXPECT_EQ(document.find("budget_usage_after_assessment")->find("model_calls")->as_u64(), 4u);
}

TEST(ContextAdmissionSidecar, LowConfidenceAssessmentIsReportedWithTheFallbackMode) {
  struct Case {
    std::string mode;
    double confidence;
    std::string reported;
  };
  // The limit lies at 0.45 and is inclusive: 0.44 turns short_path into the fallback mode, 0.45
  // keeps it. A mode that is already heavier keeps its name even at 0.10.
  const std::vector<Case> cases{
      {"short_path", 0.44, "proof_context_path with confidence 0.44"},
      {"short_path", 0.45, "short_path with confidence 0.45"},
      {"compressed_history_path", 0.10, "compressed_history_path with confidence 0.10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Harness h("low-confidence");
    // The second reply stops the run at the first decision. That is a soft end, so run still
    // succeeds, and the assessment event has already been published as the first one.
    script(h, {assessment_reply(c.mode, c.confidence), "not json"});
    ASSERT_TRUE(h.run());
    ASSERT_FALSE(h.events().empty());
    EXPECT_EQ(h.events().front().summary,
              "Typed context assessment selected " + c.reported + "; request ledger remains shared.");
  }
}

TEST(ContextAdmissionSidecar, LowConfidenceLightLeafStillPreparesTheFallbackBranch) {
  Harness h("fallback-branch");
  script(h, {assessment_reply("short_path", 0.3), decision_reply("blueprint_integrity", "short_path"),
             decision_reply("short_path", {})});
  auto result = h.run();
  // Two things are checked in order: that there is no error, and that the record is not null. The
  // message says which of them failed.
  ASSERT_TRUE(result && *result) << (result ? "no record" : result.error().display());
  // The route stopped at short_path, but the assessment's 0.3 is below 0.45, so the fallback mode
  // replaces the leaf's. The same route with confidence 0.9 in the table above gets no branch.
  EXPECT_EQ((*result)->selected_context_mode(), ContextMode::ProofContextPath);
  EXPECT_TRUE((*result)->route_admission.low_confidence_bounded_fallback);
  EXPECT_TRUE((*result)->context_branch);
}

TEST(ContextAdmissionSidecar, WallTimeFloorIsInclusive) {
  Harness h("floor");
  // The smallest accepted value; the table has 119999 as the largest refused one.
  h.limits.max_wall_time_ms = 120000;
  // Ends the run softly right after the first call, so the request count alone tells whether the
  // floor was passed.
  script(h, {"not json"});
  ASSERT_TRUE(h.run());
  // The floor passed; the sidecar went on to the assessment.
  EXPECT_EQ(h.rt.model->requests.size(), 1u);
}

// Whatever stands at this user's parent of context stores, the branch is
// prepared (in a private directory of its own) and removed, and what was
// planted is left as it was.
TEST(ContextAdmissionSidecar, APlantedParentDoesNotStopTheBranch) {
  for (const testing::PlantedParent& planted : testing::planted_parents()) {
    SCOPED_TRACE(planted.name);
    Harness h("sidecar-planted-" + planted.name);
    // Giving a directory to another owner needs root; without it that variant is skipped and the
    // others still run.
    if (!planted.plant(h.tmp)) continue;
    script(h, {assessment_reply("proof_context_path", 0.8), decision_reply("blueprint_integrity", "dependency_depth"),
               decision_reply("dependency_depth", "proof_context_path"), decision_reply("proof_context_path", {})});
    auto result = h.run();
    ASSERT_TRUE(result) << result.error();
    ASSERT_NE(*result, nullptr);
    ASSERT_TRUE((*result)->context_branch);
    EXPECT_TRUE((*result)->context_branch->ephemeral_root_removed);
    EXPECT_EQ(h.kinds(), (Kinds{std::string(kAssessment), std::string(kDecision), std::string(kDecision),
                                std::string(kDecision), std::string(kPrepared), std::string(kChoice)}));
    EXPECT_TRUE(planted.untouched(h.tmp));
    // Also shows that the private directory used instead was removed. The actual names are sorted,
    // so the entries of a planted parent must be listed in byte order.
    EXPECT_EQ(testing::sorted_entries_of(h.tmp), planted.entries);
  }
}

TEST(ContextAdmissionSidecar, StageRunsWithTheScopeAndSkipsARunWithoutStrategy) {
  Harness h("stage");
  script(h, {assessment_reply("short_path", 0.9), decision_reply("blueprint_integrity", "short_path"),
             decision_reply("short_path", {})});
  // This test calls the stage without going through run, so it has to create the ledger itself.
  h.ledger = RequestBudgetLedger::create("trace-1", h.limits, h.root.cancellation(), nullptr).value();
  SolveState state = SolveState::Received;
  // The scope refers to the harness's own counter, which is why h.sequence shows the published
  // events at the end.
  const RunScope scope{*h.rt.runtime, h.root, h.request, state, h.sequence, std::chrono::steady_clock::now()};
  ContextAdmissionOptions options;
  options.temporary_directory = h.tmp;
  const ContextAdmissionStage stage = make_context_admission_stage(options);

  // A null strategy is a run without one: the stage returns a null record, publishes nothing and
  // uses up no reply, so the same script still serves the second call.
  const std::shared_ptr<const ExecutionStrategy> none;
  auto skipped = stage(scope, ContextAdmissionInput{h.request, h.blueprint, h.capabilities, h.capabilities, none,
                                                    *h.ledger, h.limits});
  ASSERT_TRUE(skipped);
  EXPECT_EQ(*skipped, nullptr);
  EXPECT_TRUE(h.kinds().empty());

  const auto strategy = std::make_shared<const ExecutionStrategy>(h.strategy);
  auto admitted = stage(scope, ContextAdmissionInput{h.request, h.blueprint, h.capabilities, h.capabilities, strategy,
                                                     *h.ledger, h.limits});
  ASSERT_TRUE(admitted) << admitted.error();
  ASSERT_NE(*admitted, nullptr);
  EXPECT_EQ((*admitted)->selected_context_mode(), ContextMode::ShortPath);
  // One assessment, two decisions and the choice make four. The skipped call did not move the
  // counter, and short_path adds no prepared event.
  EXPECT_EQ(h.sequence, 4u);
}

}  // namespace
}  // namespace pellrun::orchestrator
