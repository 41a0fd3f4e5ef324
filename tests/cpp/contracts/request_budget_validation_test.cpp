/*
 * Checks how a portfolio budget and the host's limits are combined into the limits one request
 * runs under. The host limits first become a ceiling; then explicit request limits are taken as
 * given or refused, an initial budget is lowered to that ceiling, and a missing budget yields the
 * ceiling with default call counts. Small builders fill one branch of the budget at a time, and
 * failures are compared by kind, code and message. The number lists are positional, so they depend
 * on the declaration order of the budget structs.
 */
#include "contracts/request_budget_validation.h"

#include <gtest/gtest.h>

namespace pellrun::contracts {
namespace {

// Zero means "not set" here, and each zero is replaced by a fallback: 12000 tokens, 4 tool calls,
// 64 nodes, 60000 ms and 1000000 micro-USD. It is spelled out because a default-constructed
// CanonicalHostLimits is different: it already holds 8 tool calls.
constexpr CanonicalHostLimits kUnset{0, 0, 0, 0, 0};

// Every value is below the kUnset ceiling, so a test can raise chosen members and know that only
// those are at fault.
RequestBudgetLimitsV1 fitting_limits() { return {10, 1000, 2, 10, 20, 2, 5000, 100}; }

StrategyPortfolioConfigV1Budget with_limits(RequestBudgetLimitsV1 l) {
  StrategyPortfolioConfigV1Budget b;
  b.request_limits = l;
  return b;
}

StrategyPortfolioConfigV1Budget with_initial(BudgetV1 initial) {
  StrategyPortfolioConfigV1Budget b;
  b.initial = initial;
  return b;
}

// The ASSERT stops this helper before error() is called on a result that holds a value, which
// would be undefined behaviour. It returns only from the helper, so the calling test goes on with
// its next case.
void expect_error(const std::expected<RequestBudgetLimits, core::PortError>& r, core::PortErrorKind kind,
                  std::string_view code, std::string_view message) {
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().kind(), kind);
  EXPECT_EQ(r.error().code(), code);
  EXPECT_EQ(r.error().message(), message);
}

TEST(ValidateRequestBudgetLimitsTest, WithoutBudgetTheHostCeilingWithDefaultCalls) {
  EXPECT_EQ(validate_request_budget_limits(nullptr, kUnset).value(),
            (RequestBudgetLimits{64, 12000, 4, 64, 64, 1, 60000, 1000000}));
  // The tool call limit of 5000000000 does not fit in 32 bits and is capped at 4294967295 instead
  // of wrapping to 705032704. The host has no say in model calls, verifier calls or concurrency,
  // which stay at 64, 64 and 1.
  const CanonicalHostLimits big{5, 5000000000ull, 7, 8, 9};
  EXPECT_EQ(validate_request_budget_limits(nullptr, big).value(),
            (RequestBudgetLimits{64, 5, 4294967295u, 64, 7, 1, 8, 9}));
  EXPECT_EQ(CanonicalHostLimits{}.max_tool_calls, 8u);
}

// Only the first bad member is named: the first row has two zeros and reports max_model_calls. The
// range check also comes before the ceiling, since 4294967296 model calls are invalid input rather
// than a limit above the host's.
TEST(ValidateRequestBudgetLimitsTest, RequestLimitsAreCheckedInDeclarationOrder) {
  struct Case {
    RequestBudgetLimitsV1 limits;
    std::string_view member;
  } cases[] = {
      {{0, 0, 1, 1, 1, 1, 1, 1}, "max_model_calls"},
      {{4294967296, 1, 1, 1, 1, 1, 1, 1}, "max_model_calls"},
      {{1, -5, 1, 1, 1, 1, 1, 1}, "max_tokens"},
      {{1, 1, 4294967296, 1, 1, 1, 1, 1}, "max_tool_calls"},
      {{1, 1, 1, 0, 1, 1, 1, 1}, "max_verifier_calls"},
      {{1, 1, 1, 1, 0, 1, 1, 1}, "max_nodes"},
      {{1, 1, 1, 1, 1, 65536, 1, 1}, "max_internal_concurrency"},
      {{1, 1, 1, 1, 1, 0, 1, 1}, "max_internal_concurrency"},
      {{1, 1, 1, 1, 1, 1, -1, 1}, "max_wall_time_ms"},
      {{1, 1, 1, 1, 1, 1, 1, 0}, "max_cost_micro_usd"},
  };
  for (const Case& c : cases) {
    const auto b = with_limits(c.limits);
    expect_error(validate_request_budget_limits(&b, kUnset), core::PortErrorKind::InvalidInput,
                 "request_budget_limit_invalid", c.member);
  }
}

TEST(ValidateRequestBudgetLimitsTest, RequestLimitsWithinTheCeilingAreTakenAsGiven) {
  const auto b = with_limits(fitting_limits());
  EXPECT_EQ(validate_request_budget_limits(&b, kUnset).value(), (RequestBudgetLimits{10, 1000, 2, 10, 20, 2, 5000, 100}));
  // Equality with the ceiling is accepted in every member, so the comparison must stay strictly
  // "greater than".
  const auto at_ceiling = with_limits({4096, 12000, 4, 4096, 64, 256, 60000, 1000000});
  EXPECT_EQ(validate_request_budget_limits(&at_ceiling, kUnset).value(),
            (RequestBudgetLimits{4096, 12000, 4, 4096, 64, 256, 60000, 1000000}));
}

TEST(ValidateRequestBudgetLimitsTest, EveryMemberAboveTheCeilingIsReportedInOneError) {
  auto l = fitting_limits();
  l.max_model_calls = 5000;
  const auto model = with_limits(l);
  // Even with huge host limits the model call ceiling stays at 4096, because that number is fixed
  // and not derived from the host.
  expect_error(validate_request_budget_limits(&model, CanonicalHostLimits{1ull << 40, 1ull << 40, 1ull << 40, 1ull << 40, 1ull << 40}),
               core::PortErrorKind::Rejected, "request_budget_exceeds_host",
               "explicit request limits must not exceed canonical host limits (max_model_calls exact=5000 host=4096)");

  l = fitting_limits();
  l.max_tokens = 20000;
  l.max_nodes = 65;
  l.max_internal_concurrency = 257;
  const auto several = with_limits(l);
  expect_error(validate_request_budget_limits(&several, kUnset), core::PortErrorKind::Rejected,
               "request_budget_exceeds_host",
               "explicit request limits must not exceed canonical host limits (max_tokens exact=20000 host=12000, "
               "max_nodes exact=65 host=64, max_internal_concurrency exact=257 host=256)");
}

TEST(ValidateRequestBudgetLimitsTest, InitialBudgetMembersMustBePresentAndPositive) {
  // An initial budget is lowered where explicit limits would be refused: 20000 tokens become
  // 12000, while the smaller members pass unchanged.
  const BudgetV1 full{20000, 3, 10, 1000, 50};
  const auto ok = with_initial(full);
  EXPECT_EQ(validate_request_budget_limits(&ok, kUnset).value(), (RequestBudgetLimits{64, 12000, 3, 64, 10, 1, 1000, 50}));

  BudgetV1 no_cost = full;
  no_cost.max_cost_micro_usd.reset();
  const auto missing_cost = with_initial(no_cost);
  expect_error(validate_request_budget_limits(&missing_cost, kUnset), core::PortErrorKind::InvalidInput,
               "portfolio_budget_missing", "max_cost_micro_usd");
  // With both cost and tokens absent, tokens are reported, as the earlier member in declaration
  // order.
  no_cost.max_tokens.reset();
  const auto missing_two = with_initial(no_cost);
  expect_error(validate_request_budget_limits(&missing_two, kUnset), core::PortErrorKind::InvalidInput,
               "portfolio_budget_missing", "max_tokens");

  // Lowering to the ceiling does not rescue a value outside its range: 4294967296 tool calls are
  // refused, not cut down to 4.
  struct Case {
    BudgetV1 initial;
    std::string_view member;
  } cases[] = {
      {{0, 1, 1, 1, 1}, "max_tokens"},
      {{1, 4294967296, 1, 1, 1}, "max_tool_calls"},
      {{1, 1, -1, 1, 1}, "max_nodes"},
      {{1, 1, 1, 0, 1}, "max_wall_time_ms"},
      {{1, 1, 1, 1, -9}, "max_cost_micro_usd"},
  };
  for (const Case& c : cases) {
    const auto b = with_initial(c.initial);
    expect_error(validate_request_budget_limits(&b, kUnset), core::PortErrorKind::InvalidInput,
                 "request_budget_limit_invalid", c.member);
  }
}

TEST(ValidateRequestBudgetLimitsTest, HostCeiling) {
  EXPECT_EQ(host_request_ceiling(kUnset), (RequestBudgetLimits{4096, 12000, 4, 4096, 64, 256, 60000, 1000000}));
  EXPECT_EQ(host_request_ceiling({1, 18446744073709551615ull, 2, 3, 4}),
            (RequestBudgetLimits{4096, 1, 4294967295u, 4096, 2, 256, 3, 4}));
}

}  // namespace
}  // namespace pellrun::contracts
