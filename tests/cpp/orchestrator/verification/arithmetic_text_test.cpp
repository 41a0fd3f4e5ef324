/*
 * Checks the arithmetic text reader from two sides: evaluate_arithmetic_value, which yields a
 * number or nothing, and has_arithmetic_form, which judges only how a text is written. The
 * evaluation tests go through a helper that reduces the result to its double, so a refusal and a
 * wrong value both show up as a plain inequality. The two sides differ on purpose: a text can have
 * the form and still be refused for its value, its length or its adjacent signs.
 */
#include "orchestrator/verification/arithmetic_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace pellrun::orchestrator {
namespace {

// The double of a text's value, or none.
std::optional<double> evaluate(std::string_view text) {
  const std::optional<NumericValue> value = evaluate_arithmetic_value(text);
  if (!value) return std::nullopt;
  return value->approx;
}

struct ArithmeticCase {
  std::string_view text;
  std::optional<double> value;
};

TEST(ArithmeticTextTest, PrecedenceAndAssociativity) {
  // Powers group from the right and bind tighter than a sign before them: 2^-2^2 is 2^-(2^2) =
  // 2^-4 = 0.0625, and -2^2 is -(2^2) = -4.
  const ArithmeticCase cases[] = {
      {"2 + 3*4", 14.0},  {" (1+2)*3 ", 9.0}, {"2^3^2", 512.0}, {"-2^2", -4.0},  {"2^-1", 0.5},
      {"-3^2 + 12", 3.0}, {"(-2)^2", 4.0}, {"2^-2^2", 0.0625}, {"-2^-1", -0.5}, {"2*-3", -6.0}, {"-(-2)^3", 8.0}, {"4+-1*1", 3.0},
      {"10-4-3", 3.0},    {"24/4/2", 3.0},    {"5.", 5.0},      {".5*4", 2.0},   {"- -3", 3.0},
      {"+3", 3.0},        {"2^10-1", 1023.0}, {"3/4", 0.75},    {"-(2+3)", -5.0}, {"\u3000 7 \n", 7.0},
  };
  for (const auto& c : cases) {
    // Compared without a tolerance, which works because each expected value is exactly
    // representable as a double.
    EXPECT_EQ(evaluate(c.text), c.value) << "text: " << std::string(c.text);
  }
}

TEST(ArithmeticTextTest, RefusesWhatIsNotPlainFiniteArithmetic) {
  // Overflow counts at the end too: 9^300 is about 10^286 and fits a double, but its square does
  // not.
  const std::string_view refused[] = {
      "1/0",      "1/(2-2)", "1/-0",   "10^400", "0^-1",  "(-8)^0.5", "3,5",  "1.2.3", "",  "   ",
      "2(3)",     "2 3",     "x+1",    "1\t+2",  "(1+2", "1+2)",     "1+",   "*2",    ".", "1e5",
      "9^300*9^300",
      // Two signs written as one mark: "\u00b1" or a dash. 0^0 has no value.
      "+-3",      "-+3",     "--3",    "10 -- 2", "3 -+ 1", "(+-2)",  "2*+-3", "0^0",
  };
  for (std::string_view text : refused) {
    EXPECT_EQ(evaluate(text), std::nullopt) << "text: " << std::string(text);
  }
}

TEST(ArithmeticTextTest, LengthLimitIsCountedAfterTrimming) {
  const std::string max_length = "1" + std::string(kMaxArithmeticTextBytes - 2, '0') + "1";
  ASSERT_EQ(max_length.size(), kMaxArithmeticTextBytes);
  // The four blanks take the raw text past the limit, so this passes only if they are trimmed
  // before counting.
  EXPECT_TRUE(evaluate("  " + max_length + "  ").has_value());
  EXPECT_EQ(evaluate(max_length + "1"), std::nullopt);
}

TEST(ArithmeticTextTest, DeepNestingIsRefusedNotCrashed) {
  // The deepest group that fits in the byte limit still evaluates.
  const std::size_t fits = (kMaxArithmeticTextBytes - 1) / 2;
  // Uses 2 * fits + 1 bytes, which the rounding down in fits keeps within the limit.
  EXPECT_EQ(evaluate(std::string(fits, '(') + "7" + std::string(fits, ')')), 7.0);
  EXPECT_EQ(evaluate(std::string(100000, '(') + "7" + std::string(100000, ')')), std::nullopt);
  std::string signs;
  for (int k = 0; k < 63; ++k) signs += "- ";
  // An odd number of signs leaves -1. The blanks between them matter, since adjacent signs such as
  // --3 are refused.
  EXPECT_EQ(evaluate(signs + "1"), -1.0);
}

TEST(ArithmeticTextTest, FormIsTheEvaluatorsAtAnyLength) {
  // The form alone: texts refused for their values still have it.
  const struct {
    // Owns its text, because the long rows are built from temporaries that a string_view would
    // outlive.
    std::string text;
    bool form;
  } cases[] = {
      {"2 + 3*4", true},  {" (1+2)*3 ", true}, {"2^-1", true},  {"-(2+3)", true},  {"--3", true},
      {"5.", true},       {".5*4", true},      {"\u3000 7 \n", true},
      {"1/0", true},      {"10^400", true},    {"(-8)^0.5", true}, {"9^300*9^300", true},
      {"3,5", false},     {"1.2.3", false},    {"", false},       {"   ", false},   {"2(3)", false},
      {"(2)3", false},    {"2 3", false},      {"x+1", false},    {"1\t+2", false}, {"(1+2", false},
      {"1+2)", false},    {"()", false},       {"1+", false},     {"*2", false},    {".", false},
      {"1e5", false},     {"2^", false},
      // Past the evaluator's byte limit and its nesting guard.
      {std::string(1000, '9'), true},
      {std::string(100000, '(') + "7" + std::string(100000, ')'), true},
      {"1" + std::string(200, '0') + ".5 * 10^-150", true},
      {std::string(100000, '(') + "7", false},
      {std::string(1000, '9') + "x", false},
  };
  for (const auto& c : cases) {
    // The message is cut to 40 bytes, as some rows are over 200000 bytes long.
    EXPECT_EQ(has_arithmetic_form(c.text), c.form) << "text: " << c.text.substr(0, 40);
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
