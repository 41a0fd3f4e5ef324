/*
 * Checks how a StrategyTuning is chosen by its `kind` member and read, and the exact text written
 * for tunings, portfolio semantics and whole strategy profiles. Reading tests pass JSON text
 * through read_ok or read_error, or parse it and call read_strategy_tuning; writing tests compare
 * complete strings, so a change in member order or number format fails them. The text writer
 * follows declaration order, while the value form is sorted by key, and the tests use both.
 */
#include "contracts/strategy_profile.h"

#include <gtest/gtest.h>

#include "document_test_util.h"

namespace pellrun::contracts {
namespace {

using testing::parse_or_die;
using testing::read_error;
using testing::read_ok;

TEST(StrategyTuningReaderTest, ReadsEachKindAndIgnoresOtherMembers) {
  using T = StrategyTuning;
  // Members that the chosen kind doesn't use are never checked: `samples` may be "junk" under
  // `default`. The numbers sit on the limits: 4294967295 is the largest u32, and 4294967296 is
  // accepted for the swarm because its counts are usize. The maximum of 18446744073709551615 needs
  // a 64-bit usize. `kind` may also come after other members, as in the r_star case.
  const struct {
    const char* text;
    T expected;
  } cases[] = {
      {R"({"kind":"default","samples":"junk","x":[1]})", {T::Default{}}},
      {R"({"kind":"best_of_n","samples":4,"max_nodes":"ignored"})", {T::BestOfN{4}}},
      {R"({"max_children_per_expansion":2,"kind":"r_star","max_nodes":4294967295})", {T::RStar{4294967295u, 2}}},
      {R"({"kind":"critic_reflexion","max_refinements":0})", {T::CriticReflexion{0}}},
      {R"({"kind":"solver_swarm","required_outcomes":4294967296,"required_agreement":18446744073709551615})",
       {T::SolverSwarm{4294967296u, 18446744073709551615u}}},
  };
  for (const auto& c : cases) {
    auto r = read_strategy_tuning(parse_or_die(c.text));
    // Stops the test before *r is read from a failed result, and prints the input together with
    // the reader's message.
    ASSERT_TRUE(r.has_value()) << c.text << ": " << r.error().text;
    EXPECT_EQ(*r, c.expected) << c.text;
  }
}

TEST(StrategyTuningReaderTest, RefusesWithTheReadersTexts) {
  // When several members are missing, the one declared first is named: an r_star without either
  // count reports `max_nodes`. A number written as a float is an invalid type even when whole, so
  // 4.0 is refused for u32 and 1e3 is shown as 1000.0. An integer out of range, such as -1 or
  // 4294967296, is an invalid value instead.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"samples":4})", "missing field `kind`"},
      {R"({})", "missing field `kind`"},
      {R"({"kind":"best_of_n"})", "missing field `samples`"},
      {R"({"kind":"r_star"})", "missing field `max_nodes`"},
      {R"({"kind":"r_star","max_nodes":1})", "missing field `max_children_per_expansion`"},
      {R"({"kind":"solver_swarm","required_agreement":1})", "missing field `required_outcomes`"},
      {R"({"kind":1,"samples":4})", "invalid type: integer `1`, expected variant identifier"},
      {R"({"kind":null})", "invalid type: null, expected variant identifier"},
      {R"({"kind":"Best_of_n","samples":"x"})",
       "unknown variant `Best_of_n`, expected one of `default`, `best_of_n`, `r_star`, `critic_reflexion`, "
       "`solver_swarm`"},
      {R"({"kind":"best_of_n","samples":4.0})", "invalid type: floating point `4.0`, expected u32"},
      {R"({"kind":"best_of_n","samples":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"kind":"best_of_n","samples":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"kind":"best_of_n","samples":"4"})", "invalid type: string \"4\", expected u32"},
      {R"({"kind":"best_of_n","samples":null})", "invalid type: null, expected u32"},
      {R"({"kind":"critic_reflexion","max_refinements":[]})", "invalid type: sequence, expected u32"},
      {R"({"kind":"solver_swarm","required_outcomes":-2,"required_agreement":1})",
       "invalid value: integer `-2`, expected usize"},
      {R"({"kind":"solver_swarm","required_outcomes":1e3,"required_agreement":1})",
       "invalid type: floating point `1000.0`, expected usize"},
      {R"(["best_of_n",4])", "invalid type: sequence, expected internally tagged enum StrategyTuning"},
      {R"("default")", "invalid type: string \"default\", expected internally tagged enum StrategyTuning"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error<StrategyTuning>(c.text), c.message) << c.text;
}

// A variant's body of the wrong shape names the variant.
TEST(StrategyTuningReaderTest, VariantBodiesNameTheirVariant) {
  using T = StrategyTuning;
  // The variant type is read directly here, without a `kind` around it, so the error can name the
  // variant instead of the enclosing enum.
  EXPECT_EQ(read_error<T::BestOfN>("4"), "invalid type: integer `4`, expected struct variant StrategyTuning::BestOfN");
  EXPECT_EQ(read_error<T::RStar>(R"("r")"), R"(invalid type: string "r", expected struct variant StrategyTuning::RStar)");
  EXPECT_EQ(read_error<T::CriticReflexion>("true"),
            "invalid type: boolean `true`, expected struct variant StrategyTuning::CriticReflexion");
  EXPECT_EQ(read_error<T::SolverSwarm>("null"), "invalid type: null, expected struct variant StrategyTuning::SolverSwarm");
  // Arrays are accepted as a body form, so a short one fails on its length rather than its type:
  // one element is there and the second is missing.
  EXPECT_EQ(read_error<T::RStar>("[1]"), "invalid length 1, expected struct variant StrategyTuning::RStar with 2 elements");
  // Default has no members and is described as a unit variant, so its text differs from the other
  // four.
  EXPECT_EQ(read_error<T::Default>("0.5"), "invalid type: floating point `0.5`, expected unit variant StrategyTuning::Default");
}

// The tag is settled before any other member is judged. `a` comes first in the input and `samples`
// holds a value that best_of_n would refuse, yet the unknown kind is what gets reported.
TEST(StrategyTuningReaderTest, TagErrorComesBeforeMemberErrors) {
  EXPECT_EQ(read_error<StrategyTuning>(R"({"a":-1,"kind":"nope","samples":-1})"),
            "unknown variant `nope`, expected one of `default`, `best_of_n`, `r_star`, `critic_reflexion`, "
            "`solver_swarm`");
}

TEST(StrategyTuningWriterTest, KindComesFirstThenMembersInDeclarationOrder) {
  using T = StrategyTuning;
  EXPECT_EQ(json::to_text(T{T::Default{}}), R"({"kind":"default"})");
  EXPECT_EQ(json::to_text(T{T::BestOfN{4}}), R"({"kind":"best_of_n","samples":4})");
  // This case tells the two orders apart: sorted by key, `max_children_per_expansion` would come
  // before `max_nodes`.
  EXPECT_EQ(json::to_text(T{T::RStar{8, 3}}), R"({"kind":"r_star","max_nodes":8,"max_children_per_expansion":3})");
  // The largest 64-bit count must be written with all its digits. Passing it through a double
  // would round it to 18446744073709551616.
  EXPECT_EQ(json::to_text(T{T::SolverSwarm{18446744073709551615u, 2}}),
            R"({"kind":"solver_swarm","required_outcomes":18446744073709551615,"required_agreement":2})");
  // What is written reads back.
  for (const T& t : {T{T::Default{}}, T{T::CriticReflexion{7}}, T{T::RStar{8, 3}}}) {
    // CriticReflexion is covered by this round trip alone, since its written text isn't pinned
    // above.
    EXPECT_EQ(read_ok<T>(json::to_text(t)), t);
  }
}

TEST(PortfolioSemanticsTest, OnlyQuorumCarriesACount) {
  using S = PortfolioSemantics;
  // Five of the six kinds are written as a bare tag; only the quorum has a number to carry.
  const struct {
    S semantics;
    const char* text;
  } cases[] = {
      {{S::Single{}}, R"({"kind":"single"})"},
      {{S::Sequential{}}, R"({"kind":"sequential"})"},
      {{S::Fallback{}}, R"({"kind":"fallback"})"},
      {{S::Parallel{}}, R"({"kind":"parallel"})"},
      {{S::Quorum{2}}, R"({"kind":"quorum","required":2})"},
      {{S::BudgetEscalation{}}, R"({"kind":"budget_escalation"})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json::to_text(c.semantics), c.text);
    // The sorted value form can be held to the same text because `kind` sorts before `required`. A
    // new member that sorts before `kind` would make the two forms differ.
    EXPECT_EQ(json::to_compact_string(json::to_value(c.semantics)), c.text);
  }
}

// Builds the profile whose bytes are pinned below. It includes a reference with quotes to exercise
// escaping, one enabled and one disabled selection, and a fallback that is left unset.
StrategyProfile sample_profile() {
  StrategyProfile p;
  p.config_ref = "portfolio@3";
  p.semantics.value = PortfolioSemantics::Quorum{2};
  // The selection with order 65535 is added before the one with order 0, and the text keeps them
  // that way: the writer follows the vector and doesn't sort by `order`.
  p.selections.push_back(StrategySelection{
      .strategy = {"best_of_n", "1.2.0"},
      .enabled = true,
      .order = 65535,
      .profile_ref = "p/\"q\"",
      .tuning = {StrategyTuning::BestOfN{4}},
  });
  p.selections.push_back(StrategySelection{
      .strategy = {"direct", "1"},
      .enabled = false,
      .order = 0,
      .profile_ref = "d",
      .tuning = {StrategyTuning::Default{}},
  });
  p.allow_experimental = false;
  return p;
}

TEST(StrategyProfileTest, TypedTextBytesAreFixed) {
  // An unset fallback is written as null rather than left out, so the member is present in the
  // text either way. The disabled selection is written too, and quotes inside `profile_ref` are
  // escaped.
  EXPECT_EQ(strategy_profile_text(sample_profile()),
            R"({"config_ref":"portfolio@3","semantics":{"kind":"quorum","required":2},"selections":[)"
            R"({"strategy":{"module_id":"best_of_n","version":"1.2.0"},"enabled":true,"order":65535,)"
            R"("profile_ref":"p/\"q\"","tuning":{"kind":"best_of_n","samples":4}},)"
            R"({"strategy":{"module_id":"direct","version":"1"},"enabled":false,"order":0,"profile_ref":"d",)"
            R"("tuning":{"kind":"default"}}],"fallback":null,"allow_experimental":false})");
}

TEST(StrategyProfileTest, EmptySelectionsAndFallbackAndStableBytes) {
  StrategyProfile p;
  p.config_ref = "c";
  p.semantics.value = PortfolioSemantics::Single{};
  // With a fallback set, the reference object takes the place of the null, and an empty list of
  // selections still appears as [].
  p.fallback = RegisteredStrategyRef{"direct", "1"};
  p.allow_experimental = true;
  const std::string text = strategy_profile_text(p);
  EXPECT_EQ(text, R"({"config_ref":"c","semantics":{"kind":"single"},"selections":[],)"
                  R"("fallback":{"module_id":"direct","version":"1"},"allow_experimental":true})");
  // A second call on the same profile must give identical bytes, so callers may compare or store
  // the text.
  EXPECT_EQ(strategy_profile_text(p), text);
  // The value form holds the same members (sorted).
  EXPECT_EQ(parse_or_die(text), json::to_value(p));
}

}  // namespace
}  // namespace pellrun::contracts
