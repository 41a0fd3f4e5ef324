/*
 * Follows a state policy session through one solve: it is started from an optional configured
 * policy, an isolation record and a set of allowed references, then admits lemmas, withdraws those
 * that rest on replaced outputs and renders prompt context. Every one of these calls feeds
 * counters that snapshot() returns as a run record, and the tests compare that record with what
 * the calls returned. References are fixed when the session starts, so the graph's output slots
 * must be gathered first, and a lemma must be admitted before a render can recall it.
 */
#include "orchestrator/strategy/state_policy_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "json/parser.h"
#include "state_policy_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using testing::empty_input;
using testing::lemma;
using testing::solve_isolation;
using Configured = contracts::StrategyPortfolioConfigV1StatePolicy;
using Names = std::vector<std::string>;

// The arguments are signed 64-bit on purpose, so that the tests can pass negative and oversized
// budgets to the range checks.
Configured configured(std::int64_t memory_chars, std::int64_t prompt_tokens,
                      MemoryPolicy memory = MemoryPolicy::Disabled) {
  Configured policy;
  policy.memory_policy = memory;
  policy.max_memory_chars = memory_chars;
  policy.max_prompt_tokens = prompt_tokens;
  return policy;
}

// Starts a session that is expected to succeed and moves it out of the result. No policy means the
// default one; no references means that lemmas may not name any dependency.
StatePolicySession start(std::optional<Configured> policy, std::set<std::string> references = {}) {
  auto session = start_state_policy_session(policy, solve_isolation(), std::move(references));
  EXPECT_TRUE(session) << session.error().display();
  return std::move(*session);
}

// Without configuration the session falls back to disabled memory and 8192 prompt tokens, and the
// counters start at zero.
TEST(StatePolicySessionTest, DefaultPolicyRecord) {
  const StatePolicySession session = start(std::nullopt);
  const contracts::StatePolicyRunRecord record = session.snapshot();
  EXPECT_EQ(record.contract_version, "algorithm-state-policy-v1");
  EXPECT_EQ(record.memory_policy, "disabled");
  EXPECT_EQ(record.history_policy, "raw_public_history");
  EXPECT_EQ(record.isolation_scope, "single_solve");
  EXPECT_EQ(record.prepare_calls, 0u);
  EXPECT_FALSE(session.memory_enabled());
  EXPECT_EQ(session.context().policy.max_prompt_tokens, 8192u);
}

// Range and zero budgets are refused with different codes. The largest accepted values are 65536
// memory characters and 131072 prompt tokens; one more of either fails. With 70000 and -5 both are
// out of range and the prompt budget is the one reported. Zero prompt tokens are refused even with
// memory disabled, while zero memory characters are refused just when memory is on.
TEST(StatePolicySessionTest, ConfiguredBudgets) {
  struct Case {
    std::int64_t memory_chars;
    std::int64_t prompt_tokens;
    MemoryPolicy memory;
    std::string code;  // empty: accepted
    std::string message;
  };
  const std::vector<Case> cases = {
      {70000, -5, MemoryPolicy::Disabled, "state_policy_prompt_budget_invalid", "state policy prompt budget invalid"},
      {-1, 10, MemoryPolicy::Disabled, "state_policy_memory_budget_invalid", "state policy memory budget invalid"},
      {65536, 131072, MemoryPolicy::SingleRun, "", ""},
      {65537, 10, MemoryPolicy::Disabled, "state_policy_memory_budget_invalid", "state policy memory budget invalid"},
      {10, 131073, MemoryPolicy::Disabled, "state_policy_prompt_budget_invalid", "state policy prompt budget invalid"},
      {10, 0, MemoryPolicy::Disabled, "state_policy_rejected", "state policy has an invalid zero budget"},
      {0, 10, MemoryPolicy::Disabled, "", ""},
      {0, 10, MemoryPolicy::SingleRun, "state_policy_rejected", "state policy has an invalid zero budget"},
  };
  for (const Case& c : cases) {
    const Configured policy = configured(c.memory_chars, c.prompt_tokens, c.memory);
    // The same policy goes through the bare conversion and through a session start, to show that
    // both agree.
    auto converted = state_policy_from_config(policy);
    auto session = start_state_policy_session(policy, solve_isolation(), {});
    const std::string name = std::to_string(c.memory_chars) + "/" + std::to_string(c.prompt_tokens);
    if (c.code.empty()) {
      EXPECT_TRUE(converted) << name;
      EXPECT_TRUE(session) << name;
      // Accepted cases stop here because there is no error to inspect.
      continue;
    }
    ASSERT_FALSE(converted) << name;
    EXPECT_EQ(converted.error().kind(), core::PortErrorKind::InvalidInput) << name;
    EXPECT_EQ(converted.error().code(), c.code) << name;
    EXPECT_EQ(converted.error().message(), c.message) << name;
    ASSERT_FALSE(session) << name;
    // The session hands on the conversion's error unchanged, so kind, code and message need
    // checking once.
    EXPECT_EQ(session.error(), converted.error()) << name;
  }
}

// A hash of a single space counts as blank, and the refusal comes at the start, before a session
// exists.
TEST(StatePolicySessionTest, BlankIsolationIsRefused) {
  StatePolicyIsolation isolation = solve_isolation();
  isolation.strategy_config_hash = " ";
  auto session = start_state_policy_session(std::nullopt, isolation, {});
  ASSERT_FALSE(session);
  EXPECT_EQ(session.error().code(), "state_policy_rejected");
  EXPECT_EQ(session.error().message(), "state policy context has an invalid public isolation field");
}

// With memory off, invalidation still succeeds and is counted, 2 checks with 0 lemmas withdrawn,
// whereas admitting a lemma is an error and leaves its counter at 0.
TEST(StatePolicySessionTest, CountersWithMemoryDisabled) {
  StatePolicySession session = start(std::nullopt);
  EXPECT_TRUE(session.invalidate_dependents("slot:a"));
  EXPECT_TRUE(session.invalidate_dependents("slot:b"));
  auto admitted = session.admit_verified_lemma(lemma("n1"));
  ASSERT_FALSE(admitted);
  EXPECT_EQ(admitted.error().code(), "state_policy_rejected");
  EXPECT_EQ(admitted.error().message(), "verified memory is disabled by the frozen state policy");
  const auto record = session.snapshot();
  EXPECT_EQ(record.invalidation_checks, 2u);
  EXPECT_EQ(record.invalidated_lemmas, 0u);
  EXPECT_EQ(record.admitted_lemmas, 0u);
}

TEST(StatePolicySessionTest, PromptStateHashOfTheEmptyState) {
  // The SHA-256 of the ten bytes ["","",[]].
  EXPECT_EQ(prompt_state_hash("", "", {}), "07043643a18dcdc87204f18c4967d7d57d4375dd92fa8fbd0374880f8eed208e");
  // One evidence reference is enough to change the hash while both texts stay empty.
  EXPECT_NE(prompt_state_hash("", "", {"e"}), prompt_state_hash("", "", {}));
}

TEST(StatePolicySessionTest, RenderedContextAndItsRecord) {
  StatePolicySession session = start(std::nullopt);
  auto rendered = session.render_context(empty_input(), {});
  ASSERT_TRUE(rendered) << rendered.error().display();
  EXPECT_EQ(rendered->contract_version, "algorithm-state-policy-v1");
  EXPECT_EQ(rendered->memory_public_context, "");
  // Recomputes the hash from the rendered parts: memory text (empty here), history summary and
  // evidence references.
  EXPECT_EQ(rendered->prompt_state_hash,
            prompt_state_hash("", rendered->history_prompt_summary, rendered->evidence_refs));
  EXPECT_EQ(rendered->source_trace_digest, "fnv1a64:cbf29ce484222325");
  // Kept as the reference for the refused render below, which must change none of its fields.
  const auto record = session.snapshot();
  EXPECT_EQ(record.prepare_calls, 1u);
  EXPECT_EQ(record.last_prompt_state_hash, rendered->prompt_state_hash);
  EXPECT_EQ(record.last_prompt_tokens, rendered->estimated_prompt_tokens);
  EXPECT_EQ(record.last_source_trace_digest, "fnv1a64:cbf29ce484222325");

  // A refused render leaves the session as it was.
  StatePolicyPromptInput foreign = empty_input();
  // Differs from the problem_ref the session was isolated to, and that alone makes the render
  // fail.
  foreign.problem_ref = "problem:r-2";
  auto refused = session.render_context(foreign, {});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), "state_policy_rejected");
  EXPECT_EQ(session.snapshot(), record);
}

// Single-run memory over the output slots of a compiled graph: lemmas may
// rest only on those, withdrawing one withdraws its lemmas, and the renders
// gather the recalled evidence.
TEST(StatePolicySessionTest, LemmaReferencesAreTheGraphOutputSlots) {
  const json::Value graph = *json::parse(
      R"({"nodes":[{"node_id":"s:reason:0","output_slots":["candidate:s"]},)"
      R"({"node_id":"s:tool:0","output_slots":["observation:s:0"," "]},{"node_id":"synthesize:final"}]})");
  // Collects the output slots and not the node ids. The blank slot is dropped, and the node
  // without output_slots adds nothing and causes no failure.
  const std::set<std::string> references = graph_output_slot_refs(graph);
  EXPECT_EQ(references, (std::set<std::string>{"candidate:s", "observation:s:0"}));

  StatePolicySession session = start(configured(4096, 8192, MemoryPolicy::SingleRun), references);
  ASSERT_TRUE(session.memory_enabled());
  // A node id is not a reference a lemma may rest on.
  auto refused = session.admit_verified_lemma(lemma("a", {"e1", "e2"}, {"s:reason:0"}));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), "lemma lemma://r-1/a depends on invalid reference s:reason:0");

  // Lemma a rests on candidate:s as a dependency and on observation:s:0 as an observation, while b
  // names neither. They share e2, which matters once a is withdrawn.
  VerifiedLemma a = lemma("a", {"e1", "e2"}, {"candidate:s"});
  a.observation_refs = {"observation:s:0"};
  ASSERT_TRUE(session.admit_verified_lemma(a));
  ASSERT_TRUE(session.admit_verified_lemma(lemma("b", {"e2", "e3"})));
  // The refused attempt above is not counted.
  EXPECT_EQ(session.snapshot().admitted_lemmas, 2u);

  auto first = session.render_context(empty_input(), {});
  ASSERT_TRUE(first) << first.error().display();
  // The union of e1, e2 and e2, e3, with the shared e2 listed once.
  EXPECT_EQ(first->evidence_refs, (Names{"e1", "e2", "e3"}));
  EXPECT_NE(first->memory_public_context.find("lemma=lemma://r-1/a"), std::string::npos);
  EXPECT_EQ(session.snapshot().peak_recalled_lemmas, 2u);

  // The tool output is replaced: lemma a rests on it and goes.
  ASSERT_TRUE(session.invalidate_dependents("observation:s:0"));
  auto second = session.render_context(empty_input("verify again"), {});
  ASSERT_TRUE(second);
  // With a gone, e1 has no lemma left that cites it; e2 stays because b cites it too.
  EXPECT_EQ(second->evidence_refs, (Names{"e2", "e3"}));
  EXPECT_EQ(second->invalidated_lemma_refs, (Names{"lemma://r-1/a"}));

  const auto record = session.snapshot();
  EXPECT_EQ(record.prepare_calls, 2u);
  EXPECT_EQ(record.invalidation_checks, 1u);
  EXPECT_EQ(record.invalidated_lemmas, 1u);
  EXPECT_EQ(record.invalidated_lemma_refs, (Names{"lemma://r-1/a"}));
  // The record gathers evidence over both renders, so e1 remains although the second render no
  // longer has it. The peak below likewise stays at 2 after one lemma was withdrawn.
  EXPECT_EQ(record.evidence_refs, (Names{"e1", "e2", "e3"}));
  EXPECT_EQ(record.peak_recalled_lemmas, 2u);
  // Unlike the gathered fields, the last hash is overwritten by each successful render.
  EXPECT_EQ(record.last_prompt_state_hash, second->prompt_state_hash);
  EXPECT_NE(record.last_prompt_state_hash, first->prompt_state_hash);
}

}  // namespace
}  // namespace pellrun::orchestrator
