/*
 * Pins the two texts of each strategy configuration error built here: display(), a sentence for
 * people, and debug(), which spells out the kind with its fields. Each error comes from a named
 * factory whose arguments must land in the right places in both texts. The later tests cover
 * budget figures above 255 and the escaping of special characters in debug().
 */
#include "orchestrator/strategy/strategy_config_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellrun::orchestrator {
namespace {

using E = StrategyConfigError;

TEST(StrategyConfigErrorTest, DisplayAndDebugOfEveryKind) {
  // One error with both expected texts, so a row fails if either form drifts.
  struct Case {
    E error;
    std::string display;
    std::string debug;
  };
  // The debug form has three shapes: named fields in braces, as in DuplicateModule, a bare value
  // in parentheses, as in InvalidShape, and the name alone for kinds without data. Strings are
  // quoted, numbers are not. Raw literals keep those quotes readable.
  const std::vector<Case> cases{
      {E::duplicate_module("direct", "1.0.0"), "duplicate strategy module direct@1.0.0",
       R"(DuplicateModule { module_id: "direct", version: "1.0.0" })"},
      {E::invalid_module_identity("Direct", "1.0"), "invalid strategy module identity Direct@1.0",
       R"(InvalidModuleIdentity { module_id: "Direct", version: "1.0" })"},
      {E::unknown_module("rstar-search", "1.0.0"), "unknown strategy module rstar-search@1.0.0",
       R"(UnknownModule { module_id: "rstar-search", version: "1.0.0" })"},
      {E::inapplicable("direct"), "strategy module direct does not apply to the requested signature/risk",
       R"(Inapplicable { module_id: "direct" })"},
      {E::missing_capability("m", "sympy"), "strategy module m requires unavailable capability sympy",
       R"(MissingCapability { module_id: "m", capability: "sympy" })"},
      {E::not_parallel("critic-reflexion"), "strategy module critic-reflexion does not support parallel composition",
       R"(NotParallel { module_id: "critic-reflexion" })"},
      {E::invalid_shape(E::kSingleShape), "invalid portfolio shape: single requires exactly one module",
       R"(InvalidShape("single requires exactly one module"))"},
      {E::budget_exceeded(5, 4), "portfolio requires 5 budget units but only 4 remain",
       "BudgetExceeded { required: 5, available: 4 }"},
      {E::empty_config_identifier(), "frozen strategy configuration contains an empty public identifier",
       "EmptyConfigIdentifier"},
      {E::duplicate_selection(), "frozen strategy configuration contains duplicate selections", "DuplicateSelection"},
      {E::experimental_not_allowed("best-of-n"), "experimental strategy module best-of-n requires explicit opt-in",
       R"(ExperimentalNotAllowed { module_id: "best-of-n" })"},
      {E::disabled_module("tree-of-thoughts"), "disabled strategy module tree-of-thoughts cannot be scheduled",
       R"(DisabledModule { module_id: "tree-of-thoughts" })"},
      {E::invalid_tuning("direct"), "invalid typed tuning for strategy module direct",
       R"(InvalidTuning { module_id: "direct" })"},
      {E::invalid_recipe("blueprint-only", "descriptor input Blueprint is absent from recipe"),
       "invalid strategy recipe for blueprint-only: descriptor input Blueprint is absent from recipe",
       R"(InvalidRecipe { module_id: "blueprint-only", reason: "descriptor input Blueprint is absent from recipe" })"},
      {E::unregistered_fallback(), "fallback strategy is not registered", "UnregisteredFallback"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error.display(), c.display);
    EXPECT_EQ(c.error.debug(), c.debug);
  }
}

TEST(StrategyConfigErrorTest, BudgetExceededReportsTotalsBeyondAByte) {
  // The required figure 300 does not fit in eight bits, where it would wrap to 44, so the factory
  // and the stored field must be wider than a byte.
  const E e = E::budget_exceeded(300, 255);
  EXPECT_EQ(e.display(), "portfolio requires 300 budget units but only 255 remain");
}

TEST(StrategyConfigErrorTest, DebugEscapesQuotesAndControlBytes) {
  EXPECT_EQ(E::inapplicable("a\"b\\c\nd\x01").debug(), R"(Inapplicable { module_id: "a\"b\\c\nd\u{1}" })");
}

}  // namespace
}  // namespace pellrun::orchestrator
