#include "json/value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pellrun::json {
namespace {

TEST(ValueTest, ObjectKeepsKeysInByteOrderAndReplacesInPlace) {
  Object o;
  o.insert_or_assign("a_b", 1);
  o.insert_or_assign("ab", 2);
  o.insert_or_assign("a", 3);
  o.insert_or_assign("Z", 4);
  o.insert_or_assign("a", 5);
  std::vector<std::string> keys;
  for (const Member& m : o) keys.push_back(m.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Z", "a", "a_b", "ab"}));
  EXPECT_EQ(*o.find("a"), Value(5));
  EXPECT_EQ(o.find("b"), nullptr);
}

TEST(ValueTest, NumbersCompareOnlyWithinTheirKind) {
  EXPECT_EQ(Value(3), Value(std::uint64_t{3}));
  EXPECT_NE(Value(3), Value(3.0));
  EXPECT_TRUE(Value(-1).is_i64());
  EXPECT_TRUE(Value(std::int64_t{7}).is_u64());
  EXPECT_TRUE(Value(std::nan("")).is_null());
}

TEST(ValueTest, DeepValuesDestroyWithoutRecursion) {
  Value v = Array{};
  for (int i = 0; i < 1'000'000; ++i) {
    Array wrapper;
    wrapper.push_back(std::move(v));
    v = Value(std::move(wrapper));
  }
  EXPECT_TRUE(v.is_array());
  v = Value(nullptr);  // assignment releases the old content without recursion too
  EXPECT_TRUE(v.is_null());
}

}  // namespace
}  // namespace pellrun::json
