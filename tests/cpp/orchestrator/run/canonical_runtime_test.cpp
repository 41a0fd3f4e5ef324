/*
 * Drives a CanonicalRuntime held by a FakeRuntime through its defaults, setters, event emission,
 * limit checks, failure trace and reset, then checks the publication ledger and the callback note
 * on their own. An emitted event gets the caller's counter plus one and passes the sink, then the
 * publication ledger, then the state policy trace. A refusal at the sink or the ledger ends that
 * path, so the tests compare what each stage kept. The counter belongs to the caller and is passed
 * by reference, which lets consecutive events share one numbering. Run state does not carry over
 * between tests, since each builds its own fixtures.
 */
#include "orchestrator/run/canonical_runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "cpp/orchestrator/run/runtime_fakes.h"
#include "orchestrator/run/callback_envelope_note.h"

namespace pellrun::orchestrator {
namespace {

using testing::FakeRuntime;
using testing::test_root;

// The point where the event counter saturates: the tests approach it from one below and also start
// on it.
constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();

// Compares field by field, so a field added to CanonicalHostLimits must be added here too, or a
// difference in it would pass unnoticed.
bool same_limits(const CanonicalHostLimits& a, const CanonicalHostLimits& b) {
  return a.max_tokens == b.max_tokens && a.max_tool_calls == b.max_tool_calls && a.max_nodes == b.max_nodes &&
         a.max_wall_time_ms == b.max_wall_time_ms && a.max_cost_micro_usd == b.max_cost_micro_usd;
}

// The error must hold a NodeFailed and must outlive the returned reference, which points into it.
// EXPECT_NE is used because gtest's ASSERT macros need a function returning void.
const solve_error::NodeFailed& node_failed(const SolveError& error) {
  const auto* failed = error.get_if<solve_error::NodeFailed>();
  EXPECT_NE(failed, nullptr) << error.display();
  return *failed;
}

TEST(CanonicalRuntime, StartsUnconfigured) {
  FakeRuntime f;
  const CanonicalRuntime& rt = *f.runtime;
  EXPECT_FALSE(rt.deadline().has_value());
  EXPECT_FALSE(rt.cancellation().is_cancelled());
  EXPECT_EQ(rt.cancellation().depth(), 0U);
  // Compared with a fresh call instead of fixed numbers, because canonical_host_limits() reads
  // environment variables that may be set where the tests run.
  EXPECT_TRUE(same_limits(rt.host_limits(), canonical_host_limits()));
  EXPECT_FALSE(rt.strategy_config().has_value());
  EXPECT_FALSE(rt.tool_dispatch().has_value());
  EXPECT_EQ(rt.argument_materializer(), nullptr);
  EXPECT_FALSE(rt.synthesis_envelope_repair());
  EXPECT_EQ(rt.run_usage().snapshot(), RunUsageSnapshot{});
  EXPECT_EQ(rt.ledger_usage()->load(), contracts::RequestBudgetUsage{});
  // The run ledger has no trace id until reset_run_state() supplies one.
  EXPECT_FALSE(rt.run_ledger()->trace_id().has_value());
  // Zero stands for "nothing published yet", so the first event, number 1, already counts as
  // growing.
  EXPECT_EQ(rt.publication_ledger().last_sequence(), 0U);
  EXPECT_TRUE(rt.state_policy_trace_snapshot().empty());
  EXPECT_EQ(rt.terminal_candidate_commit(), nullptr);
}

TEST(CanonicalRuntime, RequestControlsReplaceDeadlineTokenAndLimitsTogether) {
  FakeRuntime f;
  core::CancellationToken token;
  // Five different values, so two swapped fields would fail the comparison.
  const CanonicalHostLimits limits{1, 2, 3, 4, 5};
  f.runtime->with_request_controls(RequestControls{.deadline = 77, .cancellation = token, .host_limits = limits});
  EXPECT_EQ(f.runtime->deadline(), std::optional<std::uint64_t>(77));
  // Identity matters here, not equal state: cancelling the caller's token has to be seen by the
  // runtime.
  EXPECT_TRUE(f.runtime->cancellation().same_token(token));
  EXPECT_TRUE(same_limits(f.runtime->host_limits(), limits));
}

TEST(CanonicalRuntime, ToolDispatchIsValidatedBeforeItIsInstalled) {
  FakeRuntime f;
  const std::string hash(64, 'a');
  // The hash is well formed, so only the schema version can cause this refusal.
  auto refused = f.runtime->with_tool_dispatch(
      core::ToolDispatchDescriptorV1{.schema_version = "v2", .mode = {}, .profile_hash = hash});
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().code(), "unsupported_tool_dispatch_descriptor");
  EXPECT_FALSE(f.runtime->tool_dispatch().has_value());

  // Now the version is right and the hash has 3 characters instead of 64, which isolates the
  // second check and its own error code.
  auto short_hash = f.runtime->with_tool_dispatch(
      core::ToolDispatchDescriptorV1{.schema_version = "v1", .mode = {}, .profile_hash = "abc"});
  ASSERT_FALSE(short_hash.has_value());
  EXPECT_EQ(short_hash.error().code(), "invalid_tool_dispatch_profile_hash");

  const core::ToolDispatchDescriptorV1 good{.schema_version = "v1",
                                            .mode = core::ToolDispatchMode::JsonArgumentMaterialization,
                                            .profile_hash = hash};
  ASSERT_TRUE(f.runtime->with_tool_dispatch(good).has_value());
  // The whole descriptor is compared, so a mode or hash lost during installation would show up.
  EXPECT_EQ(f.runtime->tool_dispatch(), good);
}

TEST(CanonicalRuntime, SharedRunUsageIsTheOneTheRunWrites) {
  FakeRuntime f;
  auto shared = std::make_shared<RunUsage>();
  // The runtime shares the object instead of copying it: a node recorded through run_usage() is
  // then visible through the pointer the test kept.
  f.runtime->set_run_usage(shared);
  f.runtime->run_usage().record_node();
  EXPECT_EQ(shared->snapshot().nodes, 1U);
  f.runtime->set_synthesis_envelope_repair(true);
  EXPECT_TRUE(f.runtime->synthesis_envelope_repair());
}

TEST(EmitEvent, NumbersEventsFromOneAndRecordsThemEverywhere) {
  FakeRuntime f;
  const auto root = test_root();
  // Starts at zero because emit_event adds one before using the number: 0 gives 1 for the first
  // event, and after three events the counter reads 3.
  std::uint64_t sequence = 0;
  ASSERT_TRUE(f.runtime->emit_event(root, sequence, "planner_augmentation", "first", {"ref://a"}, "planner"));
  ASSERT_TRUE(f.runtime->emit_event(root, sequence, "planner_augmentation", "second", {}, std::nullopt));
  ASSERT_TRUE(f.runtime->emit_event(root, sequence, "graph_compiled", "third", {"x", "y"}, std::nullopt));
  EXPECT_EQ(sequence, 3U);

  const auto kept = f.sink->kept();
  ASSERT_EQ(kept.size(), 3U);
  EXPECT_EQ(kept[0], (PublicTraceEvent{1, "planner_augmentation", "first", {"ref://a"}, "planner"}));
  EXPECT_EQ(kept[1], (PublicTraceEvent{2, "planner_augmentation", "second", {}, std::nullopt}));
  // Numbering runs across kinds, so the first graph_compiled event is number 3, not 1.
  EXPECT_EQ(kept[2].sequence, 3U);

  // Two events of one kind both pass: kinds form a set, only numbers must grow.
  EXPECT_EQ(f.runtime->publication_ledger().last_sequence(), 3U);
  // The set is sorted by name, so graph_compiled comes first although it was published last.
  EXPECT_EQ(f.runtime->publication_ledger().published_kinds(),
            (std::set<std::string, std::less<>>{"graph_compiled", "planner_augmentation"}));

  const auto trace = f.runtime->state_policy_trace_snapshot();
  ASSERT_EQ(trace.size(), 3U);
  // Trace entries place the sequence number last, while sink events place it first; keep this in
  // mind when editing the positional initializers.
  EXPECT_EQ(trace[0], (StatePolicyTraceEntry{"planner_augmentation", "first", {"ref://a"}, 1}));
  EXPECT_EQ(trace[2], (StatePolicyTraceEntry{"graph_compiled", "third", {"x", "y"}, 3}));
}

TEST(EmitEvent, SinkRefusalStopsWithNodeFailedAndConsumesNoNumber) {
  FakeRuntime f;
  const auto root = test_root();
  std::uint64_t sequence = 0;
  ASSERT_TRUE(f.runtime->emit_event(root, sequence, "a", "kept", {}, std::nullopt));
  // Refusal is chosen by kind, so the same sink can accept one event and turn down the next within
  // a single run.
  f.sink->refused_kinds = {"refused"};

  auto refused = f.runtime->emit_event(root, sequence, "refused", "dropped", {}, "planner");
  ASSERT_FALSE(refused.has_value());
  const auto& failed = node_failed(refused.error());
  // The node passed to emit_event becomes the failing node, while the component tells which stage
  // refused.
  EXPECT_EQ(failed.node_id, "planner");
  EXPECT_EQ(failed.component, "event_sink");
  EXPECT_EQ(failed.error.code(), "fake_sink_refused");
  // The counter advances only once the sink has accepted the event, so it still holds the 1 from
  // the first event.
  EXPECT_EQ(sequence, 1U);

  auto without_node = f.runtime->emit_event(root, sequence, "refused", "dropped", {}, std::nullopt);
  ASSERT_FALSE(without_node.has_value());
  // With no node given, the failure is attributed to the fixed name "runtime", so a sink failure
  // still carries a node id.
  EXPECT_EQ(node_failed(without_node.error()).node_id, "runtime");

  // The next accepted event reuses the number the refused ones did not take.
  ASSERT_TRUE(f.runtime->emit_event(root, sequence, "b", "kept", {}, std::nullopt));
  // The refused event had been offered to the sink as number 2, the same number the later accepted
  // event ends up with.
  EXPECT_EQ(f.sink->attempts[1].sequence, 2U);
  EXPECT_EQ(f.sink->kept().back().sequence, 2U);
  // Only "a" and "b" reach the trace; the two refusals between them leave nothing there or among
  // the published kinds.
  EXPECT_EQ(f.runtime->state_policy_trace_snapshot().size(), 2U);
  EXPECT_EQ(f.runtime->publication_ledger().published_kinds().count("refused"), 0U);
}

TEST(EmitEvent, ACancelledContextIsRefusedByTheSink) {
  FakeRuntime f;
  core::CancellationToken token;
  // The token is cancelled before the context is built from it, so the sink sees a cancelled
  // context at its very first event.
  token.cancel();
  std::uint64_t sequence = 0;
  auto refused = f.runtime->emit_event(test_root(token), sequence, "a", "m", {}, std::nullopt);
  ASSERT_FALSE(refused.has_value());
  // Cancellation at this stage arrives wrapped in NodeFailed, with the reason in the inner code,
  // so a caller has to look inside to tell it from other sink failures.
  EXPECT_EQ(node_failed(refused.error()).error.code(), "operation_cancelled");
  EXPECT_EQ(sequence, 0U);
}

TEST(EmitEvent, SaturatedCounterIsRefusedByThePublicationLedger) {
  FakeRuntime f;
  const auto root = test_root();
  // The sink keeps the first event whatever its number; the ledger then
  // holds the largest number, and the next saturated one equals it.
  std::uint64_t sequence = kMax64 - 1;
  // 18446744073709551614 plus one is exactly the largest 64-bit value, so this step succeeds
  // without saturating.
  ASSERT_TRUE(f.runtime->emit_event(root, sequence, "a", "m", {}, std::nullopt));
  EXPECT_EQ(sequence, kMax64);

  FakeRuntime g;
  std::uint64_t at_max = kMax64;
  // Publishing directly puts the largest number into the ledger without touching the sink, the
  // trace or the local counter.
  ASSERT_TRUE(g.runtime->publication_ledger().publish(kMax64, "earlier"));
  // The counter is already at the maximum, so adding one leaves it there instead of wrapping to 0.
  // The ledger then sees an equal number and refuses it.
  auto refused = g.runtime->emit_event(root, at_max, "b", "m", {}, std::nullopt);
  ASSERT_FALSE(refused.has_value());
  const auto& failed = node_failed(refused.error());
  // A ledger refusal uses its own node and component names, not the "runtime" fallback seen for
  // the sink, so the two stages can be told apart.
  EXPECT_EQ(failed.node_id, "publication");
  EXPECT_EQ(failed.component, "fact_publication");
  EXPECT_EQ(failed.error.kind(), core::PortErrorKind::Internal);
  EXPECT_EQ(failed.error.code(), "publication_sequence_not_monotonic");
  EXPECT_EQ(failed.error.message(), "sequence 18446744073709551615 followed 18446744073709551615");
  // The sink kept the event before the ledger refused it; the trace did not.
  EXPECT_EQ(g.sink->kept().size(), 1U);
  EXPECT_TRUE(g.runtime->state_policy_trace_snapshot().empty());
}

TEST(PublicationLedger, AcceptsOnlyGrowingNumbers) {
  PublicationLedger ledger;
  ASSERT_TRUE(ledger.publish(1, "a"));
  // Gaps are allowed and a kind may repeat: going from 1 to 5 passes because only growth is
  // required.
  ASSERT_TRUE(ledger.publish(5, "a"));
  auto equal = ledger.publish(5, "b");
  ASSERT_FALSE(equal.has_value());
  EXPECT_EQ(node_failed(equal.error()).error.message(), "sequence 5 followed 5");
  // The message still says "followed 5": the refused publish before it did not move the last
  // number, and neither "b" nor "c" joins the kinds.
  auto smaller = ledger.publish(2, "c");
  ASSERT_FALSE(smaller.has_value());
  EXPECT_EQ(node_failed(smaller.error()).error.message(), "sequence 2 followed 5");
  EXPECT_EQ(ledger.last_sequence(), 5U);
  EXPECT_EQ(ledger.published_kinds(), (std::set<std::string, std::less<>>{"a"}));

  ledger.reset();
  EXPECT_EQ(ledger.last_sequence(), 0U);
  EXPECT_TRUE(ledger.published_kinds().empty());
  // Number 1 was used before the reset and is accepted again, since growth is measured from zero
  // once more.
  EXPECT_TRUE(ledger.publish(1, "z"));
}

TEST(CanonicalRuntime, CheckHostLimitsMeasuresWallTimeFromTheStart) {
  FakeRuntime f;
  // Zero switches a limit off, so only the node count and the wall time can refuse in this test.
  f.set_host_limits(CanonicalHostLimits{.max_tokens = 0, .max_tool_calls = 0, .max_nodes = 1,
                                        .max_wall_time_ms = 60000, .max_cost_micro_usd = 0});
  const auto now = std::chrono::steady_clock::now();
  // The argument is the start of the run. With a start taken just now, the elapsed time is far
  // below 60000 ms.
  EXPECT_TRUE(f.runtime->check_host_limits(now));

  f.runtime->run_usage().record_node();
  EXPECT_TRUE(f.runtime->check_host_limits(now));  // nodes equal to the limit
  f.runtime->run_usage().record_node();
  // Two nodes against a limit of one: counts are refused only when they exceed the limit.
  auto over_nodes = f.runtime->check_host_limits(now);
  ASSERT_FALSE(over_nodes.has_value());
  EXPECT_EQ(over_nodes.error().kind(), SolveErrorKind::BudgetExhausted);

  FakeRuntime g;
  g.set_host_limits(CanonicalHostLimits{0, 0, 0, 60000, 0});
  // Moving the start 60000 ms into the past makes the elapsed time at least the limit without any
  // waiting, and wall time is already refused at equality.
  auto over_wall = g.runtime->check_host_limits(now - std::chrono::milliseconds(60000));
  ASSERT_FALSE(over_wall.has_value());
  EXPECT_EQ(over_wall.error().kind(), SolveErrorKind::BudgetExhausted);
  // The check also stores the elapsed time it measured in the run usage, even when it refuses.
  EXPECT_GE(g.runtime->run_usage().snapshot().wall_ms, 60000U);
}

TEST(CanonicalRuntime, FailureTraceOperations) {
  FakeRuntime f;
  CanonicalRuntime& rt = *f.runtime;
  rt.record_attempt(core::FailureAction::Retry, "planner:blueprint:attempt:2", true);
  rt.record_attempt(core::FailureAction::Raise, "refused", false);  // Raise is not a recovery
  rt.record_attempt(core::FailureAction::Recover, "   ", false);    // blank operation
  rt.record_recovery("portfolio:fallback-to-blueprint-reason");
  // A cause has to be logged before the trace can finish with a rejected outcome; the second
  // fixture below shows the refusal without one.
  record_failure(rt.failure_log(), SolveError::result_missing());

  auto finished = rt.finish_failure_trace(core::RunOutcome::VerificationRejected);
  ASSERT_TRUE(finished.has_value());
  // Four calls leave two entries, because the Raise and the blank operation are dropped. Dropped
  // calls take no number, so the kept ones are 1 and 2.
  ASSERT_EQ(finished->recovery_attempts.size(), 2U);
  EXPECT_EQ(finished->recovery_attempts[0],
            (core::RecoveryAttempt{"planner:blueprint:attempt:2", 1, core::FailureAction::Retry, true}));
  // record_recovery() takes only an operation; the entry gets the Recover action and a false flag.
  EXPECT_EQ(finished->recovery_attempts[1],
            (core::RecoveryAttempt{"portfolio:fallback-to-blueprint-reason", 2, core::FailureAction::Recover, false}));
  ASSERT_EQ(finished->records.size(), 1U);
  EXPECT_EQ(finished->first_causal_failure, finished->records[0]);
  EXPECT_EQ(finished->final_stop_reason, core::RunOutcome::VerificationRejected);

  // A trace can be finished once. A second call is refused even with a different outcome, so the
  // first stop reason stands.
  auto again = rt.finish_failure_trace(core::RunOutcome::Completed);
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().code(), "failure_trace_already_finished");

  FakeRuntime g;
  // Nothing was logged in this fixture, so a cancelled outcome has no first causal failure to
  // point to.
  auto missing_cause = g.runtime->finish_failure_trace(core::RunOutcome::Cancelled);
  ASSERT_FALSE(missing_cause.has_value());
  EXPECT_EQ(missing_cause.error().code(), "terminal_failure_missing_cause");
}

TEST(CanonicalRuntime, ResetRunStateStartsEveryRecordOver) {
  FakeRuntime f;
  CanonicalRuntime& rt = *f.runtime;
  std::uint64_t sequence = 0;
  // Each record is filled before the reset, so one that reset_run_state() skipped would still show
  // its old content below.
  ASSERT_TRUE(rt.emit_event(test_root(), sequence, "a", "m", {}, std::nullopt));
  rt.run_usage().record_tool_call();
  rt.ledger_usage()->store(contracts::RequestBudgetUsage{.model_calls = 3});
  record_failure(rt.failure_log(), SolveError::dependency_stall());
  // The admission is still held while the state is reset, so the open count of zero afterwards
  // does not depend on its holder letting go.
  AdmissionToken token = rt.run_ledger()->open(AdmissionKind::Graph);

  rt.reset_run_state("trace-2");
  EXPECT_EQ(rt.run_usage().snapshot(), RunUsageSnapshot{});
  EXPECT_EQ(rt.ledger_usage()->load(), contracts::RequestBudgetUsage{});
  EXPECT_TRUE(rt.failure_log().snapshot().failures().empty());
  EXPECT_TRUE(rt.state_policy_trace_snapshot().empty());
  EXPECT_EQ(rt.publication_ledger().last_sequence(), 0U);
  EXPECT_TRUE(rt.publication_ledger().published_kinds().empty());
  // The run ledger is fetched again after the reset, so the check holds whether the reset clears
  // the object or replaces it.
  EXPECT_EQ(rt.run_ledger()->trace_id(), std::optional<std::string>("trace-2"));
  EXPECT_EQ(rt.run_ledger()->open_count(), 0U);
  EXPECT_EQ(rt.terminal_candidate_commit(), nullptr);
}

TEST(CallbackEnvelopeNote, GivenNoteOrTheSynthesisNote) {
  // A given note wins even for the "synthesize" callback, which has a default of its own.
  EXPECT_EQ(callback_envelope_note("own note", "synthesize"), std::optional<std::string>("own note"));
  EXPECT_EQ(callback_envelope_note(std::nullopt, "synthesize"),
            std::optional<std::string>("Terminal synthesis callback returned an envelope requiring canonical "
                                       "validation."));
  // The name is matched exactly: one trailing space is enough to lose the default note.
  EXPECT_EQ(callback_envelope_note(std::nullopt, "synthesize "), std::nullopt);
  EXPECT_EQ(callback_envelope_note(std::nullopt, "reason"), std::nullopt);
  // An empty string counts as a given note and is passed on, unlike an absent one.
  EXPECT_EQ(callback_envelope_note(std::string(), "reason"), std::optional<std::string>(""));
}

}  // namespace
}  // namespace pellrun::orchestrator
