#include "core/ascii_needle_set.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "core/text.h"

namespace pellrun::core {
namespace {

template <std::size_t N>
bool found_by_lower_cased_copy(std::string_view text, const std::array<std::string_view, N>& needles) {
  const std::string lower = ascii_lower(text);
  for (std::string_view needle : needles) {
    if (lower.find(needle) != std::string::npos) return true;
  }
  return false;
}

// Needles whose anchors fall at the start, in the middle and at the end, two
// needles sharing an anchor byte, a needle of one byte and one past ASCII.
constexpr std::array<std::string_view, 7> kNeedles = {
    "token=", "chain of thought", "<private", "metadata://idx", "metadata://answer", "q", "caf\xc3\xa9",
};
constexpr AsciiNeedleSet<7> kSet(kNeedles);

TEST(AsciiNeedleSetTest, AgreesWithSearchingALowerCasedCopy) {
  const std::string_view fragments[] = {
      "T", "o", "K", "en", "=", "tok", "chain", " of ", "Thought", "CHAIN OF", " THOUGHT", "<", "PRIVATE", "priv",
      "ate", "META", "data", "://", "idx", "ANSWER", "ans", "Q", "caf", "\xc3\xa9", "\xc3\x89", "x", " ", "ab",
  };
  std::mt19937 rng(11);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(fragments) - 1);
  std::uniform_int_distribution<int> length(0, 10);
  int found = 0;
  for (int round = 0; round < 50000; ++round) {
    std::string text;
    for (int n = length(rng); n > 0; --n) text += fragments[pick(rng)];
    const bool expected = found_by_lower_cased_copy(text, kNeedles);
    ASSERT_EQ(kSet.contains(text), expected) << text;
    found += expected ? 1 : 0;
  }
  EXPECT_GT(found, 1000);
  EXPECT_LT(found, 49000);
}

TEST(AsciiNeedleSetTest, EdgesOfTheText) {
  const struct {
    std::string_view text;
    bool found;
  } cases[] = {
      {"", false},
      {"TOKEN=", true},           // the whole text
      {"xtoken", false},          // cut at the end
      {"oken=", false},           // cut at the start
      {"<Private>", true},        // anchor at the start of the text
      {"a Chain Of Thought", true},
      {"chain of though", false},
      {"CAF\xc3\xa9", true},
      {"caf\xc3\x89", false},     // only A-Z fold
      {"Q", true},
  };
  for (const auto& c : cases) EXPECT_EQ(kSet.contains(c.text), c.found) << c.text;
}

}  // namespace
}  // namespace pellrun::core
