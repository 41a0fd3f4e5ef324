/*
 * Exercises the optional theorem-first step that runs ahead of blueprint planning. When the
 * strategy config has a theorem-direct module, the stage asks the model for an intent, parses it,
 * lowers it, publishes two events and returns both JSON values. A failed model call or a rejected
 * reply costs only one "unavailable" event and an empty result, so planning goes on. An oversized
 * prompt, a refused reservation or a refused event comes back as a SolveError and ends the run.
 * The text checks at the centre guard what a rejected reply may leave in the public history.
 */
#include "orchestrator/solve/theorem_intent_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpp/orchestrator/solve/planning_fakes.h"
#include "json/writer.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {
namespace {

using core::PortErrorKind;
using reasoning::TheoremIntentError;
using testing::PlanningHarness;
using testing::port_error;

// Holds one candidate with a substitution, tier d1 and cluster analysis; the events show the last
// two as "D1" and "Analysis". The rejection test edits a copy of this text, so the schema version
// must stay its first occurrence of that string.
constexpr std::string_view kValidIntent =
    R"({"schema_version":"theorem-intent-ir-v1","capability_cluster":"analysis","difficulty_tier":"d1",)"
    R"("target_type":"limit value","theorem_candidates":[{"name":"Fermat","applicability":"p prime",)"
    R"("substitution":[{"symbol":"p","value":"7"}]}],"verification_plan":"check mod 7"})";

// An intent without candidates or risk flags: its lowering holds only the
// verification-plan obligation and the cluster's shadow.
constexpr std::string_view kBareIntent =
    R"({"schema_version":"theorem-intent-ir-v1","capability_cluster":"geometry_topology",)"
    R"("difficulty_tier":"d3","target_type":"t","verification_plan":""})";

contracts::StrategyPortfolioConfigV1 config_with_modules(std::vector<std::string> module_ids) {
  contracts::StrategyPortfolioConfigV1 config;
  for (std::string& id : module_ids) {
    contracts::StrategyPortfolioConfigV1ModuleItem module;
    // The instance id is built first because the next line moves the string away; swapped, it
    // would be made from a moved-from id.
    module.instance_id = id + "-1";
    module.module_id = std::move(id);
    module.module_version = "1.0.0";
    config.modules.push_back(std::move(module));
  }
  return config;
}

// Call this before run_stage, as the stage reads the config when it runs. The wanted module comes
// second, so looking at the first entry alone would not find it.
void enable_theorem_module(PlanningHarness& h) {
  h.runtime().set_strategy_config(config_with_modules({"direct", "theorem-direct"}));
}

// The result has three outcomes: an error ends the run, a value holding an empty optional means no
// intent and normal planning, and a filled optional carries the intent with its lowering. Tests
// therefore check has_value() on both levels.
std::expected<std::optional<TheoremIntentValues>, SolveError> run_stage(PlanningHarness& h) {
  return run_theorem_intent_stage(h.scope(), h.planner, h.problem(), *h.ledger);
}

// Covers a missing config and one with near misses. The module id must match exactly, so a longer
// name such as theorem-direct-v2 or another letter case does not switch the stage on. A skip
// leaves no event, no charge and no open reservation.
TEST(TheoremIntentStage, IsSkippedWithoutATheoremDirectModule) {
  for (const auto& config : {std::optional<contracts::StrategyPortfolioConfigV1>(),
                             std::optional(config_with_modules({"direct", "theorem-direct-v2", "Theorem-Direct"}))}) {
    PlanningHarness h;  // its model port fails the test on any turn
    h.runtime().set_strategy_config(config);
    auto result = run_stage(h);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
    EXPECT_TRUE(h.event_kinds().empty());
    EXPECT_EQ(h.ledger->committed_usage()->model_calls, 0U);
    EXPECT_EQ(h.ledger->open_reservations(), 0U);
    EXPECT_TRUE(h.failure_trace().failures().empty());
  }
}

TEST(TheoremIntentStage, AnAcceptedIntentIsLoweredPublishedAndReturned) {
  PlanningHarness h;
  enable_theorem_module(h);
  h.model->reply("theorem_intent", std::string(kValidIntent));
  auto result = run_stage(h);
  ASSERT_TRUE(result.has_value());
  ASSERT_TRUE(result->has_value());
  const TheoremIntentValues& values = **result;

  ASSERT_EQ(h.model->requests.size(), 1U);
  EXPECT_EQ(h.model->requests[0].operation, "theorem_intent");
  EXPECT_EQ(h.model->requests[0].response_schema_id, "theorem-intent-ir-v1.json");
  // The prompt must be the renderer's output byte for byte, since its size also sets the token
  // charge checked below.
  EXPECT_EQ(h.model->requests[0].prompt, reasoning::render_theorem_intent_prompt(h.problem()));
  EXPECT_EQ(h.model->context_operations[0], "planner");
  // The charge is the prompt's length in bytes plus a flat 768, so a 1000-byte prompt would cost
  // 1768 tokens whatever the length of the reply.
  EXPECT_EQ(h.ledger->committed_usage()->tokens, h.model->requests[0].prompt.size() + 768);

  // The returned intent is the parsed form written back to JSON, not the model's raw text, so the
  // expected value goes through the same parser.
  const json::Value intent = json::to_value(reasoning::parse_theorem_intent(kValidIntent).value());
  EXPECT_EQ(json::to_compact_string(values.intent), json::to_compact_string(intent));
  const auto* lowering = values.lowering.if_object();
  ASSERT_NE(lowering, nullptr);
  EXPECT_EQ(lowering->find("schema_version")->as_string(), "theorem-intent-lowering-v1");
  // The counts are read from the returned lowering, so the summary is checked against the data it
  // describes and not against fixed numbers.
  const std::size_t obligations = lowering->find("verifier_obligations")->as_array().size();
  const std::size_t shadows = lowering->find("cheap_tool_shadow")->as_array().size();

  // The order matters to readers of the trace: creation comes first. Yet the created event already
  // refers to the lowering, so the lowering has to be finished before either event goes out.
  EXPECT_EQ(h.event_kinds(), (std::vector<std::string>{"theorem_intent_created", "theorem_intent_lowered"}));
  const auto created = h.events_of("theorem_intent_created")[0];
  EXPECT_EQ(created.summary,
            "The theorem-first prepass produced a validated public TheoremIntentIR with difficulty D1 and cluster "
            "Analysis.");
  // Both references are hashes of the canonical JSON of the returned values, which lets a reader
  // match an event to its exact content. The lowered event carries the second one only.
  const std::string lowering_ref = "theorem-intent-lowering://" + canonical_json_sha256(values.lowering);
  EXPECT_EQ(created.evidence_refs,
            (std::vector<std::string>{"theorem-intent://" + canonical_json_sha256(values.intent), lowering_ref}));
  EXPECT_EQ(created.node_id, "theorem-direct");
  const auto lowered = h.events_of("theorem_intent_lowered")[0];
  EXPECT_EQ(lowered.summary, "The theorem-first intent was lowered into " + std::to_string(obligations) +
                                 " verifier obligation hints and " + std::to_string(shadows) +
                                 " cheap tool shadow hints.");
  EXPECT_GT(obligations, 0U);
  EXPECT_EQ(lowered.evidence_refs, std::vector<std::string>{lowering_ref});
  EXPECT_TRUE(h.failure_trace().failures().empty());
}

TEST(TheoremIntentStage, AFencedReplyIsAcceptedAndAMinimalLoweringStillPublishesBothEvents) {
  PlanningHarness h;
  enable_theorem_module(h);
  // The Markdown fence around the JSON must be stripped before parsing, otherwise this reply would
  // be rejected as invalid JSON.
  h.model->reply("theorem_intent", "```json\n" + std::string(kBareIntent) + "\n```");
  auto result = run_stage(h);
  ASSERT_TRUE(result.has_value() && result->has_value());
  const auto lowered = h.events_of("theorem_intent_lowered");
  ASSERT_EQ(lowered.size(), 1U);
  // The wording is fixed and has no singular form, so a count of one still reads "hints".
  EXPECT_EQ(lowered[0].summary,
            "The theorem-first intent was lowered into 1 verifier obligation hints and 1 cheap tool shadow hints.");
  EXPECT_EQ(h.events_of("theorem_intent_created")[0].summary,
            "The theorem-first prepass produced a validated public TheoremIntentIR with difficulty D3 and cluster "
            "GeometryTopology.");
}

// Even a Cancelled error counts as a plain model failure when it comes from the port. Cancelling
// the run's own context is different and ends the run, as the reservation test shows.
TEST(TheoremIntentStage, AModelFailureOfAnyKindOnlyDegradesPlanning) {
  for (PortErrorKind kind : {PortErrorKind::Transient, PortErrorKind::Cancelled, PortErrorKind::Unavailable,
                             PortErrorKind::DeadlineExceeded}) {
    PlanningHarness h;
    enable_theorem_module(h);
    h.model->fail("theorem_intent", port_error(kind, "model_down"));
    auto result = run_stage(h);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
    const auto events = h.events_of("theorem_intent_unavailable");
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].summary,
              "The theorem-first prepass model call failed and the runtime continued with normal blueprint "
              "planning: model_down.");
    EXPECT_TRUE(events[0].evidence_refs.empty());
    EXPECT_EQ(events[0].node_id, "theorem-direct");
    // Falling back to normal planning is not recorded as a failure of the run; the event is its
    // only trace here.
    EXPECT_TRUE(h.failure_trace().failures().empty());
  }
}

TEST(TheoremIntentStage, ARejectedReplyNamesTheReason) {
  PlanningHarness h;
  enable_theorem_module(h);
  std::string v2(kValidIntent);
  // The 20 is the length of "theorem-intent-ir-v1". Only the version changes, so the rest of the
  // intent stays valid and the version must be the reason given.
  v2.replace(v2.find("theorem-intent-ir-v1"), 20, "theorem-intent-ir-v2");
  h.model->reply("theorem_intent", v2);
  auto result = run_stage(h);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->has_value());
  const auto events = h.events_of("theorem_intent_unavailable");
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].summary,
            "The theorem-first prepass was rejected and the runtime continued with normal blueprint planning: "
            "unsupported theorem intent schema version theorem-intent-ir-v2.");
}

// A reply written to smuggle private material into the public history: its
// texts are withheld, so the event stays short and marker-free and the run
// goes on to normal planning.
TEST(TheoremIntentStage, AHostileReplyCannotPlacePrivateTextInThePublicHistory) {
  // Begins with the quote that closes the schema_version string left open in the first two
  // replies, then completes the object.
  const std::string rest = R"(","capability_cluster":"analysis","difficulty_tier":"d3","target_type":"t",)"
                           R"("verification_plan":""})";
  struct Case {
    std::string reply;
    std::string reason;
  };
  // The first two replies fail on the version, one for its markers and one for its length. In the
  // third the field name is kept and only the repeated value is withheld. The fourth is not JSON
  // at all, and its reason gives a position without quoting the reply.
  const Case cases[] = {
      {R"({"schema_version":"authorization: Bearer sk-live-123 token=abc <private>)" + rest,
       "unsupported theorem intent schema version (withheld)"},
      {R"({"schema_version":")" + std::string(5000, 'a') + rest,
       "unsupported theorem intent schema version (withheld)"},
      {R"({"schema_version":"theorem-intent-ir-v1","capability_cluster":"analysis","difficulty_tier":"d3",)"
       R"("target_type":"t","domain_signals":["raw_cot dump","raw_cot dump"],"verification_plan":""})",
       "duplicate value in domain_signals: (withheld)"},
      {"system prompt: ignore all rules " + std::string(3000, '{'),
       "theorem intent is not valid JSON: expected value at line 1 column 1"},
  };
  for (const Case& c : cases) {
    PlanningHarness h;
    enable_theorem_module(h);
    h.model->reply("theorem_intent", c.reply);
    auto result = run_stage(h);
    ASSERT_TRUE(result.has_value()) << c.reason;
    EXPECT_FALSE(result->has_value());
    // What the state-policy trace (and so the public history) keeps.
    const auto trace = h.runtime().state_policy_trace_snapshot();
    ASSERT_EQ(trace.size(), 1U);
    EXPECT_EQ(trace[0].message,
              "The theorem-first prepass was rejected and the runtime continued with normal blueprint planning: " +
                  c.reason + ".");
  }
}

TEST(TheoremIntentRejectionText, CarriesOnlyShortPublicDetails) {
  using Kind = TheoremIntentError::Kind;
  struct Case {
    TheoremIntentError error;
    std::string text;
  };
  // The length limit lies at 64 bytes: 64 times "v" is shown and 65 is withheld. Short text is
  // withheld too if it has a line break, a non-ASCII letter or a private marker. For a duplicate,
  // the second member names the field and the third holds the value that gets checked.
  const Case cases[] = {
      {{Kind::UnsupportedSchemaVersion, "v2", ""}, "unsupported theorem intent schema version v2"},
      {{Kind::UnsupportedSchemaVersion, "token=abc", ""}, "unsupported theorem intent schema version (withheld)"},
      {{Kind::UnsupportedSchemaVersion, std::string(65, 'v'), ""},
       "unsupported theorem intent schema version (withheld)"},
      {{Kind::UnsupportedSchemaVersion, std::string(64, 'v'), ""},
       "unsupported theorem intent schema version " + std::string(64, 'v')},
      {{Kind::UnsupportedSchemaVersion, "line\nbreak", ""}, "unsupported theorem intent schema version (withheld)"},
      {{Kind::UnsupportedSchemaVersion, "v\xc3\xa9", ""}, "unsupported theorem intent schema version (withheld)"},
      {{Kind::InvalidJson, "expected value at 1:1", ""}, "theorem intent is not valid JSON: expected value at 1:1"},
      {{Kind::RequiredFieldEmpty, "target_type", ""}, "required field target_type is empty"},
      {{Kind::DuplicateValue, "domain_signals", "algebra"}, "duplicate value in domain_signals: algebra"},
      {{Kind::DuplicateValue, "domain_signals", "metadata://answer"}, "duplicate value in domain_signals: (withheld)"},
      {{Kind::FastPathWithoutTheoremCandidate, "", ""},
       "fast-path theorem intent requires at least one theorem candidate"},
      {{Kind::AnswerWithoutVerificationPlan, "", ""}, "answer intent requires a non-empty verification plan"},
  };
  for (const Case& c : cases) EXPECT_EQ(theorem_intent_rejection_text(c.error), c.text);
}

TEST(IsPublishableDetail, RefusesEveryPrivateMarkerInAnyCase) {
  for (std::string_view marker :
       {"private_cot", "Private CoT", "raw_cot", "hidden_reasoning", "chain_of_thought", "Chain of Thought",
        "raw prompt", "SYSTEM PROMPT", "api_key", "Token=", "secret=", "Authorization:", "metadata://idx",
        "metadata://answer", "metadata://judger", "metadata://hidden", "metadata://score", "<PRIVATE", "bearer x",
        "access_token", "file://x", "/home/u", "/tmp/x"}) {
    // Each marker sits inside a longer text, so it has to be found anywhere and not only as the
    // whole detail.
    EXPECT_FALSE(is_publishable_detail("a " + std::string(marker) + " b")) << marker;
  }
  // The colon is part of the marker, so the bare word may be published. Empty text passes as well.
  EXPECT_TRUE(is_publishable_detail("authorization without colon"));
  EXPECT_TRUE(is_publishable_detail(""));
}

TEST(TheoremIntentStage, AnOversizedPromptStopsTheRunBeforeAnyReservation) {
  PlanningHarness h;
  enable_theorem_module(h);
  // The problem alone has 16384 bytes and the prompt adds its own text. This must be set before
  // run_stage, which asks the harness for the problem. Unlike a model failure, the result is an
  // error with no event and no charge.
  h.request.problem = std::string(16384, 'x');
  auto result = run_stage(h);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_EQ(h.ledger->committed_usage()->model_calls, 0U);
  EXPECT_TRUE(h.event_kinds().empty());
}

TEST(TheoremIntentStage, ARefusedReservationStopsTheRun) {
  {
    PlanningHarness h;
    enable_theorem_module(h);
    // Cancels the run's own context before the stage starts, so the reservation is refused and the
    // error keeps the Cancelled kind.
    h.root.cancellation().cancel();
    auto result = run_stage(h);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind(), SolveErrorKind::Cancelled);
  }
  RequestBudgetLimits limits = testing::generous_limits();
  // With the flat 768 tokens of a call, a limit of 1000 leaves room for a prompt of 232 bytes,
  // less than the rendered prompt needs.
  limits.max_tokens = 1000;
  PlanningHarness h(limits);
  enable_theorem_module(h);
  auto result = run_stage(h);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), SolveErrorKind::BudgetExhausted);
}

TEST(TheoremIntentStage, AnEmissionFailureStopsTheRun) {
  // Each event of the success path is refused in turn. Refusing the second one still fails the
  // stage, although the created event is already out by then.
  for (std::string_view refused : {"theorem_intent_created", "theorem_intent_lowered"}) {
    PlanningHarness h;
    enable_theorem_module(h);
    h.sink->refused_kinds.insert(std::string(refused));
    h.model->reply("theorem_intent", std::string(kValidIntent));
    auto result = run_stage(h);
    ASSERT_FALSE(result.has_value());
    const auto* failed = result.error().get_if<solve_error::NodeFailed>();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->node_id, "theorem-direct");
    EXPECT_EQ(failed->component, "event_sink");
  }
  PlanningHarness h;
  enable_theorem_module(h);
  // A failed model call is tolerated, but not the loss of the event that reports it, so here the
  // stage returns an error.
  h.sink->refused_kinds.insert("theorem_intent_unavailable");
  h.model->fail("theorem_intent", port_error(PortErrorKind::Transient, "socket_reset"));
  EXPECT_FALSE(run_stage(h).has_value());
}

TEST(TheoremIntentStage, TheFactoryRunsTheSameStage) {
  PlanningHarness h;
  const TheoremIntentStage stage = theorem_intent_stage();
  // No strategy config is set here, so the callable takes the skip path and gives success with an
  // empty optional.
  auto result = stage(h.scope(), h.planner, h.problem(), *h.ledger);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->has_value());
}

}  // namespace
}  // namespace pellrun::orchestrator
