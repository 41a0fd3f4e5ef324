/*
 * Builds a canonical facade on fake host ports, runs whole solves through it and checks the
 * builder state, the delivery, the errors and the files left behind. A Host owns the token, the
 * fake chat client and the ports, and its facade() hands out a facade wired to a scripted driver
 * in place of a scheduler. The request enters solve_and_deliver, the driver walks the run's states
 * and asks the verifier port about 42, and the delivery is projected from the record the driver
 * returns. Tests change one piece, such as the event source, the verifier or the trace binding,
 * before solving. Several count driver calls to prove that a refusal came before the run began.
 */
#include "orchestrator/delivery/canonical_facade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/redaction.h"
#include "core/sha256.h"
#include "core/validated_json.h"
#include "cpp/orchestrator/delivery/delivery_fixtures.h"
#include "support/temp_dir.h"
#include "cpp/orchestrator/strategy/portfolio_config_fixtures.h"
#include "cpp/orchestrator/verification/verifier_fakes.h"
#include "orchestrator/answers/terminal_candidate_commit.h"
#include "orchestrator/delivery/host_ports.h"
#include "orchestrator/delivery/inline_profile_intake.h"
#include "orchestrator/run/public_event_chain.h"
#include "orchestrator/run/public_trace_chain.h"
#include "orchestrator/solve/run_state_machine.h"

namespace pellrun::orchestrator {
namespace {

namespace fs = std::filesystem;
using testing::completed_run;
using testing::environment_of;
using testing::FakeChatClient;
using testing::scratch_dir;

// The chat client's default reply, shaped as a verifier decision. The driver copies the decision's
// summary into the verification record, so this text travels into the run's result.
constexpr std::string_view kVerifierPass =
    R"({"status":"pass","summary":"The candidate 42 satisfies the obligation.","evidence_refs":[]})";

// Leaving both ids out makes the request id stand in for them: SolvesAndDelivers expects "req-1"
// as run id and trace id.
SolveRequest request_for(std::optional<std::string> run_id = std::nullopt,
                         std::optional<std::string> trace_id = std::nullopt) {
  return SolveRequest{.request_id = "req-1",
                      .problem = "What is 6 times 7?",
                      .math_signature = "GeneralMathQuestion",
                      .run_id = std::move(run_id),
                      .trace_id = std::move(trace_id)};
}

// A driver standing in for the scheduler: it moves the run through its
// states (each announced by the runtime), has the runtime's verifier port
// judge the candidate 42 terminally, commits that decision and returns the
// result record a finished run carries.
CanonicalRunDriver scripted_driver(int* calls = nullptr) {
  // The counter is captured as a raw pointer, so the caller's int must outlive the driver. A null
  // pointer turns counting off.
  return [calls](const RunScope& scope) -> std::expected<CanonicalRunResult, SolveError> {
    if (calls) ++*calls;
    // Four transitions happen before the verdict and three after it, seven in this driver. The
    // state and the event sequence in the scope are handed to each one, and the first refusal ends
    // the run with its own error.
    for (SolveState target : {SolveState::Planned, SolveState::Compiled, SolveState::Running, SolveState::Verifying}) {
      if (auto moved = transition(scope.runtime, scope.root, scope.state, target, scope.event_sequence); !moved) {
        return std::unexpected(moved.error());
      }
    }
    // The verification runs under a child of the root operation. Failing to create it is reported
    // as a failure of the verify-final node, like a failing verifier call below.
    auto context = core::OperationContext::child(scope.root, "verify:verify-final");
    if (!context) return std::unexpected(SolveError::node_failed("verify-final", "verifier", context.error()));
    const VerificationRequest request{.obligation_id = "verify-final",
                                      .problem = scope.request.problem,
                                      .math_signature = scope.request.math_signature,
                                      .evidence_refs = {},
                                      .candidate = core::parse_json_text("42").value()};
    // Two outcomes are kept apart here: a call that yields no decision becomes a node failure,
    // while a decision other than Pass becomes a rejection.
    auto decision = scope.runtime.verifier_port().verify(*context, request);
    if (!decision) return std::unexpected(SolveError::node_failed("verify-final", "verifier", decision.error()));
    if (decision->status != VerificationStatus::Pass) {
      // The status text is fixed, so a decision that is neither Pass nor Fail would also be
      // reported with status fail.
      return std::unexpected(SolveError::verification_rejected("verify-final", "fail"));
    }
    const std::string& run_id = scope.request.effective_run_id();
    const std::string& trace_id = scope.request.effective_trace_id();
    // The fixture supplies the records this driver does not produce, such as strategy, blueprint
    // and tool transactions. The lines below replace the parts that must agree with the request
    // and with the real verdict.
    CanonicalRunResult run = completed_run(run_id, trace_id);
    run.result.request_id = scope.request.request_id;
    // This replaces the fixture's two records with one terminal record. Its evidence references
    // come from the verifier port's decision instead of the fixture's handmade receipt.
    run.verification_records = {testing::decision(run_id, trace_id, "verify-final", true, decision->evidence_refs)};
    run.verification_records[0].summary = decision->summary;
    // decision() hashed the record with the fixture's own summary, so the hash has to be computed
    // again once the summary has changed.
    run.verification_records[0].transaction_hash = verifier_transaction_hash(run.verification_records[0]);
    // The fixture's commit still embeds the old verification record. It is copied, given the new
    // record and swapped in, so that the commit and verification_records describe the same
    // decision; the answer and candidate id carry over unchanged.
    auto commit = std::make_shared<TerminalCandidateCommit>(*run.terminal_commit);
    commit->verification = run.verification_records[0];
    run.terminal_commit = commit;
    for (SolveState target : {SolveState::Selecting, SolveState::Synthesizing, SolveState::Completed}) {
      if (auto moved = transition(scope.runtime, scope.root, scope.state, target, scope.event_sequence); !moved) {
        return std::unexpected(moved.error());
      }
    }
    // Emitted after the transition to Completed, which makes run_completed the last kind in the
    // public trace.
    if (auto emitted = scope.runtime.emit_event(scope.root, scope.event_sequence, "run_completed",
                                                "Terminally verified competition result committed.",
                                                {"result-sha256://" + std::string(64, '0')}, "result");
        !emitted) {
      return std::unexpected(emitted.error());
    }
    // Read last, so the snapshot covers the work above and overwrites the invented usage numbers
    // of the fixture.
    run.run_usage = scope.runtime.run_usage().snapshot();
    return run;
  };
}

// Holds what must stay reachable during a test: the ports to inspect afterwards, the token to
// cancel and the client behind the ports. A test that needs a different port replaces it in
// `ports` before calling facade().
struct Host {
  explicit Host(std::string_view verifier_reply = kVerifierPass)
      : client(std::make_shared<FakeChatClient>(std::string(verifier_reply))),
        ports(make_host_solve_ports(client, nullptr, token)) {}

  // Each call builds a new facade over the same ports, so two facades from one Host share its
  // event sink. Later with_ calls in a test override the choices made here.
  CanonicalFacade facade() const {
    auto built = CanonicalFacade::builder(ports.model, ports.tool, ports.verifier, ports.events);
    // A fatal ASSERT needs a function returning void, so a failed build is only recorded here and
    // the dereference below still runs.
    EXPECT_TRUE(built.has_value());
    // The with_ steps are chained on an rvalue: each takes over the facade and hands it on.
    // All-zero limits select the host's ceilings, and the empty environment keeps variables of the
    // machine running the tests out of the result.
    return std::move(*built)
        .with_limits(CanonicalHostLimits{0, 0, 0, 0, 0}, token)
        .with_driver(scripted_driver())
        .with_environment(environment_of({}));
  }

  // Members are initialised in declaration order, and `ports` is built from `client` and `token`.
  // Moving it above either one would make it read an uninitialised member.
  core::CancellationToken token;
  std::shared_ptr<FakeChatClient> client;
  HostSolvePorts ports;
};

// ---- The builder ----

TEST(CanonicalFacadeBuilder, StartsFromTheBuiltInProfileAndHostLimits) {
  Host host;
  // Goes to the builder directly, because Host::facade() would already have set limits, a driver
  // and an environment and so hidden the defaults.
  auto built = CanonicalFacade::builder(host.ports.model, host.ports.tool, host.ports.verifier, host.ports.events);
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(built->tool_dispatch(), builtin_conservative_profile().value());
  EXPECT_EQ(built->model_label(), "injected-model-port");
  EXPECT_FALSE(built->strategy_config().has_value());
  EXPECT_FALSE(built->deadline().has_value());
  EXPECT_FALSE(built->materializer());
  EXPECT_TRUE(built->synthesis_repair_enabled());
  EXPECT_FALSE(built->trace_binding().has_value());
  EXPECT_EQ(built->run_usage()->snapshot(), RunUsageSnapshot{});
  EXPECT_EQ(built->run_usage()->provider_usage().source, contracts::ProviderTokenUsageSource::OfficialClientUnavailable);
  ASSERT_TRUE(std::holds_alternative<facade_events::InMemory>(built->event_source()));
  // The default event source reads from the very sink passed in as the events port, which is how a
  // delivery later finds the events of its run.
  EXPECT_EQ(std::get<facade_events::InMemory>(built->event_source()).sink, host.ports.events);
  const CanonicalHostLimits host_limits = canonical_host_limits();
  EXPECT_EQ(built->host_limits().max_nodes, host_limits.max_nodes);
  EXPECT_EQ(built->host_limits().max_wall_time_ms, host_limits.max_wall_time_ms);
}

TEST(CanonicalFacadeBuilder, LimitsAreTakenAsGivenUnlessAllZero) {
  Host host;
  // Separate from host.token, which facade() has already installed. The second with_limits call
  // must replace that token along with the limits.
  core::CancellationToken token;
  CanonicalFacade zero = host.facade().with_limits(CanonicalHostLimits{0, 0, 0, 0, 0}, token);
  EXPECT_EQ(zero.host_limits().max_tokens, kHostMaxTokens);
  EXPECT_EQ(zero.host_limits().max_tool_calls, kHostMaxToolCalls);
  EXPECT_EQ(zero.host_limits().max_nodes, kHostMaxNodes);
  EXPECT_EQ(zero.host_limits().max_cost_micro_usd, kHostMaxCostMicroUsd);
  // One non-zero field is enough to make the whole set literal. With 5 in the third place,
  // max_nodes is 5 and the other four limits are a real 0, not the host's ceiling.
  CanonicalFacade five = host.facade().with_limits(CanonicalHostLimits{0, 0, 5, 0, 0}, token);
  EXPECT_EQ(five.host_limits().max_tokens, 0U);
  EXPECT_EQ(five.host_limits().max_tool_calls, 0U);
  EXPECT_EQ(five.host_limits().max_nodes, 5U);
  EXPECT_EQ(five.host_limits().max_wall_time_ms, 0U);
  EXPECT_EQ(five.host_limits().max_cost_micro_usd, 0U);
  // The token is the one given: cancelling it is seen through the facade.
  token.cancel();
  EXPECT_TRUE(five.cancellation().is_cancelled());
}

TEST(CanonicalFacadeBuilder, StrategyProfileDerivesItsDescriptorUntilReplaced) {
  Host host;
  const auto config = testing::fallback_config();
  // An absent profile is accepted and leaves the built-in descriptor in place.
  CanonicalFacade facade = host.facade().with_strategy_profile(std::nullopt);
  EXPECT_EQ(facade.tool_dispatch(), builtin_conservative_profile().value());
  // The step consumes the facade and returns it, so the result is assigned back before the object
  // is read again.
  facade = std::move(facade).with_strategy_profile(config);
  EXPECT_EQ(facade.strategy_config(), config);
  EXPECT_EQ(facade.tool_dispatch(), derived_tool_dispatch(config));
  EXPECT_EQ(facade.tool_dispatch().mode, core::ToolDispatchMode::BlueprintDirect);
  core::ToolDispatchDescriptorV1 replacement = derived_tool_dispatch(config);
  // Changing only the mode is enough to make the replacement differ from the derived descriptor,
  // so the equality check below proves that the explicit one won.
  replacement.mode = core::ToolDispatchMode::JsonArgumentMaterialization;
  auto replaced = std::move(facade).with_tool_dispatch(replacement);
  ASSERT_TRUE(replaced.has_value());
  EXPECT_EQ(replaced->tool_dispatch(), replacement);
}

TEST(CanonicalFacadeBuilder, RefusedDescriptorIsADeliveryAssemblyError) {
  Host host;
  core::ToolDispatchDescriptorV1 descriptor = builtin_conservative_profile().value();
  // Only the schema version is wrong in this first case, so the message can name nothing else.
  descriptor.schema_version = "v2";
  auto refused = host.facade().with_tool_dispatch(descriptor);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), CanonicalFacadeErrorKind::DeliveryAssembly);
  EXPECT_EQ(refused.error().display(),
            "canonical delivery assembly failed: invalid tool dispatch descriptor: "
            "InvalidInput/unsupported_tool_dispatch_descriptor: v2");
  // The version is restored before the hash is broken. Otherwise the version check, which answered
  // first above, could hide the hash error.
  descriptor.schema_version = "v1";
  descriptor.profile_hash = "abc";
  auto short_hash = host.facade().with_tool_dispatch(descriptor);
  ASSERT_FALSE(short_hash.has_value());
  EXPECT_EQ(short_hash.error().display(),
            "canonical delivery assembly failed: invalid tool dispatch descriptor: "
            "InvalidInput/invalid_tool_dispatch_profile_hash: dispatch mode requires the complete effective profile hash");
}

// Pins the exact wording per error kind, since other tests compare whole messages. The solve kind
// puts its prefix before the text of the wrapped SolveError.
TEST(CanonicalFacadeError, DisplayTexts) {
  EXPECT_EQ(CanonicalFacadeError::delivery_assembly("m").display(), "canonical delivery assembly failed: m");
  EXPECT_EQ(CanonicalFacadeError::trace_mismatch("req-1", "trace-9").display(),
            "request id req-1 does not match bound trace trace-9");
  EXPECT_EQ(CanonicalFacadeError::solve(SolveError::cancelled()).display(), "canonical solve failed: solve cancelled");
  EXPECT_EQ(CanonicalFacadeError::delivery_projection("m").display(), "canonical delivery projection failed: m");
  EXPECT_EQ(CanonicalFacadeError::replay("m").display(), "canonical replay failed: m");
}

// ---- Whole solves through the facade ----

TEST(CanonicalFacade, SolvesAndDelivers) {
  Host host;
  auto delivery = host.facade().solve_and_deliver(request_for());
  ASSERT_TRUE(delivery.has_value()) << delivery.error().display();

  EXPECT_EQ(delivery->delivery_version, "canonical-delivery-v1");
  // The fixture's result record holds {"value":42}, yet the delivery exposes the bare 42 that was
  // verified and committed.
  EXPECT_EQ(delivery->internal_result.answer, json::Value(42));
  // The trace is built as trace id first, then run id. Both equal the request id because
  // request_for() supplied neither.
  EXPECT_EQ(delivery->internal_result.trace, (contracts::CompetitionResultV1Trace{"req-1", "req-1"}));
  // The model label is the facade's, whatever the run stored.
  EXPECT_EQ(delivery->runtime.model_revision, "injected-model-port");
  EXPECT_EQ(delivery->runtime.stop_reason, "completed");
  EXPECT_EQ(delivery->runtime.winner.source, "terminal_verifier");
  // The verifier's real audit receipt backs the delivery.
  ASSERT_FALSE(delivery->runtime.verifier_audit.empty());
  EXPECT_GE(host.ports.audit->issued_references().size(), 1U);

  // The run's events, in order, chained: received, the state changes, the
  // completion.
  std::vector<std::string> kinds;
  // find() yields a pointer that is dereferenced unchecked, so this relies on each public event
  // having a kind.
  for (const json::Value& event : delivery->public_trace) kinds.push_back(event.find("kind")->as_string());
  // Eight state changes are expected although the driver makes seven transitions: the first one is
  // announced before the driver starts.
  EXPECT_EQ(kinds, (std::vector<std::string>{"run_state_changed", "run_state_changed", "run_state_changed",
                                             "run_state_changed", "run_state_changed", "run_state_changed",
                                             "run_state_changed", "run_state_changed", "run_completed"}));
  EXPECT_TRUE(check_public_trace_chain(delivery->public_trace, "req-1", "req-1").has_value());
}

TEST(CanonicalFacade, RunWithoutEventsDeliversAnEmptyTrace) {
  Host host;
  // The driver still emits its events to the runtime. Only the source the delivery reads from
  // changes, and a run without public events must still deliver successfully.
  auto delivery = host.facade().with_event_source(facade_events::NoEvents{}).solve_and_deliver(request_for());
  ASSERT_TRUE(delivery.has_value()) << delivery.error().display();
  EXPECT_TRUE(delivery->public_trace.empty());
}

TEST(CanonicalFacade, CallerIdHoldingACredentialGivesAVerifiableChain) {
  Host host;
  // Both ids carry text that redaction rewrites. The expected ids are computed with the same
  // redact_secrets call instead of being spelled out, so the test does not depend on the
  // replacement text.
  auto delivery = host.facade().solve_and_deliver(request_for("caller-token=abc", "trace-token=abc"));
  ASSERT_TRUE(delivery.has_value()) << delivery.error().display();
  const std::string run_id = core::redact_secrets("caller-token=abc");
  const std::string trace_id = core::redact_secrets("trace-token=abc");
  EXPECT_EQ(delivery->internal_result.trace.run_id, run_id);
  EXPECT_EQ(delivery->runtime.run_id, run_id);
  EXPECT_EQ(delivery->runtime.trace_id, trace_id);
  // The chain must verify against the redacted ids, the only ones a reader of the delivery gets to
  // see.
  auto verified = check_public_trace_chain(delivery->public_trace, run_id, trace_id);
  ASSERT_TRUE(verified.has_value()) << verified.error();
  // A successful check returns the chain, and it must match the delivered trace element for
  // element.
  EXPECT_EQ(*verified, delivery->public_trace);
  // Searches the serialised delivery as a whole, so a raw id left in any field would be found, not
  // just in the ones compared above.
  EXPECT_EQ(json::to_text(*delivery).find("token=abc"), std::string::npos);
}

TEST(CanonicalFacade, FailedRunIsASolveError) {
  // The verifier says fail: the driver stops the run.
  Host host;
  // Replaced before facade() is called, because the builder is given the ports at that moment. The
  // fake chat client is not consulted for this verdict.
  host.ports.verifier = std::make_shared<testing::FakeVerifierPort>(
      VerifierDecision{VerificationStatus::Fail, "The candidate does not satisfy the obligation.", {}});
  auto delivery = host.facade().solve_and_deliver(request_for());
  ASSERT_FALSE(delivery.has_value());
  EXPECT_EQ(delivery.error().kind(), CanonicalFacadeErrorKind::Solve);
  EXPECT_EQ(delivery.error().display(), "canonical solve failed: verification rejected at verify-final with status fail");
  // The run entry closed the run with its terminal event.
  const auto events = host.ports.events->events().value();
  ASSERT_FALSE(events.empty());
  // The driver returns its error without emitting an event, so this closing event has to come from
  // the code that called it.
  EXPECT_EQ(events.back().kind, "run_verification_rejected");
}

TEST(CanonicalFacade, WithoutADriverTheRunFailsOrderly) {
  Host host;
  // A default-constructed driver is empty and overrides the scripted one. The run must answer with
  // a named solve error instead of calling it.
  auto delivery = host.facade().with_driver(CanonicalRunDriver()).solve_and_deliver(request_for());
  ASSERT_FALSE(delivery.has_value());
  EXPECT_EQ(delivery.error().kind(), CanonicalFacadeErrorKind::Solve);
  EXPECT_NE(delivery.error().message().find("solve_pipeline_stage_missing"), std::string::npos)
      << delivery.error().display();
}

TEST(CanonicalFacade, RejectedConfigurationStopsBeforeTheRun) {
  Host host;
  auto config = testing::fallback_config();
  config.budget.initial.max_nodes = std::nullopt;  // an incomplete initial budget
  int calls = 0;
  // The second with_driver call replaces Host's driver with one that counts, so zero calls shows
  // that the profile was refused first.
  auto delivery = host.facade().with_strategy_profile(config).with_driver(scripted_driver(&calls))
                      .solve_and_deliver(request_for());
  ASSERT_FALSE(delivery.has_value());
  EXPECT_TRUE(delivery.error().display().starts_with(
      "canonical solve failed: strategy profile rejected before model dispatch: "))
      << delivery.error().display();
  EXPECT_EQ(calls, 0);
  // Even the first state change is absent: the refusal precedes the run's first event.
  EXPECT_TRUE(host.ports.events->events().value().empty());
}

TEST(CanonicalFacade, CancelledTokenStopsTheRun) {
  Host host;
  int calls = 0;
  CanonicalFacade facade = host.facade().with_driver(scripted_driver(&calls));
  // Cancelled after the facade was built, so the test also shows that the facade watches the
  // shared token rather than its state at construction.
  host.token.cancel();
  auto delivery = std::move(facade).solve_and_deliver(request_for());
  ASSERT_FALSE(delivery.has_value());
  EXPECT_EQ(delivery.error().display(), "canonical solve failed: solve cancelled");
  EXPECT_EQ(calls, 0);
}

// ---- Trace binding: the request check, the archive and the replay ----

struct BoundTrace {
  explicit BoundTrace(std::string_view name) {
    // The directory is set while the adapter is still mutable; the member then exposes it as
    // const, so a test cannot repoint it later.
    auto a = std::make_shared<FileTraceAdapter>();
    a->trace_dir = scratch_dir(name);
    adapter = a;
  }
  std::shared_ptr<const FileTraceAdapter> adapter;
};

TEST(CanonicalFacade, BoundTraceRequiresTheRequestToNameIt) {
  BoundTrace bound("bound_mismatch");
  struct Case {
    std::optional<std::string> run_id;
    std::optional<std::string> trace_id;
  };
  // Each case breaks the match in one way: no run id, no trace id, another trace id, and one
  // differing only in letter case. The first shows that naming the right trace is not enough
  // without a run id.
  for (const Case& c : {Case{std::nullopt, "trace-1"}, Case{"run-1", std::nullopt}, Case{"run-1", "trace-2"},
                        Case{"run-1", "Trace-1"}}) {
    Host host;
    int calls = 0;
    auto delivery = host.facade()
                        .with_trace_binding(TraceBinding{bound.adapter, "trace-1"})
                        .with_driver(scripted_driver(&calls))
                        .solve_and_deliver(request_for(c.run_id, c.trace_id));
    ASSERT_FALSE(delivery.has_value());
    // The error names the request and the bound trace, not the trace id the request offered, so
    // one expected value fits the four cases.
    EXPECT_EQ(delivery.error(), CanonicalFacadeError::trace_mismatch("req-1", "trace-1"));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(host.ports.events->events().value().empty());
  }
  // Checked once after the loop: the cases share one directory, and none of them may have written
  // to it.
  EXPECT_TRUE(fs::is_empty(bound.adapter->trace_dir));
}

TEST(CanonicalFacade, BoundTraceArchivesResultAndManifest) {
  BoundTrace bound("bound_archive");
  Host host;
  auto delivery = host.facade()
                      .with_trace_binding(TraceBinding{bound.adapter, "trace-1"})
                      .solve_and_deliver(request_for("run-1", "trace-1"));
  ASSERT_TRUE(delivery.has_value()) << delivery.error().display();

  const fs::path result_path = bound.adapter->trace_dir / "trace-1.result.json";
  const fs::path manifest_path = bound.adapter->trace_dir / "trace-1.manifest.json";
  ASSERT_TRUE(fs::exists(result_path));
  ASSERT_TRUE(fs::exists(manifest_path));
  // Kept as raw bytes because the manifest's hash is compared with the file exactly as stored;
  // parsing and writing it again could change the bytes.
  const std::string result_bytes = test_support::slurp(result_path);
  auto manifest = json::read_text<contracts::RunManifestV1>(test_support::slurp(manifest_path));
  ASSERT_TRUE(manifest.has_value());
  EXPECT_EQ(manifest->run_id, "run-1");
  EXPECT_EQ(manifest->trace_id, "trace-1");
  EXPECT_EQ(manifest->model, "injected-model-port");
  EXPECT_EQ(manifest->profile, "competition-blueprint-v1");
  // No trace event file: the chain of no events.
  EXPECT_EQ(manifest->artifact_hashes.at("public_events"), core::sha256_hex("reasoning-event-chain-v1:empty"));
  EXPECT_EQ(manifest->artifact_hashes.at("competition_result"), core::sha256_hex(result_bytes));
  auto archived = json::read_text<contracts::CompetitionResultV1>(result_bytes);
  ASSERT_TRUE(archived.has_value());
  EXPECT_EQ(archived->trace, (contracts::CompetitionResultV1Trace{"trace-1", "run-1"}));

  // A second solve of the same trace cannot overwrite it.
  Host again;
  auto second = again.facade()
                    .with_trace_binding(TraceBinding{bound.adapter, "trace-1"})
                    .solve_and_deliver(request_for("run-1", "trace-1"));
  ASSERT_FALSE(second.has_value());
  // The path depends on the machine and may contain text that redaction alters, so the expected
  // message passes through the same function.
  EXPECT_EQ(second.error().display(),
            "canonical solve failed: trace archive failed: " +
                core::redact_secrets("create immutable artifact " + result_path.string() + ": File exists (os error 17)"));
  EXPECT_EQ(test_support::slurp(result_path), result_bytes);
}

TEST(CanonicalFacade, WithoutATraceBindingNoFileIsWritten) {
  // The directory is never handed to the facade. The request does name a trace, which shows that
  // an id alone does not start archiving.
  BoundTrace bound("unbound");
  Host host;
  ASSERT_TRUE(host.facade().solve_and_deliver(request_for("run-1", "trace-1")).has_value());
  EXPECT_TRUE(fs::is_empty(bound.adapter->trace_dir));
}

TEST(CanonicalFacade, EventsReplayedFromATraceFile) {
  BoundTrace bound("replay");
  const json::Value event = testing::parse_json(R"({"kind":"run_completed","summary":"Run completed."})");
  // The hash of the first link: sequence 1, no previous hash. The line written below must carry
  // the same sequence, previous hash and event, or the chain would not verify.
  const std::string hash = public_event_hash(1, "", event);
  {
    // The inner scope closes the stream, which flushes the line to disk before the facade reads
    // the file.
    std::ofstream out(bound.adapter->trace_dir / "trace-1.jsonl");
    out << R"({"sequence":1,"event":{"kind":"run_completed","summary":"Run completed."},"prev_hash":"","event_hash":")"
        << hash << "\"}\n";
  }
  Host host;
  auto delivery = host.facade()
                      .with_event_source(facade_events::TraceFile{bound.adapter, "trace-1"})
                      .solve_and_deliver(request_for());
  ASSERT_TRUE(delivery.has_value()) << delivery.error().display();
  // One event only: those the driver emitted during this solve stay out, because the file is the
  // source of the trace.
  ASSERT_EQ(delivery->public_trace.size(), 1U);
  EXPECT_EQ(delivery->public_trace[0].find("kind")->as_string(), "run_completed");

  // A broken file is a replay error.
  {
    std::ofstream out(bound.adapter->trace_dir / "trace-2.jsonl");
    // The first line claims sequence 2 where a chain has to start at 1. The hash does not fit this
    // event either, but the message reports the sequence.
    out << R"({"sequence":2,"event":{},"prev_hash":"","event_hash":")" << hash << "\"}\n";
  }
  Host broken;
  auto replayed = broken.facade()
                      .with_event_source(facade_events::TraceFile{bound.adapter, "trace-2"})
                      .solve_and_deliver(request_for());
  ASSERT_FALSE(replayed.has_value());
  EXPECT_EQ(replayed.error().kind(), CanonicalFacadeErrorKind::Replay);
  EXPECT_EQ(replayed.error().display(),
            "canonical replay failed: " +
                core::redact_secrets("trace " + (bound.adapter->trace_dir / "trace-2.jsonl").string() +
                                     " line 1 has missing or duplicate sequence: expected 1, got 2"));
}

}  // namespace
}  // namespace pellrun::orchestrator
