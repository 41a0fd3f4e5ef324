/*
 * Exercises the step that turns a strategy profile into resolved selections, and the separate
 * choice of a search module to escalate to. Profiles are assembled from the fixture builders, with
 * small helpers that spoil one field at a time, and go through a local resolve wrapper that holds
 * signature, risk and registry fixed. A table covers refusals and the accepted bounds; the later
 * tests look at the order and contents of a successful result, the budget limit, and the
 * tie-breaking rules of the escalation choice.
 */
#include "orchestrator/strategy/selection_resolution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strategy_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using namespace testing;
using E = StrategyConfigError;

constexpr auto kGeneral = MathSignature::GeneralMathQuestion;

// Fixes what these tests do not vary: a general math question at high risk against the builtin
// registry. The default of 9 budget units leaves room for the profiles that are meant to pass; a
// test of the budget passes its own number.
std::expected<ResolvedStrategySelections, StrategyConfigError> resolve(const StrategyProfile& p,
                                                                       std::uint8_t units = 9) {
  return resolve_strategy_selections(build_builtin_strategy_registry(), p, kGeneral, RiskBand::High, units, {});
}

struct Case {
  std::string name;
  StrategyProfile profile;
  std::optional<E> error;  // nothing: resolution passes
};

// Takes the profile by value and returns the changed copy, so a case can be written as one
// expression. The two selection helpers below work the same way.
StrategyProfile with_config_ref(StrategyProfile p, std::string config_ref) {
  p.config_ref = std::move(config_ref);
  return p;
}

StrategySelection with_version(StrategySelection s, std::string version) {
  s.strategy.version = std::move(version);
  return s;
}

StrategySelection with_profile_ref(StrategySelection s, std::string profile_ref) {
  s.profile_ref = std::move(profile_ref);
  return s;
}

// The tuning cases sit on both sides of each bound. For best-of-n 2 and 16 pass while 1 and 17
// fail; for rstar-search (128, 8) passes while 129 nodes or 9 children fail; for solver-swarm (4,
// 4) passes while (3, 4) and (4, 1) fail. Modules without tuning refuse any, and a tuning of
// another module's kind is refused too.
TEST(SelectionResolutionTest, SelectionChecks) {
  // Sequential composition accepts several selections, so these cases are not stopped by the shape
  // of the profile. The flag is the opt-in for experimental modules and must be set wherever a
  // case wants to get past that check.
  const auto seq = [](std::vector<StrategySelection> s, bool experimental = false) {
    return profile(sequential(), std::move(s), experimental);
  };
  const std::vector<Case> cases{
      {"blank config_ref", with_config_ref(seq({selection("direct", 0)}), " \t"), E::empty_config_identifier()},
      {"blank profile_ref", seq({with_profile_ref(selection("direct", 0), "\n")}), E::empty_config_identifier()},
      {"same order", seq({selection("direct", 1), selection("plan-execute", 1)}), E::duplicate_selection()},
      {"disabled selection ignored", seq({selection("direct", 1), selection("direct", 1, default_tuning(), false)}),
       std::nullopt},
      {"unknown version", seq({with_version(selection("rstar-search", 0, r_star(4, 2)), "1.0.0")}, true),
       E::unknown_module("rstar-search", "1.0.0")},
      {"disabled even with opt-in", seq({selection("tree-of-thoughts", 0)}, true),
       E::disabled_module("tree-of-thoughts")},
      {"stable without opt-in", seq({selection("plan-execute", 0)}), std::nullopt},
      {"experimental without opt-in", seq({selection("rstar-search", 0, r_star(4, 2))}),
       E::experimental_not_allowed("rstar-search")},
      {"best-of-n default", seq({selection("best-of-n", 0)}, true), E::invalid_tuning("best-of-n")},
      {"best-of-n 1", seq({selection("best-of-n", 0, best_of_n(1))}, true), E::invalid_tuning("best-of-n")},
      {"best-of-n 17", seq({selection("best-of-n", 0, best_of_n(17))}, true), E::invalid_tuning("best-of-n")},
      {"best-of-n 2", seq({selection("best-of-n", 0, best_of_n(2))}, true), std::nullopt},
      {"best-of-n 16", seq({selection("best-of-n", 0, best_of_n(16))}, true), std::nullopt},
      {"critic 0 passes here", seq({selection("critic-reflexion", 0, critic(0))}, true), std::nullopt},
      {"critic 5", seq({selection("critic-reflexion", 0, critic(5))}, true), E::invalid_tuning("critic-reflexion")},
      {"critic default", seq({selection("critic-reflexion", 0)}, true), E::invalid_tuning("critic-reflexion")},
      {"rstar nodes 1", seq({selection("rstar-search", 0, r_star(1, 2))}, true), E::invalid_tuning("rstar-search")},
      {"rstar nodes 129", seq({selection("rstar-search", 0, r_star(129, 2))}, true),
       E::invalid_tuning("rstar-search")},
      {"rstar children 9", seq({selection("rstar-search", 0, r_star(128, 9))}, true),
       E::invalid_tuning("rstar-search")},
      {"rstar bounds", seq({selection("rstar-search", 0, r_star(128, 8))}, true), std::nullopt},
      {"swarm 3 of 4", seq({selection("solver-swarm", 0, swarm(3, 4))}, true), E::invalid_tuning("solver-swarm")},
      {"swarm 4 of 4", seq({selection("solver-swarm", 0, swarm(4, 4))}, true), std::nullopt},
      {"swarm agreement 1", seq({selection("solver-swarm", 0, swarm(4, 1))}, true), E::invalid_tuning("solver-swarm")},
      {"direct with tuning", seq({selection("direct", 0, best_of_n(4))}), E::invalid_tuning("direct")},
      {"wrong tuning kind", seq({selection("best-of-n", 0, r_star(4, 2))}, true), E::invalid_tuning("best-of-n")},
      {"composition refusal", profile(single(), {selection("direct", 0), selection("theorem-direct", 1)}),
       E::invalid_shape(E::kSingleShape)},
      {"experimental fallback",
       profile(sequential(), {selection("direct", 0)}, true, RegisteredStrategyRef{"best-of-n", "1.0.0"}),
       E::unregistered_fallback()},
      {"unknown fallback",
       profile(sequential(), {selection("direct", 0)}, false, RegisteredStrategyRef{"direct", "2.0.0"}),
       E::unregistered_fallback()},
      {"order checked before module", seq({selection("direct", 0), selection("nope", 0)}), E::duplicate_selection()},
  };
  for (const Case& c : cases) {
    auto got = resolve(c.profile);
    if (c.error) {
      // Stops here on an unexpected success, since the next line reads an error that would not
      // exist.
      ASSERT_FALSE(got) << c.name;
      EXPECT_EQ(got.error(), *c.error) << c.name << ": " << got.error().display();
    } else {
      EXPECT_TRUE(got) << c.name << ": " << got.error().display();
    }
  }
}

// Selections are given out of order as 7, 2, 3 and 5, with 2 disabled. The result must be sorted
// by order, 3, 5, 7, and the disabled one must neither appear nor add to the reserved units.
TEST(SelectionResolutionTest, ResolvedModulesFollowOrderAndCarrySelections) {
  auto p = profile(sequential(), {selection("react-tool", 7), selection("direct", 2, default_tuning(), false),
                                  selection("theorem-direct", 3), selection("plan-execute", 5)},
                   false, RegisteredStrategyRef{"direct", "1.0.0"});
  auto got = resolve(p);
  ASSERT_TRUE(got) << got.error().display();
  ASSERT_EQ(got->modules.size(), 3u);
  EXPECT_EQ(got->modules[0].descriptor.module_id, "theorem-direct");
  EXPECT_EQ(got->modules[1].descriptor.module_id, "plan-execute");
  EXPECT_EQ(got->modules[2].descriptor.module_id, "react-tool");
  EXPECT_EQ(got->modules[2].profile_ref, "strategy-profile://react-tool");
  EXPECT_EQ(got->composition.reserved_budget_units, 5);  // 1 + 2 + 2
  EXPECT_EQ(got->config_ref, "strategy-config://test");
  ASSERT_TRUE(got->fallback);
  EXPECT_EQ(got->fallback->module_id, "direct");  // a disabled selection may still be the fallback

  // The same profile with one unit fewer than its sequential sum.
  EXPECT_EQ(resolve(p, 4).error(), E::budget_exceeded(5, 4));
}

// The choice is returned as a pointer, with null meaning that nothing qualifies. Lower order is
// preferred among the search modules, then the module id, then the position in the list.
TEST(SelectionResolutionTest, SearchEscalation) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  // "direct" has the lowest order but is not a search module, so the pick falls to solver-swarm at
  // order 2, ahead of best-of-n at order 3.
  const std::vector<StrategySelection> three{selection("direct", 1), selection("solver-swarm", 2, swarm(2, 2)),
                                             selection("best-of-n", 3, best_of_n(4))};
  const auto opted = profile(fallback(), three, true);
  const StrategySelection* pick = select_search_escalation(three, opted, registry);
  ASSERT_NE(pick, nullptr);
  // Comparing addresses shows that the result points into the list passed as first argument, so
  // that list has to outlive the pointer.
  EXPECT_EQ(pick, &three[1]);
  // The same list without the experimental opt-in yields null, not an error.
  EXPECT_EQ(select_search_escalation(three, profile(fallback(), three, false), registry), nullptr);

  // Equal order and units: the smaller module id wins, whatever the list order.
  const std::vector<StrategySelection> tied{selection("solver-swarm", 1, swarm(2, 2)),
                                            selection("best-of-n", 1, best_of_n(4))};
  // "best-of-n" sorts before "solver-swarm", so the second element wins although it is listed
  // later.
  EXPECT_EQ(select_search_escalation(tied, profile(fallback(), tied, true), registry), &tied[1]);

  // Full ties: the earlier selection wins.
  const std::vector<StrategySelection> same{selection("best-of-n", 1, best_of_n(4)),
                                            selection("best-of-n", 1, best_of_n(8))};
  // The two entries differ in their tuning alone, 4 against 8, so the address is what tells which
  // was chosen.
  EXPECT_EQ(select_search_escalation(same, profile(fallback(), same, true), registry), &same[0]);

  // Unregistered versions and non-search modules never qualify.
  const std::vector<StrategySelection> none{with_version(selection("rstar-search", 0, r_star(4, 2)), "1.0.0"),
                                            selection("critic-reflexion", 0, critic(1)), selection("direct", 0)};
  EXPECT_EQ(select_search_escalation(none, profile(fallback(), none, true), registry), nullptr);
}

}  // namespace
}  // namespace pellrun::orchestrator
