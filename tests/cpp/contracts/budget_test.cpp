/*
 * Tests the JSON forms of the budget records and the conversion from the unsigned runtime records
 * to the signed V1 ones. Input text is read into a record or a message, which is compared in full,
 * and records are written either through to_value, which sorts members by name, or through
 * to_text, which keeps declaration order. The records differ in strictness: some drop unknown
 * members and default absent ones, while others refuse both. The last tests follow large unsigned
 * values through writing and conversion.
 */
#include "contracts/budget.h"

#include <gtest/gtest.h>

#include <limits>

#include "document_test_util.h"

namespace pellrun::contracts {
namespace {

using testing::parse_or_die;
using testing::read_error;
using testing::read_ok;

// Each member has its own value, 1 to 8 in declaration order, so two swapped members would show up
// in a comparison.
constexpr std::string_view kLimits =
    R"({"max_model_calls":1,"max_tokens":2,"max_tool_calls":3,"max_verifier_calls":4,"max_nodes":5,)"
    R"("max_internal_concurrency":6,"max_wall_time_ms":7,"max_cost_micro_usd":8})";

TEST(BudgetV1Test, EmptyObjectAndNullsReadAsAbsentAndWriteBackEmpty) {
  const BudgetV1 empty = read_ok<BudgetV1>("{}");
  EXPECT_EQ(empty, BudgetV1{});
  EXPECT_EQ(json::to_compact_string(json::to_value(empty)), "{}");
  EXPECT_EQ(read_ok<BudgetV1>(R"({"max_tokens":null,"max_nodes":null})"), BudgetV1{});
  EXPECT_EQ(read_ok<BudgetV1>("[]"), BudgetV1{});  // every member has a default
  // Array elements go to members by position: null leaves max_tokens absent, 3 goes to
  // max_tool_calls, and the members after the end stay absent.
  EXPECT_EQ(read_ok<BudgetV1>("[null,3]").max_tool_calls, 3);
}

TEST(BudgetV1Test, OpenRecordDropsUndeclaredMembers) {
  // max_model_calls belongs to the request limits, not to this record, so it is dropped without an
  // error and missing from the text written back.
  const BudgetV1 b = read_ok<BudgetV1>(R"({"max_model_calls":9,"max_tokens":-5})");
  EXPECT_EQ(b.max_tokens, -5);  // the sign is not checked here
  EXPECT_EQ(json::to_compact_string(json::to_value(b)), R"({"max_tokens":-5})");
}

TEST(BudgetV1Test, ValueWriterOrderIsByteOrderOfNames) {
  // The values fill max_tokens, max_tool_calls, max_nodes, max_wall_time_ms and max_cost_micro_usd
  // in turn. The output starts with the last of them, because it is sorted by name.
  const BudgetV1 b{1, 2, 3, 4, 5};
  EXPECT_EQ(json::to_compact_string(json::to_value(b)),
            R"({"max_cost_micro_usd":5,"max_nodes":3,"max_tokens":1,"max_tool_calls":2,"max_wall_time_ms":4})");
}

TEST(BudgetV1Test, RefusesWhatIsNotAnI64) {
  // A whole number written as 5.0 is still refused, as is 2^63, one above the signed 64-bit
  // maximum. An array may be shorter than the five members but not longer.
  struct Case {
    std::string_view input;
    std::string_view error;
  } cases[] = {
      {R"({"max_tokens":5.0})", "invalid type: floating point `5.0`, expected i64"},
      {R"({"max_tokens":9223372036854775808})", "invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"max_tokens":"5"})", R"(invalid type: string "5", expected i64)"},
      {"[1,2,3,4,5,6]", "invalid length 6, expected fewer elements in array"},
      {"7", "invalid type: integer `7`, expected struct BudgetV1"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error<BudgetV1>(c.input), c.error) << c.input;
  // Both ends of the signed range must be read exactly, without rounding through a floating-point
  // value.
  EXPECT_EQ(read_ok<BudgetV1>(R"({"max_tokens":9223372036854775807})").max_tokens,
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(read_ok<BudgetV1>(R"({"max_tokens":-9223372036854775808})").max_tokens,
            std::numeric_limits<std::int64_t>::min());
}

TEST(RequestBudgetRecordsTest, LimitsAndUsageAreClosedAndFullyRequired) {
  EXPECT_EQ(read_ok<RequestBudgetLimitsV1>(kLimits), (RequestBudgetLimitsV1{1, 2, 3, 4, 5, 6, 7, 8}));
  // An unknown member is reported ahead of the missing ones, as the first case lacks most members
  // too. Among missing members the first in declaration order is named: max_model_calls when only
  // max_tokens and max_nodes are given.
  struct Case {
    std::string_view input;
    std::string_view error;
  } cases[] = {
      {R"({"max_tokens":1,"extra":2})",
       "unknown field `extra`, expected one of `max_model_calls`, `max_tokens`, `max_tool_calls`, "
       "`max_verifier_calls`, `max_nodes`, `max_internal_concurrency`, `max_wall_time_ms`, `max_cost_micro_usd`"},
      {R"({"max_tokens":1,"max_nodes":2})", "missing field `max_model_calls`"},
      {R"({"max_model_calls":1,"max_tokens":1,"max_tool_calls":1,"max_verifier_calls":1})", "missing field `max_nodes`"},
      {"[1,2,3]", "invalid length 3, expected struct RequestBudgetLimitsV1 with 8 elements"},
      {"[1,2,3,4,5,6,7,8,9]", "invalid length 9, expected fewer elements in array"},
      {"null", "invalid type: null, expected struct RequestBudgetLimitsV1"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error<RequestBudgetLimitsV1>(c.input), c.error) << c.input;

  EXPECT_EQ(read_error<RequestBudgetUsageV1>(R"({"tokens":1})"), "missing field `model_calls`");
  EXPECT_EQ(read_error<RequestBudgetUsageV1>("[]"), "invalid length 0, expected struct RequestBudgetUsageV1 with 8 elements");
  // Limits and usage have different member names, so a limits name is unknown to the usage record.
  EXPECT_EQ(read_error<RequestBudgetUsageV1>(R"({"max_tokens":1})"),
            "unknown field `max_tokens`, expected one of `model_calls`, `tokens`, `tool_calls`, `verifier_calls`, "
            "`nodes`, `peak_internal_concurrency`, `wall_time_ms`, `cost_micro_usd`");
}

TEST(RequestBudgetRecordsTest, TextWriterUsesDeclarationOrderAndKeepsSigns) {
  const RequestBudgetLimitsV1 l{-1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(json::to_text(l),
            R"({"max_model_calls":-1,"max_tokens":2,"max_tool_calls":3,"max_verifier_calls":4,"max_nodes":5,)"
            R"("max_internal_concurrency":6,"max_wall_time_ms":7,"max_cost_micro_usd":8})");
  const RequestBudgetUsageV1 u{1, 2, 3, 4, 5, 6, 7, -8};
  EXPECT_EQ(json::to_text(u),
            R"({"model_calls":1,"tokens":2,"tool_calls":3,"verifier_calls":4,"nodes":5,)"
            R"("peak_internal_concurrency":6,"wall_time_ms":7,"cost_micro_usd":-8})");
}

TEST(StrategyPortfolioConfigV1BudgetTest, ReadsBothFormsAndLeavesOutAbsentRequestLimits) {
  const auto with_null = read_ok<StrategyPortfolioConfigV1Budget>(
      R"({"initial":{"max_tokens":10},"request_limits":null,"escalation":{"enabled":true,"max_levels":2,"per_level":{}}})");
  // A null is read as absent, and the writer then omits the member instead of writing null.
  EXPECT_FALSE(with_null.request_limits.has_value());
  EXPECT_EQ(with_null.initial.max_tokens, 10);
  EXPECT_TRUE(with_null.escalation.enabled);
  EXPECT_EQ(json::to_compact_string(json::to_value(with_null)),
            R"({"escalation":{"enabled":true,"max_levels":2,"per_level":{}},"initial":{"max_tokens":10}})");

  // The array form works at both levels, with the escalation as a nested array, and must give the
  // same record as the object form.
  const auto as_array = read_ok<StrategyPortfolioConfigV1Budget>(R"([{"max_tokens":10},null,[true,2,{}]])");
  EXPECT_EQ(as_array, with_null);

  std::string full = R"({"initial":{},"request_limits":)";
  full += kLimits;
  // The extra note is accepted here because the escalation ignores unknown members, although the
  // enclosing block refuses them.
  full += R"(,"escalation":{"enabled":false,"max_levels":0,"per_level":{"max_nodes":3},"note":1}})";
  const auto b = read_ok<StrategyPortfolioConfigV1Budget>(full);
  ASSERT_TRUE(b.request_limits.has_value());
  EXPECT_EQ(b.request_limits->max_cost_micro_usd, 8);
  EXPECT_EQ(b.escalation.per_level.max_nodes, 3);
}

TEST(StrategyPortfolioConfigV1BudgetTest, RefusalsOfTheBlockAndItsEscalation) {
  // [{}] reports length 2 because the absent request_limits at position 1 defaults and the
  // escalation at position 2 is the first element really needed. Errors from nested records come
  // through unchanged, without the name of the enclosing member. A boolean must be true or false
  // itself, not "true" or 1.
  struct Case {
    std::string_view input;
    std::string_view error;
  } cases[] = {
      {R"({"initial":{"max_tokens":1}})", "missing field `escalation`"},
      {R"({"initial":{},"escalation":{"enabled":true,"max_levels":1,"per_level":{}},"x":1})",
       "unknown field `x`, expected one of `initial`, `request_limits`, `escalation`"},
      {R"([{}])", "invalid length 2, expected struct StrategyPortfolioConfigV1Budget with 3 elements"},
      {R"([{},null,[true,1,{}],4])", "invalid length 4, expected fewer elements in array"},
      {R"({"initial":{},"request_limits":{"max_tokens":1,"y":0},"escalation":[true,1,{}]})",
       "unknown field `y`, expected one of `max_model_calls`, `max_tokens`, `max_tool_calls`, "
       "`max_verifier_calls`, `max_nodes`, `max_internal_concurrency`, `max_wall_time_ms`, `max_cost_micro_usd`"},
      {R"({"initial":{},"escalation":{"enabled":"true","max_levels":1,"per_level":{}}})",
       R"(invalid type: string "true", expected a boolean)"},
      {R"({"initial":{},"escalation":{"enabled":1,"max_levels":1,"per_level":{}}})",
       "invalid type: integer `1`, expected a boolean"},
      {R"({"initial":{},"escalation":[true]})",
       "invalid length 1, expected struct StrategyPortfolioConfigV1BudgetEscalation with 3 elements"},
      {R"({"initial":{},"escalation":"x"})",
       R"(invalid type: string "x", expected struct StrategyPortfolioConfigV1BudgetEscalation)"},
      {R"(true)", "invalid type: boolean `true`, expected struct StrategyPortfolioConfigV1Budget"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error<StrategyPortfolioConfigV1Budget>(c.input), c.error) << c.input;
}

TEST(RequestBudgetRuntimeTest, ValueWriterKeepsFullUnsignedWidth) {
  // 18446744073709551615 is 2^64 - 1, which no signed 64-bit value can hold, so the writer has to
  // keep these numbers unsigned.
  const RequestBudgetLimits l{4294967295u, 18446744073709551615ull, 3, 4, 5, 65535, 7, 8};
  EXPECT_EQ(json::to_compact_string(json::to_value(l)),
            R"({"max_cost_micro_usd":8,"max_internal_concurrency":65535,"max_model_calls":4294967295,)"
            R"("max_nodes":5,"max_tokens":18446744073709551615,"max_tool_calls":3,"max_verifier_calls":4,)"
            R"("max_wall_time_ms":7})");
  const RequestBudgetUsage u{1, 2, 3, 4, 5, 6, 7, 18446744073709551615ull};
  EXPECT_EQ(json::to_value(u).find("cost_micro_usd")->as_u64(), 18446744073709551615ull);
}

TEST(RequestBudgetRuntimeTest, ConversionToV1WidensAndSaturates) {
  // Covers values on both sides of the signed limit: 2^64 - 1 and 2^63 must become kMaxV1Integer
  // instead of turning negative, and 2^63 - 1 gives the same result. The 32-bit and 16-bit maxima,
  // 4294967295 and 65535, fit and pass unchanged.
  const RequestBudgetLimits l{4294967295u, 18446744073709551615ull, 7, 8, 9223372036854775808ull, 65535,
                              9223372036854775807ull, 0};
  const RequestBudgetLimitsV1 v = to_v1(l);
  EXPECT_EQ(v, (RequestBudgetLimitsV1{4294967295, kMaxV1Integer, 7, 8, kMaxV1Integer, 65535, kMaxV1Integer, 0}));
  const RequestBudgetUsage u{4294967295u, 18446744073709551615ull, 1, 2, 3, 65535, 4, 9223372036854775808ull};
  EXPECT_EQ(to_v1(u), (RequestBudgetUsageV1{4294967295, kMaxV1Integer, 1, 2, 3, 65535, 4, kMaxV1Integer}));
  // The converted records read back through the V1 readers.
  EXPECT_EQ(json::read<RequestBudgetUsageV1>(json::to_value(to_v1(u))).value(), to_v1(u));
  // The value writer sorts members by name and the reader finds them by name, so the changed order
  // does not affect the result.
  EXPECT_EQ(json::read<RequestBudgetLimitsV1>(json::to_value(v)).value(), v);
}

}  // namespace
}  // namespace pellrun::contracts
