/*
 * Pins down the value type that the parser and writer build on. Objects keep unique keys in
 * unsigned byte order, whether filled one by one or from a list of members. Numbers of different
 * kinds never compare equal here, and copies are independent. The very deep values guard against
 * destruction, copying or comparison that would use stack for each nesting level.
 */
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
  o.insert_or_assign("\xc3\xa9", 6);  // bytes compare unsigned: after every ASCII key
  o.insert_or_assign("z", 7);
  std::vector<std::string> keys;
  for (const Member& m : o) keys.push_back(m.key);
  // "a_b" precedes "ab" because '_' is 0x5F and 'b' is 0x62; "Z" (0x5A) comes before the lowercase
  // letters.
  EXPECT_EQ(keys, (std::vector<std::string>{"Z", "a", "a_b", "ab", "z", "\xc3\xa9"}));
  EXPECT_EQ(Object::from_members({{"\xc3\xa9", 1}, {"z", 2}, {"a", 3}}).begin()->key, "a");
  EXPECT_EQ((Object::from_members({{"\xc3\xa9", 1}, {"z", 2}}).end() - 1)->key, "\xc3\xa9");
  EXPECT_EQ(*o.find("a"), Value(5));
  EXPECT_EQ(o.find("b"), nullptr);
}

TEST(ValueTest, NumbersCompareOnlyWithinTheirKind) {
  EXPECT_EQ(Value(3), Value(std::uint64_t{3}));
  EXPECT_NE(Value(3), Value(3.0));
  EXPECT_TRUE(Value(-1).is_i64());
  // A non-negative signed integer is stored as u64, which is why Value(3) equals its uint64_t form
  // above.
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

TEST(ValueTest, DeepValuesCopyAndCompareWithoutRecursion) {
  Value v = Array{};
  for (int i = 0; i < 300'000; ++i) {
    Object o;
    o.insert_or_assign("k", std::move(v));
    o.insert_or_assign("n", i);
    Array wrapper;
    wrapper.push_back(Value(std::move(o)));
    v = Value(std::move(wrapper));
  }
  Value copy = v;
  EXPECT_TRUE(copy == v);
  // Changes one number two levels down in the copy, so equality has to look below the outermost
  // level to notice it.
  copy.as_array()[0].as_object()["k"].as_array()[0].as_object()["n"] = Value(-1);
  EXPECT_FALSE(copy == v);
}

TEST(ValueTest, CopiesAreDeepAndEqualByTheNumberRule) {
  Array list;
  list.emplace_back(1);
  list.emplace_back("x");
  Object o;
  o.insert_or_assign("b", Value(std::move(list)));
  o.insert_or_assign("a", Value(2.0));
  Value v(o);
  Value copy = v;
  EXPECT_EQ(copy, v);
  copy.as_object()["b"].as_array().push_back(Value());
  EXPECT_NE(copy, v);
  EXPECT_EQ(v.as_object().find("b")->as_array().size(), 2u);
  Array three(1, Value(3));
  Array three_double(1, Value(3.0));
  // The arrays differ in number kind alone, so the rule must hold inside containers too.
  EXPECT_NE(Value(three), Value(three_double));
}

TEST(ValueTest, FromMembersSortsOnceAndTheLastDuplicateWins) {
  std::vector<Member> members;
  members.push_back(Member{"b", Value(1)});
  members.push_back(Member{"a", Value(2)});
  members.push_back(Member{"b", Value(3)});
  members.push_back(Member{"a_b", Value(4)});
  members.push_back(Member{"a", Value(5)});
  Object o = Object::from_members(std::move(members));
  std::vector<std::string> keys;
  for (const Member& m : o) keys.push_back(m.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "a_b", "b"}));
  // "a" appears with 2 and then 5, "b" with 1 and then 3; the later value is kept whatever the
  // sorting does.
  EXPECT_EQ(*o.find("a"), Value(5));
  EXPECT_EQ(*o.find("b"), Value(3));
}

}  // namespace
}  // namespace pellrun::json
