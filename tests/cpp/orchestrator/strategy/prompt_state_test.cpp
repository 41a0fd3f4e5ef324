/*
 * Checks how the public facts of a solve are rendered as the text of a long-horizon state, and how
 * a policy context turns that state into prompt input under a token budget.
 * build_long_horizon_state works without a context; StatePolicyContext::prepare builds on the same
 * text, adds public history under the raw policy, enforces the budget and refuses input of another
 * solve. The expected strings are exact, so line order, separators and error wording are fixed
 * here.
 */
#include "orchestrator/strategy/prompt_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orchestrator/strategy/state_policy_context.h"
#include "state_policy_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using testing::empty_input;
using testing::solve_isolation;
using Kind = LongHorizonStateError::Kind;

StatePolicyContext open_context(StatePolicy policy) {
  auto context = StatePolicyContext::open(std::move(policy), solve_isolation(), {"slot:a"});
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns a context.
  EXPECT_TRUE(context) << context.error().display();
  return std::move(*context);
}

StatePolicy compressed(std::uint64_t max_prompt_tokens) {
  StatePolicy policy = StatePolicy::defaults();
  policy.history_policy = HistoryPolicy::EvidencePreservingCompressedStateV1;
  policy.max_prompt_tokens = max_prompt_tokens;
  return policy;
}

TEST(PromptStateTest, EmptyStateHasThreeLines) {
  // Empty fact lists add no line. The budget line is written even when all usage is zero, priority
  // and avoid stay as empty fields, and no line break ends the text.
  const std::string expected =
      "problem=problem:r-1\n"
      "budget=model_calls:0 tokens:0 tools:0 verifiers:0 wall_ms:0 remaining_units:128\n"
      "next=solve the problem; priority=; avoid=";
  auto state = build_long_horizon_state(empty_input(), std::nullopt, {});
  ASSERT_TRUE(state) << state.error().display();
  EXPECT_EQ(state->text, expected);
  EXPECT_EQ(state->estimated_tokens, estimate_prompt_tokens(expected));
  EXPECT_EQ(state->source_trace_events, 0u);
  // With no trace entries nothing is hashed, and the digest is the standard start value of 64-bit
  // FNV-1a.
  EXPECT_EQ(state->source_trace_digest, "fnv1a64:cbf29ce484222325");

  const StatePolicyContext context = open_context(StatePolicy::defaults());
  auto prepared = context.prepare(empty_input(), {});
  ASSERT_TRUE(prepared) << prepared.error().display();
  EXPECT_EQ(prepared->history_prompt_summary, expected);
  EXPECT_EQ(prepared->memory_public_context, "");
  // The total is the estimate of the text plus a fixed 516 tokens; the Budgets test relies on the
  // same sum.
  EXPECT_EQ(prepared->estimated_prompt_tokens, 4 + estimate_prompt_tokens(expected) + 512);
}

TEST(PromptStateTest, FactLines) {
  StatePolicyPromptInput input = empty_input();
  input.lemmas = {{"lemma://r-1/v", "x is 2", "verification://r-1/v", {"e1", "e2"}}};
  input.open_obligations = {{"obligation://r-1/t", "Complete public verification obligation t.", {"graph-node://r-1/t"}}};
  input.failed_attempts = {{"tool-attempt://r-1/c", "brimsel-canonical", "tool_failed", "timed out", {"e3"}}};
  // Next-plan references have to name facts of the same input: here priority names the open
  // obligation and avoid the failed attempt.
  input.priority_refs = {"obligation://r-1/t"};
  input.avoid_refs = {"tool-attempt://r-1/c"};
  // The text gives these in its own order, model calls first. This usage leaves remaining_units at
  // 128, as in the empty state.
  input.committed_usage = reasoning::SearchBudgetUsage{.tokens = 10, .wall_time_ms = 20, .model_calls = 1,
                                                       .tool_calls = 2, .verifier_calls = 3};
  input.public_history = {"Solve request entered received state."};
  auto state = build_long_horizon_state(input, std::nullopt, {});
  ASSERT_TRUE(state) << state.error().display();
  EXPECT_EQ(state->text,
            "problem=problem:r-1\n"
            "lemma[lemma://r-1/v]=x is 2; verification=verification://r-1/v; evidence=e1,e2\n"
            "open[obligation://r-1/t]=Complete public verification obligation t.; evidence=graph-node://r-1/t\n"
            "failed[tool-attempt://r-1/c] module=brimsel-canonical code=tool_failed summary=timed out; evidence=e3\n"
            "budget=model_calls:1 tokens:10 tools:2 verifiers:3 wall_ms:20 remaining_units:128\n"
            "next=solve the problem; priority=obligation://r-1/t; avoid=tool-attempt://r-1/c");
  // History has its own estimate and is not part of the state's text; prepare appends it below.
  EXPECT_EQ(state->public_history_tokens, estimate_prompt_tokens("Solve request entered received state."));

  // Raw history appends one line per entry.
  const StatePolicyContext context = open_context(StatePolicy::defaults());
  auto prepared = context.prepare(input, {});
  ASSERT_TRUE(prepared);
  EXPECT_TRUE(prepared->history_prompt_summary.ends_with("\npublic_history=Solve request entered received state."));
}

TEST(PromptStateTest, FactRefusals) {
  struct Case {
    std::string name;
    StatePolicyPromptInput input;
    std::string display;
  };
  auto with = [](auto change) {
    StatePolicyPromptInput input = empty_input();
    change(input);
    return input;
  };
  const StatePolicyLemma a_lemma{"lemma://r-1/v", "x is 2", "verification://r-1/v", {"e1"}};
  const std::vector<Case> cases = {
      {"blank continuation", empty_input(" "), "long-horizon state contains an empty mandatory public fact"},
      {"private continuation", empty_input("use raw_cot"), "long-horizon public state contains a private reasoning marker"},
      {"marker beats blank",
       with([](StatePolicyPromptInput& i) {
         // A blank problem_ref alone would be refused as an empty fact; expecting the marker error
         // fixes which of the two is reported.
         i.problem_ref = "";
         i.continuation = "system prompt";
       }),
       "long-horizon public state contains a private reasoning marker"},
      {"priority naming a lemma",
       with([&](StatePolicyPromptInput& i) {
         // The lemma is in the state, yet a priority may not name it, and the message calls it
         // absent.
         i.lemmas = {a_lemma};
         i.priority_refs = {"lemma://r-1/v"};
       }),
       "next-plan reference lemma://r-1/v is absent from the source state"},
      {"obligation reusing a lemma reference",
       with([&](StatePolicyPromptInput& i) {
         // References have to be unique across the kinds of fact, not just within one list.
         i.lemmas = {a_lemma};
         i.open_obligations = {{"lemma://r-1/v", "d", {"e"}}};
       }),
       "duplicate long-horizon fact reference lemma://r-1/v"},
      {"blank evidence", with([&](StatePolicyPromptInput& i) { i.lemmas = {{"lemma://r-1/v", "s", "v", {""}}}; }),
       "long-horizon state contains an empty mandatory public fact"},
      {"private history", with([](StatePolicyPromptInput& i) { i.public_history = {"api_key=1"}; }),
       "long-horizon public state contains a private reasoning marker"},
  };
  for (const Case& c : cases) {
    auto state = build_long_horizon_state(c.input, std::nullopt, {});
    ASSERT_FALSE(state) << c.name;
    EXPECT_EQ(state.error().display(), c.display) << c.name;
  }
}

TEST(PromptStateTest, TraceDigest) {
  const std::vector<StatePolicyTraceEntry> trace = {
      {.kind = "k", .message = "m", .evidence_refs = {"r1", "r2"}, .sequence = 1},
      {.kind = "kind2", .message = "msg2", .evidence_refs = {}, .sequence = 2},
  };
  // The literal fixes both the hashed content and the way it is joined. One entry has two evidence
  // references and the other none, so both shapes are covered.
  EXPECT_EQ(source_trace_digest(trace), "fnv1a64:dc1f3cfd73239478");
  auto state = build_long_horizon_state(empty_input(), std::nullopt, trace);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->source_trace_events, 2u);
}

TEST(PromptStateTest, Budgets) {
  // Measured from the rendered text, so the limits below follow a change in its wording.
  const std::uint64_t mandatory = estimate_prompt_tokens(build_long_horizon_state(empty_input(), std::nullopt, {})->text);
  // Compressed state: the facts themselves over budget.
  auto facts = open_context(compressed(mandatory - 1)).prepare(empty_input(), {});
  ASSERT_FALSE(facts);
  EXPECT_EQ(facts.error().display(), "mandatory long-horizon facts require " + std::to_string(mandatory) +
                                         " tokens; budget is " + std::to_string(mandatory - 1));
  // Within the facts' budget the framing still has to fit.
  auto combined = open_context(compressed(mandatory)).prepare(empty_input(), {});
  ASSERT_FALSE(combined);
  EXPECT_EQ(combined.error().display(), "combined prompt state requires " + std::to_string(4 + mandatory + 512) +
                                            " tokens; budget is " + std::to_string(mandatory));
  // The budget is inclusive: a prompt that needs exactly the limit is accepted.
  EXPECT_TRUE(open_context(compressed(4 + mandatory + 512)).prepare(empty_input(), {}));

  // Raw history over budget.
  StatePolicy raw = StatePolicy::defaults();
  // The limit is again one token below the facts, but the raw policy reports this as an error kind
  // of its own.
  raw.max_prompt_tokens = mandatory - 1;
  auto history = open_context(raw).prepare(empty_input(), {});
  ASSERT_FALSE(history);
  EXPECT_EQ(history.error().kind, StatePolicyError::Kind::RawHistoryOverBudget);
}

TEST(PromptStateTest, InputOfAnotherSolve) {
  StatePolicyPromptInput input = empty_input();
  // Only problem_ref differs from the input that the other tests prepare successfully, and that
  // alone is enough for a refusal.
  input.problem_ref = "problem:r-2";
  auto prepared = open_context(StatePolicy::defaults()).prepare(input, {});
  ASSERT_FALSE(prepared);
  EXPECT_EQ(prepared.error().display(), "state policy context has an invalid public isolation field");
}

}  // namespace
}  // namespace pellrun::orchestrator
