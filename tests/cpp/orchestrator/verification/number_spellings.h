// The ways a problem may write a number that a reader of one run of digits
// would take in part, for the tests of every check that reads a number of
// the problem: each check is tried with every spelling here, so a spelling
// added here is tried by all of them.
#pragma once

#include <string_view>

namespace pellrun::orchestrator::testing {
inline namespace spelling_fixtures {

// The readers that take some spellings whole, as their rules state.
enum WholeFor : unsigned {
  kNoReader = 0,
  kDollarAmount = 1,    // a price after '$': thousands commas, "{,}", other braces dropped
  kCompoundBound = 2,   // a bound of a compound inequality: commas, a single blank or thin space, "\,"
  kDisplayedSide = 4,   // a side of a displayed system: blanks and "\," dropped, arithmetic evaluated
};

struct Spelling {
  std::string_view written;  // the number as the problem writes it
  double value;              // what it stands for
  double first_part;         // what a reader of the first run of digits takes
  unsigned whole_for = kNoReader;
};

inline constexpr Spelling kSpellings[] = {
    // Thousands groups of one kind.
    {"1,200", 1200, 1, kDollarAmount | kCompoundBound},
    {"1{,}200", 1200, 1, kDollarAmount},
    {"1\\,200", 1200, 1, kCompoundBound | kDisplayedSide},
    {"1 200", 1200, 1, kCompoundBound | kDisplayedSide},
    {"1\u00a0200", 1200, 1, kCompoundBound},
    {"1\u202f200", 1200, 1, kCompoundBound},
    {"1\u2009200", 1200, 1, kCompoundBound},
    {"1'200", 1200, 1},
    {"1\u2019200", 1200, 1},
    // Mixed kinds.
    {"2,000 000", 2000000, 2},
    {"971,000'000", 971000000, 971},
    {"1,000\u00a0000", 1000000, 1},
    {"803 089'000", 803089000, 803},
    {"1 200,000", 1200000, 1},
    // Decimal commas of any length; groups that start with 0 or are not of
    // three digits.
    {"12,5", 12.5, 12},
    {"12{,}5", 12.5, 12},
    {"0,125", 0.125, 0},
    {"3,14159", 3.14159, 3},
    {"12,5000", 12.5, 12},
    {"1,2345", 1.2345, 1},
    {"2023,250", 2023.25, 2023},
    // Other groupings and separators.
    {"1,00,000", 100000, 1},
    {"12,50,000", 1250000, 12},
    {"1\u2007200", 1200, 1},
    {"1\u2008200", 1200, 1},
    {"1\u3000200", 1200, 1},
    {"1\t200", 1200, 1},
    {"1  200", 1200, 1},
    {"1~200", 1200, 1},
    {"1\\;200", 1200, 1},
    {"1\\:200", 1200, 1},
    {"1\\ 200", 1200, 1},
    {"1{\\,}200", 1200, 1},
    {"1\\thinspace 200", 1200, 1},
    {"1{'}200", 1200, 1},
    {"1\u02bc200", 1200, 1},
    {"1\u2032200", 1200, 1},
    {"1\u066c200", 1200, 1},
    {"1\uff0c200", 1200, 1},
    {"1_200", 1200, 1},
    {"1\u00b75", 1.5, 1},
    {"1\u066b5", 1.5, 1},
    {"1{.}5", 1.5, 1, kDollarAmount},
    // Fractions, exponents, scale words and units.
    {"2\u00bd", 2.5, 2},
    {"1 1/2", 1.5, 1},
    {"12 1/2", 12.5, 12},
    {"3/4", 0.75, 3, kDisplayedSide},
    {"1e3", 1000, 1},
    {"10^3", 1000, 10, kDisplayedSide},
    {"2 \\times 10^3", 2000, 2},
    {"1.2 million", 1200000, 1.2},
    {"1.2M", 1200000, 1.2},
    {"2 minutes 30", 150, 2},
    {"8'6\"", 8.5, 8},
};

}  // namespace spelling_fixtures
}  // namespace pellrun::orchestrator::testing
