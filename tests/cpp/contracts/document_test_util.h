// Small helpers for the document tests: parse a literal, read a record from
// it and get the reader's message, edit one member of a sample document, and
// check that both writers agree.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "json/parser.h"
#include "json/record.h"
#include "json/writer.h"

namespace pellrun::contracts::testing {

inline json::Value parse_or_die(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text << ": " << (v ? "" : v.error().message());
  return v ? std::move(*v) : json::Value();
}

// The reader's message for `text` read as T from a JSON value; "" on success.
template <class T>
std::string read_error(std::string_view text) {
  auto r = json::read<T>(parse_or_die(text));
  return r ? std::string() : r.error().text;
}

// The positioned message for `text` read as T straight from text; "" on success.
template <class T>
std::string read_text_error(std::string_view text) {
  auto r = json::read_text<T>(text);
  return r ? std::string() : r.error().message();
}

template <class T>
T read_ok(std::string_view text) {
  auto r = json::read<T>(parse_or_die(text));
  EXPECT_TRUE(r.has_value()) << text << ": " << (r ? "" : r.error().text);
  return r ? std::move(*r) : T{};
}

// The compact text of `sample`'s value form with the member `name` set to
// the value `member_json` (added when absent), or removed when `member_json`
// is nullopt.
template <class T>
std::string edit_member(const T& sample, std::string_view name, std::optional<std::string_view> member_json) {
  json::Value v = json::to_value(sample);
  if (member_json) {
    v.as_object().insert_or_assign(std::string(name), parse_or_die(*member_json));
  } else {
    v.as_object().erase(name);
  }
  return json::to_compact_string(v);
}

// Both writers write the same members (the text, parsed, equals the value)
// and both read back to the record.
template <class T>
void expect_writers_agree_and_round_trip(const T& record) {
  const json::Value value = json::to_value(record);
  const std::string text = json::to_text(record);
  const json::Value reparsed = parse_or_die(text);
  EXPECT_EQ(reparsed, value) << text << "\nvs\n" << json::to_compact_string(value);
  auto from_value = json::read<T>(value);
  ASSERT_TRUE(from_value.has_value()) << from_value.error().text;
  EXPECT_TRUE(*from_value == record);
  auto from_text = json::read<T>(reparsed);
  ASSERT_TRUE(from_text.has_value()) << from_text.error().text;
  EXPECT_TRUE(*from_text == record);
}

}  // namespace pellrun::contracts::testing
