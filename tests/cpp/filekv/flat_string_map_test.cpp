/*
 * Runs FlatStringMap beside a std::map as the reference. The same inserts go into both, then
 * lookups, a full iteration and a move are checked against it.
 */
#include "filekv/flat_string_map.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <fmt/format.h>

namespace pellrun::filekv {
namespace {

TEST(FlatStringMap, ReplacesKeepsFirstOnTryEmplaceAndIteratesEachKeyOnce) {
  FlatStringMap<int> m;
  std::map<std::string, int> expected;
  // Enough keys to grow the array several times; the empty key is a key.
  for (int i = 0; i < 5000; ++i) {
    const std::string key = i == 0 ? std::string() : fmt::format("key-{}", i);
    // True means the key was new; the later writes to existing keys return false, whether they
    // replace the value or not.
    EXPECT_TRUE(m.insert_or_assign(key, i));
    expected[key] = i;
  }
  EXPECT_FALSE(m.insert_or_assign("key-7", 70));
  expected["key-7"] = 70;
  EXPECT_FALSE(m.try_emplace("key-8", 80));  // the first value stays
  EXPECT_EQ(m.size(), expected.size());
  EXPECT_EQ(m.at(""), 0);
  EXPECT_EQ(m.at("key-7"), 70);
  EXPECT_EQ(m.at("key-8"), 8);
  // Keys stop at key-4999, so this is the first number never inserted.
  EXPECT_EQ(m.find("key-5000"), nullptr);
  EXPECT_THROW((void)m.at("missing"), std::out_of_range);

  std::map<std::string, int> seen;
  // emplace reports false on a repeat, which catches a key that iteration yields twice.
  for (const auto& [key, value] : m) EXPECT_TRUE(seen.emplace(std::string(key), value).second) << key;
  EXPECT_EQ(seen, expected);

  FlatStringMap<int> moved = std::move(m);  // keys stay valid
  EXPECT_EQ(moved.at("key-4999"), 4999);
}

TEST(FlatStringMap, AnEmptyMapFindsNothing) {
  const FlatStringMap<int> m;
  EXPECT_EQ(m.find("a"), nullptr);
  EXPECT_EQ(m.begin(), m.end());
}

}  // namespace
}  // namespace pellrun::filekv
