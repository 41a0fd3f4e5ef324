/*
 * Drives a memory of verified lemmas through its whole life: opening with a profile and a set of
 * known references, admitting or refusing lemmas, withdrawing a reference, and recalling lemmas
 * within a size budget. Admission depends on what was opened and what was withdrawn before, so the
 * order of calls inside a test matters. Withdrawal spreads from one lemma to those that depend on
 * it, and recall prices a lemma by its rendered line.
 */
#include "orchestrator/strategy/verified_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state_policy_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using testing::lemma;
using testing::solve_isolation;
using Kind = StatePolicyMemoryError::Kind;
using Names = std::vector<std::string>;

// The default references are the ones a lemma in these tests may depend on; a test that needs
// other dependencies passes its own set.
StatePolicyMemory open_memory(std::set<std::string> valid_refs = {"slot:a", "slot:b", "slot:c"}) {
  auto memory = StatePolicyMemory::open(solve_isolation(), std::move(valid_refs));
  EXPECT_TRUE(memory);
  return std::move(*memory);
}

TEST(VerifiedMemoryTest, ProfileMustBeComplete) {
  StatePolicyIsolation blank = solve_isolation();
  // A single space must count as empty, so a check for zero length alone would not satisfy this
  // test.
  blank.version = " ";
  auto memory = StatePolicyMemory::open(blank, {});
  ASSERT_FALSE(memory);
  EXPECT_EQ(memory.error().display(), "memory profile has an empty required field");
}

TEST(VerifiedMemoryTest, AdmissionRefusals) {
  struct Case {
    std::string name;
    VerifiedLemma lemma;
    std::string display;
  };
  // Starts from a lemma that is admissible as it stands and spoils one aspect of it, so a refusal
  // can be traced to that change.
  auto with = [](auto change) {
    VerifiedLemma l = lemma("n1");
    change(l);
    return l;
  };
  // Private wording is found in both summary and continuation, and in mixed case, as "Chain Of
  // Thought" shows. In the last case slot:a is known while slot:z and slot:y are not; the error
  // names slot:y, the smaller of the two, although slot:z is listed first.
  const std::vector<Case> cases = {
      {"recalled before", with([](VerifiedLemma& l) { l.recall_count = 1; }),
       "lemma lemma://r-1/n1 did not pass verification"},
      {"another problem", with([](VerifiedLemma& l) { l.problem_ref = "problem:r-2"; }),
       "lemma lemma://r-1/n1 is outside the memory isolation boundary"},
      {"another configuration", with([](VerifiedLemma& l) { l.strategy_config_hash = std::string(64, 'b'); }),
       "lemma lemma://r-1/n1 is outside the memory isolation boundary"},
      {"no evidence", with([](VerifiedLemma& l) { l.evidence_refs.clear(); }),
       "lemma lemma://r-1/n1 has incomplete provenance"},
      {"blank evidence", with([](VerifiedLemma& l) { l.evidence_refs = {"e", " "}; }),
       "lemma lemma://r-1/n1 has incomplete provenance"},
      {"blank trace", with([](VerifiedLemma& l) { l.trace_id = ""; }),
       "lemma lemma://r-1/n1 has incomplete provenance"},
      {"private summary", with([](VerifiedLemma& l) { l.summary = "by Chain Of Thought"; }),
       "lemma lemma://r-1/n1 contains private or evaluation-only material"},
      {"private continuation", with([](VerifiedLemma& l) { l.continuation = "use raw_cot"; }),
       "lemma lemma://r-1/n1 contains private or evaluation-only material"},
      {"smallest unknown dependency",
       with([](VerifiedLemma& l) { l.observation_refs = {"slot:z", "slot:a", "slot:y"}; }),
       "lemma lemma://r-1/n1 depends on invalid reference slot:y"},
  };
  for (const Case& c : cases) {
    // A new memory for each case keeps an earlier lemma with the same reference from causing an
    // "already present" refusal.
    StatePolicyMemory memory = open_memory();
    auto admitted = memory.admit(c.lemma);
    ASSERT_FALSE(admitted) << c.name;
    EXPECT_EQ(admitted.error().display(), c.display) << c.name;
    EXPECT_TRUE(memory.lemmas().empty()) << c.name;
  }
}

TEST(VerifiedMemoryTest, AdmitsOnceAndNeverAgainAfterWithdrawal) {
  StatePolicyMemory memory = open_memory();
  // Evidence and dependencies are put in order and repeats dropped: e2, e1, e2 is stored as e1,
  // e2, and admit returns the dependencies as slot:a, slot:b.
  auto admitted = memory.admit(lemma("n1", {"e2", "e1", "e2"}, {"slot:b", "slot:a"}));
  ASSERT_TRUE(admitted) << admitted.error().display();
  EXPECT_EQ(*admitted, (Names{"slot:a", "slot:b"}));
  EXPECT_EQ(memory.lemmas()[0].evidence_refs, (Names{"e1", "e2"}));

  auto again = memory.admit(lemma("n1"));
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().kind, Kind::AlreadyPresent);

  EXPECT_EQ(memory.invalidate("slot:a"), (Names{"lemma://r-1/n1"}));
  EXPECT_FALSE(memory.valid_refs().contains("slot:a"));
  // The lemma is no longer held, yet its reference is remembered as used, so withdrawal does not
  // make room for it to be admitted again.
  auto after = memory.admit(lemma("n1"));
  ASSERT_FALSE(after);
  EXPECT_EQ(after.error().display(), "lemma lemma://r-1/n1 is already present");
}

TEST(VerifiedMemoryTest, WithdrawalFollowsWhatRestsOnIt) {
  // A cites e:1; B rests on A's candidate (a reference the memory knows); C
  // is unrelated.
  VerifiedLemma b = lemma("b", {"e:2"});
  b.depends_on = {"candidate://r-1/a"};
  StatePolicyMemory with_candidates = open_memory({"candidate://r-1/a"});
  ASSERT_TRUE(with_candidates.admit(lemma("a", {"e:1"})));
  ASSERT_TRUE(with_candidates.admit(b));
  ASSERT_TRUE(with_candidates.admit(lemma("c", {"e:3"})));
  EXPECT_EQ(with_candidates.invalidate("e:1"), (Names{"lemma://r-1/a", "lemma://r-1/b"}));
  ASSERT_EQ(with_candidates.lemmas().size(), 1u);
  EXPECT_EQ(with_candidates.lemmas()[0].lemma_ref, "lemma://r-1/c");
  EXPECT_TRUE(with_candidates.invalidated_refs().contains("candidate://r-1/a"));
  EXPECT_TRUE(with_candidates.removed_lemma_refs().contains("lemma://r-1/b"));

  // Withdrawing a text nothing rests on still records it.
  StatePolicyMemory memory = open_memory();
  EXPECT_TRUE(memory.invalidate("unused").empty());
  EXPECT_TRUE(memory.invalidated_refs().contains("unused"));
}

TEST(VerifiedMemoryTest, LemmaLine) {
  // Dependencies come from more than one field: slot:b from the fixture call and slot:a from the
  // observations are merged into one ordered list.
  VerifiedLemma l = lemma("n1", {"e1", "e2"}, {"slot:b"});
  l.observation_refs = {"slot:a"};
  EXPECT_EQ(render_lemma_line(l),
            "lemma=lemma://r-1/n1; step=step-n1; candidate=candidate://r-1/n1; verification=verification://r-1/n1; "
            "claim=x equals 2 at n1; evidence=[e1,e2]; dependencies=[slot:a,slot:b]");
  l.continuation = "  ";
  EXPECT_FALSE(render_lemma_line(l).ends_with("; next=  "));
  l.continuation = "check the sign";
  EXPECT_TRUE(render_lemma_line(l).ends_with("; next=check the sign"));
}

TEST(VerifiedMemoryTest, RecallSkipsWhatDoesNotFit) {
  StatePolicyMemory memory = open_memory();
  VerifiedLemma first = lemma("n1");
  VerifiedLemma second = lemma("n2");
  second.summary = std::string(200, 'y');  // the longest line
  VerifiedLemma third = lemma("n3");
  for (const VerifiedLemma& l : {first, second, third}) ASSERT_TRUE(memory.admit(l));
  // The budget is counted in Unicode scalar values of the rendered line, so the test measures
  // lines the same way and does not hard-code lengths.
  const std::uint64_t l1 = count_scalar_values(render_lemma_line(first));
  const std::uint64_t l3 = count_scalar_values(render_lemma_line(third));

  // The first line uses l1 and leaves l3. The second line is longer than that and is passed over,
  // then the third fits exactly, so one oversized lemma does not end the recall. The newline that
  // joins the lines in render_context is not charged to the budget.
  std::vector<VerifiedLemma> recalled = memory.recall(l1 + l3);
  ASSERT_EQ(recalled.size(), 2u);
  EXPECT_EQ(recalled[0].lemma_ref, "lemma://r-1/n1");
  EXPECT_EQ(recalled[1].lemma_ref, "lemma://r-1/n3");
  EXPECT_EQ(memory.render_context(l1 + l3), render_lemma_line(first) + "\n" + render_lemma_line(third));

  // One unit short of the first line, nothing fits; a line is left out whole and is not cut to
  // size.
  EXPECT_TRUE(memory.recall(l1 - 1).empty());
  EXPECT_EQ(memory.render_context(l1 - 1), "");
}

}  // namespace
}  // namespace pellrun::orchestrator
