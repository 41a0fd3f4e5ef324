#include "orchestrator/verification/linear_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellrun::orchestrator {
namespace {

// The doubles of a form's four coefficients, as a table compares them.
struct FormDoubles {
  double constant = 0.0;
  double a = 0.0;
  double h = 0.0;
  double x = 0.0;

  friend bool operator==(const FormDoubles&, const FormDoubles&) = default;
};

FormDoubles doubles(const LinearForm& form) {
  return {form.constant.approx, form.a.approx, form.h.approx, form.x.approx};
}

// The doubles of a whole text's form, or none.
std::optional<FormDoubles> doubles_of(std::string_view text) {
  const std::optional<LinearForm> form = parse_complete_linear_form(text);
  if (!form) return std::nullopt;
  return doubles(*form);
}

struct FormCase {
  std::string_view text;
  std::optional<FormDoubles> form;
};

TEST(LinearFormTest, WholeTextTable) {
  const FormCase cases[] = {
      {"2x+3(x-1)", FormDoubles{-3, 0, 0, 5}},
      {"x/2", FormDoubles{0, 0, 0, 0.5}},
      {"a+h+x", FormDoubles{0, 1, 1, 1}},
      {"X", FormDoubles{0, 0, 0, 1}},
      {"- -x", FormDoubles{0, 0, 0, 1}},
      {"5+-x", FormDoubles{5, 0, 0, -1}},
      // Two signs written together are "\u00b1" or a dash.
      {"--x", std::nullopt},
      {"+-3a", std::nullopt},
      {"x--2", std::nullopt},
      {"x-+2", std::nullopt},
      {"+ + 3", FormDoubles{3, 0, 0, 0}},
      {".x", FormDoubles{0, 0, 0, 1}},
      {"3(a + h) + 2", FormDoubles{2, 3, 3, 0}},
      {"x(2)", FormDoubles{0, 0, 0, 2}},
      {"2 3", FormDoubles{6, 0, 0, 0}},
      {"5.", FormDoubles{5, 0, 0, 0}},
      {" \u00a0x\u3000", FormDoubles{0, 0, 0, 1}},
      {"2/x", std::nullopt},
      {"x*x", std::nullopt},
      {"x x", std::nullopt},
      {"y", std::nullopt},
      {"b", std::nullopt},
      {"1/0", std::nullopt},
      {"x/(2-2)", std::nullopt},
      {"1.2.3", std::nullopt},
      {"x+1=0", std::nullopt},
      {"", std::nullopt},
      {"(x", std::nullopt},
      {"x)", std::nullopt},
      {"2*", std::nullopt},
      // Coefficients are tested for zero on their exact values: this x
      // coefficient is 1, though its doubles cancel to 0.
      {"(100000000000000001x-100000000000000000x)x", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(doubles_of(c.text), c.form) << "text: " << std::string(c.text);
  }
}

TEST(LinearFormTest, NegationFlipsTheSignBitOfEveryComponent) {
  const std::optional<FormDoubles> form = doubles_of("-(x)");
  ASSERT_TRUE(form.has_value());
  EXPECT_TRUE(std::signbit(form->constant));
  EXPECT_TRUE(std::signbit(form->a));
  EXPECT_TRUE(std::signbit(form->h));
  EXPECT_EQ(form->x, -1.0);
}

TEST(LinearFormTest, ParserStopsAfterTheExpressionAndItsWhiteSpace) {
  ExpressionCursor cursor("x+1 =0");
  const std::optional<LinearForm> form = parse_additive_expression(cursor);
  ASSERT_TRUE(form.has_value());
  EXPECT_EQ(doubles(*form), (FormDoubles{1, 0, 0, 1}));
  EXPECT_EQ(cursor.position, 4u);  // before '='
}

TEST(LinearFormTest, ConsumeCharSkipsWhiteSpaceEitherWay) {
  ExpressionCursor cursor("  +");
  EXPECT_FALSE(consume_char(cursor, '-'));
  EXPECT_EQ(cursor.position, 2u);
  EXPECT_TRUE(consume_char(cursor, '+'));
  EXPECT_EQ(cursor.position, 3u);
  EXPECT_FALSE(consume_char(cursor, '+'));
}

TEST(LinearFormTest, NestingBeyondTheLimitIsRefusedNotCrashed) {
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '(') + "x" + std::string(depth, ')');
  };
  EXPECT_EQ(doubles_of(nested(kMaxLinearFormNesting)), (FormDoubles{0, 0, 0, 1}));
  EXPECT_EQ(doubles_of(nested(kMaxLinearFormNesting + 1)), std::nullopt);
  EXPECT_EQ(doubles_of(nested(200000)), std::nullopt);
  // Signs do not nest: a long run of them is read in a loop.
  std::string signs;
  for (int k = 0; k < 100000; ++k) signs += "- ";
  EXPECT_EQ(doubles_of(signs + "x"), (FormDoubles{0, 0, 0, 1}));
}

TEST(LinearFormTest, HugeNumbersStayNumbers) {
  const std::optional<FormDoubles> form = doubles_of(std::string(400, '9') + "x");
  ASSERT_TRUE(form.has_value());
  EXPECT_TRUE(std::isinf(form->x));
}

TEST(LinearFormTest, CoefficientsAreReadExactly) {
  const std::optional<LinearForm> form = parse_complete_linear_form("(1/3)*3x + 5000000001 - 0.5h");
  ASSERT_TRUE(form.has_value());
  EXPECT_EQ(form->x.exact->to_string(), "1");
  EXPECT_EQ(form->constant.exact->to_string(), "5000000001");
  EXPECT_EQ(form->h.exact->to_string(), "-1/2");
  EXPECT_TRUE(form->a.exact->is_zero());
  // A side taken as constant only because its x is tiny is no exact factor.
  const std::optional<LinearForm> tiny = parse_complete_linear_form("0.0000000001x*x");
  ASSERT_TRUE(tiny.has_value());
  EXPECT_FALSE(tiny->x.exact.has_value());
  // A divisor whose doubles cancel to 0 is the exact 1 it denotes.
  const std::optional<LinearForm> cancelled = parse_complete_linear_form("x/(100000000000000001-100000000000000000)");
  ASSERT_TRUE(cancelled.has_value());
  EXPECT_EQ(cancelled->x.exact->to_string(), "1");
}

}  // namespace
}  // namespace pellrun::orchestrator
