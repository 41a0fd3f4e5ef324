/*
 * Exercises the strategy registry through the built-in table and through registries built from
 * small hand-made entries. Building checks each module id and version, refuses repeated pairs and
 * sorts the rest by id and then version. Lookups need the exact text of both parts and return a
 * pointer into the registry they were called on, or null. The identity predicates, artifact names
 * and budget units are also tested directly.
 */
#include "orchestrator/strategy/strategy_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellrun::orchestrator {
namespace {

using A = ArtifactKind;
using B = BudgetClass;
using S = StrategyStatus;
using R = RecipeKind;

// parallel serves two checks, because supports_parallel and supports_cancellation are expected to
// agree in each row. critic-reflexion is the one row where both are false.
struct BuiltinRow {
  std::string module_id;
  std::string version;
  std::vector<A> consumes;
  std::vector<A> produces;
  bool parallel;
  B budget_class;
  S status;
  R recipe_kind;
};

TEST(StrategyRegistryTest, BuiltinTableInKeyOrder) {
  // Rows must stay sorted by module id, because the loop compares them with the registry by
  // position.
  const std::vector<BuiltinRow> expected{
      {"best-of-n", "1.0.0", {A::Problem}, {A::Candidate, A::Verification}, true, B::Large, S::Experimental, R::BestOfN},
      {"blueprint-only", "1.0.0", {A::Problem, A::Blueprint}, {A::Graph, A::Candidate, A::Verification}, true,
       B::Medium, S::Experimental, R::BlueprintOnly},
      {"critic-reflexion", "1.0.0", {A::Candidate, A::Verification}, {A::Critique, A::Feedback, A::Explanation},
       false, B::Large, S::Experimental, R::CriticReflexion},
      {"direct", "1.0.0", {A::Problem}, {A::Candidate, A::Verification}, true, B::Small, S::Stable, R::Direct},
      {"graph-of-thoughts", "0.1.0", {A::Problem}, {A::Candidate}, true, B::Large, S::Disabled, R::GraphOfThoughts},
      {"plan-execute", "1.0.0", {A::Problem, A::Blueprint}, {A::Graph, A::Candidate, A::Verification}, true,
       B::Medium, S::Stable, R::PlanExecute},
      {"react-tool", "1.0.0", {A::Problem, A::Blueprint}, {A::Observation, A::Candidate, A::Verification}, true,
       B::Medium, S::Stable, R::ReactTool},
      {"rstar-search", "1.1.0", {A::Problem, A::Blueprint}, {A::Candidate, A::Verification}, true, B::Large,
       S::Experimental, R::RStarSearch},
      {"solver-swarm", "1.0.0", {A::Problem}, {A::Candidate, A::Verification}, true, B::Large, S::Experimental,
       R::SolverSwarm},
      {"theorem-direct", "1.0.0", {A::Problem}, {A::Candidate, A::Verification}, true, B::Small, S::Stable,
       R::TheoremDirect},
      {"tree-of-thoughts", "0.1.0", {A::Problem}, {A::Candidate}, true, B::Large, S::Disabled, R::TreeOfThoughts},
  };
  const StrategyRegistry registry = build_builtin_strategy_registry();
  // Fatal on purpose: with a registry shorter than the table, the loop would index past its end.
  ASSERT_EQ(registry.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& row = expected[i];
    const StrategyRegistryEntry& e = registry.entries()[i];
    SCOPED_TRACE(row.module_id);
    EXPECT_EQ(e.descriptor.module_id, row.module_id);
    EXPECT_EQ(e.descriptor.version, row.version);
    EXPECT_EQ(e.descriptor.consumes, row.consumes);
    EXPECT_EQ(e.descriptor.produces, row.produces);
    EXPECT_EQ(e.descriptor.supports_parallel, row.parallel);
    EXPECT_EQ(e.descriptor.supports_cancellation, row.parallel);
    EXPECT_EQ(e.descriptor.budget_class, row.budget_class);
    EXPECT_EQ(e.descriptor.status, row.status);
    EXPECT_EQ(e.recipe_kind, row.recipe_kind);
    // These last three expectations are the same for every built-in, so they have no column in the
    // table.
    EXPECT_EQ(e.descriptor.signatures.size(), 7u);
    EXPECT_TRUE(e.descriptor.capabilities.empty());
    EXPECT_EQ(e.descriptor.max_risk, RiskBand::High);
  }
}

TEST(StrategyRegistryTest, LookupsMatchBothTextsExactly) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  ASSERT_NE(registry.descriptor("rstar-search", "1.1.0"), nullptr);
  EXPECT_EQ(registry.descriptor("rstar-search", "1.0.0"), nullptr);  // no latest-version lookup
  EXPECT_EQ(registry.descriptor("Direct", "1.0.0"), nullptr);         // no case folding
  EXPECT_EQ(registry.descriptor("direct ", "1.0.0"), nullptr);
  EXPECT_EQ(registry.descriptor("direct", "1.0"), nullptr);
  const StrategyRegistryEntry* entry = registry.entry("plan-execute", "1.0.0");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->recipe_kind, RecipeKind::PlanExecute);
  // The addresses are compared, not the contents: descriptor() returns a pointer to the member of
  // the very entry that entry() finds.
  EXPECT_EQ(&entry->descriptor, registry.descriptor("plan-execute", "1.0.0"));
}

TEST(StrategyRegistryTest, ModuleIdentityRules) {
  struct Case {
    std::string_view text;
    bool valid;
  };
  // The valid ids are lower-case ASCII letters and digits in groups joined by single hyphens. A
  // hyphen at either end, or two in a row, leaves an empty group and is refused; a single letter
  // is enough.
  for (const Case& c : std::vector<Case>{{"direct", true}, {"a1-b2", true}, {"x", true}, {"", false},
                                         {"-direct", false}, {"direct-", false}, {"di--rect", false},
                                         {"Direct", false}, {"di_rect", false}, {"dïrect", false}}) {
    EXPECT_EQ(is_valid_module_id(c.text), c.valid) << c.text;
  }
  // A version is exactly three numbers separated by dots, none with a leading zero. 0.1.0 passes
  // because a lone 0 is a whole number, while 01.0.0 fails.
  for (const Case& c : std::vector<Case>{{"1.0.0", true}, {"0.1.0", true}, {"10.20.30", true}, {"1.0", false},
                                         {"01.0.0", false}, {"1.0.0.1", false}, {"1.0.0-rc", false},
                                         {"1..0", false}, {"", false}, {"a.b.c", false}, {"1.0.", false}}) {
    EXPECT_EQ(is_valid_module_version(c.text), c.valid) << c.text;
  }
}

// Fills in only the identity and leaves the other descriptor fields at their defaults, so the
// outcomes below depend on id and version.
StrategyRegistryEntry entry_of(std::string module_id, std::string version) {
  StrategyDescriptor d;
  d.module_id = std::move(module_id);
  d.version = std::move(version);
  return StrategyRegistryEntry{std::move(d), RecipeKind::Direct};
}

TEST(StrategyRegistryTest, BuildRefusesMalformedAndDuplicateEntries) {
  // The equal entries are not neighbours in the input, so comparing adjacent items before sorting
  // would miss them.
  auto duplicate = StrategyRegistry::build({entry_of("b", "1.0.0"), entry_of("a", "1.0.0"), entry_of("b", "1.0.0")});
  ASSERT_FALSE(duplicate);
  EXPECT_EQ(duplicate.error(), StrategyConfigError::duplicate_module("b", "1.0.0"));
  EXPECT_EQ(duplicate.error().display(), "duplicate strategy module b@1.0.0");

  // One malformed entry refuses the whole build, even when a valid one comes first.
  auto bad_version = StrategyRegistry::build({entry_of("a", "1.0.0"), entry_of("b", "01.0.0")});
  ASSERT_FALSE(bad_version);
  EXPECT_EQ(bad_version.error().display(), "invalid strategy module identity b@01.0.0");

  auto bad_id = StrategyRegistry::build({entry_of("B", "1.0.0")});
  ASSERT_FALSE(bad_id);
  EXPECT_EQ(bad_id.error().kind, StrategyConfigError::Kind::InvalidModuleIdentity);

  // Same id, two versions: both kept, ordered by version bytes.
  auto two = StrategyRegistry::build({entry_of("m", "2.0.0"), entry_of("m", "10.0.0"), entry_of("l", "9.9.9")});
  ASSERT_TRUE(two);
  ASSERT_EQ(two->size(), 3u);
  EXPECT_EQ(two->entries()[0].descriptor.module_id, "l");
  // As text 10.0.0 sorts before 2.0.0, because '1' is less than '2'. Position therefore does not
  // tell which version is newer.
  EXPECT_EQ(two->entries()[1].descriptor.version, "10.0.0");
  EXPECT_EQ(two->entries()[2].descriptor.version, "2.0.0");
}

TEST(StrategyRegistryTest, ArtifactKindNamesAndBudgetUnits) {
  EXPECT_EQ(artifact_kind_name(A::Problem), "Problem");
  EXPECT_EQ(artifact_kind_name(A::Blueprint), "Blueprint");
  EXPECT_EQ(artifact_kind_name(A::Explanation), "Explanation");
  // The router's required_budget_units use this scale, for example 2 when the medium plan-execute
  // leads.
  EXPECT_EQ(budget_units(B::Small), 1);
  EXPECT_EQ(budget_units(B::Medium), 2);
  EXPECT_EQ(budget_units(B::Large), 3);
}

TEST(StrategyRegistryTest, EveryCallBuildsAFreshEqualRegistry) {
  StrategyRegistry a = build_builtin_strategy_registry();
  const StrategyRegistry b = build_builtin_strategy_registry();
  EXPECT_TRUE(std::equal(a.entries().begin(), a.entries().end(), b.entries().begin(), b.entries().end()));
  // Both registries are alive here, so different addresses prove separate storage. A pointer taken
  // from one registry is not valid beyond that registry's lifetime.
  EXPECT_NE(a.entries().data(), b.entries().data());
}

}  // namespace
}  // namespace pellrun::orchestrator
