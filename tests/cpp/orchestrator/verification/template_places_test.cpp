#include "orchestrator/verification/template_places.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pellrun::orchestrator {
namespace {

struct Row {
  std::string_view kind;
  std::string_view text;   // the place starts at the text's start
  std::string_view read;   // what the reader takes, or "-" for nothing
  double value = 0;        // its value, where the kind reads one
};

TEST(TemplatePlaces, EachReaderTakesItsWholeNumberOrFormula) {
  const Row rows[] = {
      // Plain numbers: digits and one point, a '+' of their own, markdown
      // emphasis around them; never a part of a longer number.
      {"number", "30 seconds", "30", 30},
      {"number", "2.5s", "2.5", 2.5},
      {"number", ".5 s", ".5", 0.5},
      {"number", "5. Then", "5", 5},
      {"number", "+5 s", "+5", 5},
      {"number", "**5** s", "-"},  // markup is gone before a place is read
      {"number", "-5 s", "-"},
      {"number", "1,000 s", "-"},
      {"number", "1 000 s", "-"},
      {"number", "12,5 s", "-"},
      {"number", "2 1/2 s", "-"},
      {"number", "2\u00bd s", "-"},
      {"number", "1e3 s", "-"},
      {"number", "10^3 s", "-"},
      {"number", "x", "-"},
      {"signed", "-4 and", "-4", -4},
      {"signed", "\u22124 and", "\u22124", -4},
      {"signed", "+4)", "+4", 4},
      {"signed", "- 4", "-"},
      {"integer", "3\\theta", "3", 3},
      {"integer", "3.5\\theta", "-"},
      // A dollar amount reads its thousands commas and LaTeX's forms.
      {"dollars", "$1,234.50 now", "$1,234.50", 1234.5},
      {"dollars", "\\$1{,}250.", "\\$1{,}250", 1250},
      {"dollars", "$ 3.50", "$ 3.50", 3.5},
      {"dollars", "$12{.}50", "$12{.}50", 12.5},
      {"dollars", "$1 250", "-"},
      {"dollars", "$12,50", "-"},
      {"dollars", "$1.2 million", "-"},
      {"dollars", "150", "-"},
      // A bound: its sign, a bracket, groups of one separator.
      {"bound", "4,000 and", "4,000", 4000},
      {"bound", "4 000$", "4 000", 4000},
      {"bound", "4\\,000.", "4\\,000", 4000},
      {"bound", "(-4) and", "(-4)", -4},
      {"bound", ".5$", ".5", 0.5},
      {"bound", "4{,}000", "-"},
      {"bound", "4'000", "-"},
      {"bound", "(4 and", "-"},
      // Arithmetic up to what is no arithmetic; it must have a value.
      {"arithmetic", "2 + 3*4? [ANS]", "2 + 3*4", 14},
      {"arithmetic", "(1+2)^2", "(1+2)^2", 9},
      {"arithmetic", "1/0?", "-"},
      {"arithmetic", "x + 1", "-"},
      // Formulas.
      {"coordinate", "3(a + h) + 2) and", "3(a + h) + 2"},
      {"coordinate", "a + h, 5)", "a + h"},
      {"coordinate", "3b + 2)", "-"},
      {"coordinate", "1 000a)", "-"},
      {"equation", "2x+3y=7 \\\\ x", "2x+3y=7"},
      {"equation", "3k + 2m = 11$", "3k + 2m = 11"},
      {"equation", "x+y=1 000 \\\\", "x+y=1 000"},
      {"equation", "3/4x-2*y=-1,", "3/4x-2*y=-1"},
      {"equation", "2x+3y &= 7", "-"},
      {"equation", "x + y", "-"},
      // A point with no digit after it ends the number: an item's number
      // ("2. x - y = 2") is no coefficient, a sentence's stop no digit.
      {"equation", "2. x - y = 2", "-"},
      {"equation", "2.x - y = 2", "-"},
      {"equation", "x - y = 2.\n", "x - y = 2"},
      {"equation", "1.5x - y = 2", "1.5x - y = 2"},
      {"fraction", "\\frac{2x+2}{x+1}? A", "\\frac{2x+2}{x+1}"},
      {"fraction", "\\frac{1 2x}{x}", "-"},
      {"fraction", "\\frac{x^2}{x}", "-"},
      {"polynomial", "2x^3-6x^2+2x-1 is", "2x^3-6x^2+2x-1"},
      {"polynomial", "x^{3} + 1 000x - 5}", "x^{3} + 1 000x - 5"},
      {"polynomial", "x^-2", "-"},
      {"letter", "C. \\frac", "C", 2},
      {"letter", "G.", "-"},
      {"letter", "Cat", "-"},
      {"variable", "x = [ANS]", "x"},
      {"variable", "xy = [ANS]", "-"},
      {"blank", "[ANS]", "[ANS]"},
      {"blank", "[ans]", "-"},
      // A name: a capital and small letters, accented ones too.
      {"name", "Sam's wheel", "Sam"},
      {"name", "Tom\u00e1s computed", "Tom\u00e1s"},
      {"name", "Zo\u00eb\u2019s", "Zo\u00eb"},
      {"name", "Tom\u00c1s", "-"},
      {"name", "SAM", "-"},
      {"name", "sam", "-"},
      // A word, and a title's word: a capital first.
      {"word", "merry-go-round turns", "merry-go-round"},
      {"word", "ANS]", "ANS"},
      {"title", "Review Exercises", "Review"},
      {"title", "SECTION B", "SECTION"},
      {"title", "review", "-"},
      // A handle: a word's letters with its digits right after them.
      {"handle", "mathnewbie22 \u00bb Tue", "mathnewbie22"},
      {"handle", "Ben 15", "-"},
      {"handle", "mathnewbie", "-"},
      {"handle", "x2", "-"},
      {"handle", "ab12cd", "-"},
      {"handle", "ab22.5", "-"},
      // A label's number, whatever word follows it; never a part of a
      // longer number.
      {"label", "9 part 7", "9"},
      {"label", "3.1.2 Exercises", "3.1.2"},
      {"label", "12)", "12"},
      {"label", "1,000", "-"},
      {"label", "2.5.", "2.5"},
      {"label", "7 Evaluate", "7"},
  };
  for (const Row& row : rows) {
    const std::optional<PlaceKind> kind = place_kind_named(row.kind);
    ASSERT_TRUE(kind) << row.kind;
    const std::optional<PlaceRead> read = read_place(*kind, row.text, 0);
    if (row.read == "-") {
      EXPECT_FALSE(read) << row.kind << ": " << row.text;
      continue;
    }
    ASSERT_TRUE(read) << row.kind << ": " << row.text;
    EXPECT_EQ(row.text.substr(0, read->end), row.read) << row.kind << ": " << row.text;
    if (read->value) {
      EXPECT_DOUBLE_EQ(read->value->approx, row.value) << row.kind << ": " << row.text;
    }
  }
  EXPECT_FALSE(place_kind_named("nothing"));
}

}  // namespace
}  // namespace pellrun::orchestrator
