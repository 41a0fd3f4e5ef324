// Whole solves through the facade with the canonical driver: a model port
// answering by operation (planner and reason node), a tool port without
// tools, the real layered verifier over a scripted inner verifier, the real
// compile port and the in-memory event sink.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/redaction.h"
#include "core/sha256.h"
#include "cpp/orchestrator/delivery/delivery_fixtures.h"
#include "support/temp_dir.h"
#include "cpp/orchestrator/solve/whole_run_fixtures.h"
#include "orchestrator/delivery/canonical_facade.h"
#include "orchestrator/delivery/inline_profile_intake.h"
#include "orchestrator/run/public_event_chain.h"
#include "orchestrator/run/public_trace_chain.h"

namespace pellrun::orchestrator {
namespace {

namespace fs = std::filesystem;
using testing::environment_of;
using testing::InnerVerifierPort;
using testing::OperationModelPort;

// Goes in as GIT_COMMIT_SHA and must come back unchanged in the archived manifest's commit_sha; it
// is 14 characters long, so a full-length commit id is not required.
const std::string kCommitSha = "0123abcdef4567";

// Holds the ports by shared pointer, so a test can still read the model's operations and the
// sink's events after the facade has run. By default it scripts one plan and one reason reply with
// candidate 14.
struct Solver {
  Solver() {
    // Members are initialised before the constructor body runs, so the model port already exists
    // here although it is declared further down.
    model->reply("blueprint", testing::one_step_blueprint());
    model->reply("reason", testing::reason_reply("14"));
  }

  // Builds from whatever the members hold at the time of the call. A test that swaps in another
  // model must do so before calling this, or the facade keeps the old port. Each call makes a new
  // LayeredVerifier, but over the same inner verifier and audit sink.
  CanonicalFacade facade() {
    auto built = CanonicalFacade::builder(model, tool, std::make_shared<LayeredVerifier>(inner_verifier, audit), events);
    EXPECT_TRUE(built.has_value());
    // The builder is consumed from here on: the chain starts from an rvalue and each step works on
    // the result of the one before it, so the builder must not be used again.
    auto bound = std::move(*built)
                     .with_limits(CanonicalHostLimits{0, 0, 0, 0, 0}, token)
                     .with_environment(environment_of({{"GIT_COMMIT_SHA", kCommitSha}}))
                     .with_tool_dispatch(builtin_conservative_profile().value());
    EXPECT_TRUE(bound.has_value());
    return std::move(*bound);
  }

  // None of these tests cancels it, so a run that stops early does so for some other reason.
  core::CancellationToken token;
  std::shared_ptr<OperationModelPort> model = std::make_shared<OperationModelPort>();
  std::shared_ptr<testing::FakeToolPort> tool = std::make_shared<testing::FakeToolPort>();
  std::shared_ptr<InnerVerifierPort> inner_verifier = std::make_shared<InnerVerifierPort>();
  std::shared_ptr<InMemoryVerifierAuditSink> audit = std::make_shared<InMemoryVerifierAuditSink>();
  std::shared_ptr<InMemoryPublicEventSink> events = std::make_shared<InMemoryPublicEventSink>();
};

// Keeps the order in which the object yields its members, so comparing the result with a list pins
// the order of the keys as well as their names.
std::vector<std::string> keys_of(const json::Value& value) {
  std::vector<std::string> keys;
  for (const auto& member : value.as_object()) keys.push_back(member.key);
  return keys;
}

// The temporary value lives only until the call returns; that is enough, because the keys are
// copied out as strings.
std::vector<std::string> keys_of(const json::Object& object) { return keys_of(json::Value(object)); }

TEST(WholeSolve, DeliversTheVerifiedAnswerWithItsEvidenceAndArchive) {
  Solver solver;
  auto adapter = std::make_shared<FileTraceAdapter>();
  adapter->trace_dir = testing::scratch_dir("whole_solve");
  // The trace id given in the binding also names the archive files: "trace-1" leads to
  // trace-1.result.json and trace-1.manifest.json, read back below.
  auto delivery = solver.facade()
                      .with_trace_binding(TraceBinding{adapter, "trace-1"})
                      .solve_and_deliver(testing::arithmetic_request());
  ASSERT_TRUE(delivery.has_value()) << delivery.error().display();

  // The envelope.
  const json::Value envelope = contracts::canonical_delivery_to_value(*delivery);
  EXPECT_EQ(keys_of(envelope), (std::vector<std::string>{"delivery_version", "internal_result", "public_trace", "runtime"}));
  EXPECT_EQ(delivery->delivery_version, "canonical-delivery-v1");
  EXPECT_EQ(delivery->internal_result.answer, json::Value(14));
  EXPECT_EQ(delivery->internal_result.request_id, "1");
  EXPECT_EQ(delivery->internal_result.trace, (contracts::CompetitionResultV1Trace{"trace-1", "run-1"}));
  // Exactly one planning call and then one reasoning call. A retry or a second plan would lengthen
  // this list and fail the test even if the answer were still 14.
  EXPECT_EQ(solver.model->operations(), (std::vector<std::string>{"blueprint", "reason"}));

  // The runtime evidence.
  const contracts::CanonicalRuntimeEvidence& runtime = delivery->runtime;
  // Pins the number of keys rather than their names, so adding or dropping an evidence field fails
  // here and calls for a deliberate change.
  EXPECT_EQ(keys_of(*envelope.find("runtime")).size(), 27U);
  EXPECT_EQ(runtime.run_id, "run-1");
  EXPECT_EQ(runtime.trace_id, "trace-1");
  EXPECT_EQ(runtime.profile, "competition-blueprint-v1");
  EXPECT_EQ(runtime.strategy_config_ref, "strategy-config://competition-conservative-v1");
  // 64 is the length of a SHA-256 digest in hexadecimal. The value itself is left open here, but
  // the manifest has to carry the same one.
  EXPECT_EQ(runtime.strategy_config_hash.size(), 64U);
  EXPECT_EQ(runtime.model_revision, "injected-model-port");
  EXPECT_EQ(runtime.stop_reason, "completed");
  EXPECT_EQ(runtime.module_path, std::vector<std::string>{"canonical-blueprint"});
  EXPECT_EQ(runtime.module_usage.at("canonical-blueprint"), (contracts::CanonicalModuleUsage{1, 1, 0, 1}));
  EXPECT_EQ(runtime.winner.source, "terminal_verifier");
  EXPECT_EQ(runtime.winner.status, "pass");
  EXPECT_EQ(runtime.fallback.configured_module, std::optional<std::string>("direct@1.0.0"));
  EXPECT_FALSE(runtime.verifier_audit.empty());
  EXPECT_FALSE(runtime.verification_decisions.empty());
  EXPECT_TRUE(runtime.tool_observations.empty());
  EXPECT_FALSE(runtime.executed_nodes.empty());
  // The count is reported in two places with different integer types, hence the cast; both must
  // agree. The next check is only a lower bound, from the plan call and the reason call.
  EXPECT_EQ(runtime.usage.model_calls, static_cast<std::uint32_t>(runtime.request_budget_usage.model_calls));
  EXPECT_GE(runtime.usage.model_calls, 2U);
  EXPECT_EQ(runtime.usage.tool_calls, 0U);
  EXPECT_EQ(runtime.usage.cost_usage_source, "local_admission_budget");
  EXPECT_EQ(runtime.capability_snapshot_sha256.size(), 64U);

  // The public trace: the run's events, chained under its ids.
  ASSERT_FALSE(delivery->public_trace.empty());
  EXPECT_EQ(delivery->public_trace.front().find("kind")->as_string(), "run_state_changed");
  EXPECT_EQ(delivery->public_trace.back().find("kind")->as_string(), "run_completed");
  // Compares the delivered trace with the sink by size, so an event kept by the sink but dropped
  // from the delivery, or the other way round, shows up.
  EXPECT_EQ(delivery->public_trace.size(), solver.events->events().value().size());
  auto verified = check_public_trace_chain(delivery->public_trace, "run-1", "trace-1");
  ASSERT_TRUE(verified.has_value()) << verified.error();

  // The archive: result and manifest files, bound to the (empty) event
  // chain and to the result bytes.
  const std::string result_bytes = test_support::slurp(adapter->trace_dir / "trace-1.result.json");
  // The file is read once as raw bytes and then parsed, because the same bytes are hashed again
  // further down.
  auto archived = json::read_text<contracts::CompetitionResultV1>(result_bytes);
  ASSERT_TRUE(archived.has_value());
  EXPECT_EQ(archived->answer, json::Value(14));
  EXPECT_EQ(archived->trace, delivery->internal_result.trace);
  auto manifest = json::read_text<contracts::RunManifestV1>(test_support::slurp(adapter->trace_dir / "trace-1.manifest.json"));
  ASSERT_TRUE(manifest.has_value());
  EXPECT_EQ(manifest->run_id, "run-1");
  EXPECT_EQ(manifest->trace_id, "trace-1");
  EXPECT_EQ(manifest->commit_sha, kCommitSha);
  EXPECT_EQ(manifest->model, "injected-model-port");
  EXPECT_EQ(manifest->profile, "competition-blueprint-v1");
  EXPECT_EQ(manifest->strategy_config_hash, runtime.strategy_config_hash);
  EXPECT_EQ(manifest->request_budget_limits, runtime.request_budget_limits);
  EXPECT_EQ(manifest->request_budget_usage, runtime.request_budget_usage);
  EXPECT_EQ(keys_of(manifest->effective_config),
            (std::vector<std::string>{"local_cost_model", "portfolio_routing", "request_budget", "runtime",
                                      "state_policy", "strategy_config_ref", "strategy_patch_policy", "verifier"}));
  EXPECT_TRUE(manifest->tool_versions.empty());
  // This hash is taken over a fixed text and not over the delivered public trace, which is not
  // empty in this run.
  EXPECT_EQ(manifest->artifact_hashes.at("public_events"), core::sha256_hex("reasoning-event-chain-v1:empty"));
  // Hashes the bytes as they lie on disk. Writing the result again with other spacing or key order
  // after the manifest was made would break this match, even with equal content.
  EXPECT_EQ(manifest->artifact_hashes.at("competition_result"), core::sha256_hex(result_bytes));
  // Collects the artifact names in the map's own order and compares the full list, so an extra
  // artifact fails the test just as a missing one does.
  std::vector<std::string> artifacts;
  for (const auto& [name, hash] : manifest->artifact_hashes) artifacts.push_back(name);
  EXPECT_EQ(artifacts, (std::vector<std::string>{"competition_result", "executable_graph", "public_events",
                                                 "solution_blueprint", "state_policy", "strategy_patches",
                                                 "strategy_profile"}));
}

TEST(WholeSolve, AKeyInTheModelsSummaryNeverReachesThePublicTrace) {
  // The reasoning summary names a bare provider key with no marker before
  // it. The delivered events, the envelope, the events the sink kept and the
  // archive carry the redacted text, and the chain's hashes are taken over it.
  Solver solver;
  // A fresh port replaces the one the constructor scripted, so only the two replies below are in
  // play. This has to happen before facade() takes its copy of the pointer.
  solver.model = std::make_shared<OperationModelPort>();
  solver.model->reply("blueprint", testing::one_step_blueprint());
  // The candidate stays at the accepted 14, so the run completes and there is a delivery to
  // search. The key contains the word PLANTED, which the searches below look for.
  solver.model->reply("reason", R"({"candidate":14,"reasoning_summary":"used sk-PLANTEDkey0123456789abcdefABCDEF"})");
  auto adapter = std::make_shared<FileTraceAdapter>();
  adapter->trace_dir = testing::scratch_dir("whole_solve_planted_key");
  auto delivery = solver.facade()
                      .with_trace_binding(TraceBinding{adapter, "trace-1"})
                      .solve_and_deliver(testing::arithmetic_request());
  ASSERT_TRUE(delivery.has_value()) << delivery.error().display();

  // Points into the delivered trace, so it is valid only while the delivery is alive and
  // unchanged. The loop does not stop at a match, so with several summaries the last one is
  // examined.
  const json::Value* summary_event = nullptr;
  for (const json::Value& event : delivery->public_trace) {
    if (event.find("kind")->as_string() == "reasoning_summary") summary_event = &event;
  }
  ASSERT_NE(summary_event, nullptr);
  // Only the key is replaced; the word before it survives.
  EXPECT_EQ(summary_event->find("summary")->as_string(), "used [REDACTED]");
  // Recomputes the hash from nothing but the delivered event, so a hash taken over the text before
  // redaction would not match.
  EXPECT_EQ(summary_event->find("event_hash")->as_string(),
            public_event_hash(summary_event->find("sequence")->as_u64(),
                              summary_event->find("prev_hash")->as_string(), *summary_event));
  auto verified = check_public_trace_chain(delivery->public_trace, "run-1", "trace-1");
  ASSERT_TRUE(verified.has_value()) << verified.error();

  // Searching for a fragment instead of the whole key also catches a key that was cut short or
  // only partly masked.
  EXPECT_EQ(json::to_text(*delivery).find("PLANTED"), std::string::npos);
  const auto kept = solver.events->events();  // the loop below views it
  ASSERT_TRUE(kept.has_value());
  for (const PublicTraceEvent& event : *kept) {
    EXPECT_EQ(event.summary.find("PLANTED"), std::string::npos) << event.kind;
  }
  // Walks every entry of the directory instead of the two known names, so a further file written
  // there by the archive would be searched too.
  for (const auto& file : fs::directory_iterator(adapter->trace_dir)) {
    EXPECT_EQ(test_support::slurp(file.path()).find("PLANTED"), std::string::npos) << file.path();
  }
}

TEST(WholeSolve, CallerIdHoldingACredentialIsRefusedByTheRunsStatePolicy) {
  // A whole run keeps its public state free of credentials: a run or trace
  // id holding one stops the run before commit, so no delivery is made
  // (the delivery over such ids is shown with hand-built results).
  for (const bool in_run_id : {true, false}) {
    // Built anew on each pass, so events and model calls from the first refused run cannot affect
    // the second.
    Solver solver;
    // The conditional below selects one of the two fields to assign to: the first pass plants the
    // text in run_id, the second in trace_id, and the other field keeps its fixture value.
    SolveRequest request = testing::arithmetic_request();
    (in_run_id ? request.run_id : request.trace_id) = "caller-token=abc";
    auto delivery = solver.facade().solve_and_deliver(request);
    ASSERT_FALSE(delivery.has_value());
    // Only the start of the message is fixed; what follows the last colon may vary, but the next
    // check demands that it does not quote the credential.
    EXPECT_TRUE(delivery.error().display().starts_with(
        "canonical solve failed: state policy rejected before commit: InvalidInput/state_policy_rejected: "))
        << delivery.error().display();
    EXPECT_EQ(delivery.error().display().find("token=abc"), std::string::npos);
  }
}

// Differs from the successful run in the candidate, 15 instead of 14, and in having no trace
// binding.
TEST(WholeSolve, AWrongAnswerIsNeverDelivered) {
  Solver solver;
  solver.model = std::make_shared<OperationModelPort>();
  solver.model->reply("blueprint", testing::one_step_blueprint());
  solver.model->reply("reason", testing::reason_reply("15"));
  auto delivery = solver.facade().solve_and_deliver(testing::arithmetic_request());
  ASSERT_FALSE(delivery.has_value());
  EXPECT_EQ(delivery.error().kind(), CanonicalFacadeErrorKind::Solve) << delivery.error().display();
  const auto events = solver.events->events().value();
  ASSERT_FALSE(events.empty());
  // A failed run still leaves events in the sink, so the check is on how they end: the last one
  // must not announce completion.
  EXPECT_NE(events.back().kind, "run_completed");
}

}  // namespace
}  // namespace pellrun::orchestrator
