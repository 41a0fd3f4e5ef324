/*
 * Pins down how JSON text and values become ValidatedJson handles and how the handles read back.
 * parse_json_text re-encodes outside text canonically, encode_json does the same for a value, and
 * encode_json_text and encode_json_record keep the field order they are given.
 * decode_validated_json turns a handle back into a value, including number literals that the
 * canonical text alone would lose. Bad input to parse_json_text is InvalidInput, while failures to
 * encode or decode are Internal.
 */
#include "core/validated_json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "json/parser.h"

namespace pellrun::core {
namespace {

// Canonical text has sorted keys, no spaces, and the last of two duplicate keys. Integers stay
// integers up to 18446744073709551615; one more becomes a double and prints with an exponent. A
// number written with a point or exponent stays a double, so 1e2 prints as 100.0, and -0 does too,
// to keep its sign.
TEST(ValidatedJsonTest, ParseStoresTheCanonicalReEncoding) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({ "b" : 1 , "a" : 2 })", R"({"a":2,"b":1})"},
      {R"({"a":1,"a":2})", R"({"a":2})"},
      {"1.0", "1.0"},
      {"5", "5"},
      {"1e2", "100.0"},
      {"1E16", "1e16"},
      {"0.0000015", "1.5e-6"},
      {"-0", "-0.0"},
      {"18446744073709551616", "1.8446744073709552e19"},
      {"18446744073709551615", "18446744073709551615"},
      {R"("\u00e9\/")", "\"\xc3\xa9/\""},
  };
  for (const auto& [in, out] : cases) {
    auto v = parse_json_text(in);
    ASSERT_TRUE(v) << in;
    EXPECT_EQ(v->text(), out);
    EXPECT_EQ(v->length(), std::string_view(out).size());
  }
}

TEST(ValidatedJsonTest, ParseFailuresAreInvalidInputWithPosition) {
  auto empty = parse_json_text("");
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().kind(), PortErrorKind::InvalidInput);
  EXPECT_EQ(empty.error().code(), "invalid_json");
  EXPECT_EQ(empty.error().message(), "EOF while parsing a value at line 1 column 0");
  // The position is that of the last character read: all five characters of 1e400 belong to the
  // number, hence column 5.
  EXPECT_EQ(parse_json_text("1e400").error().message(), "number out of range at line 1 column 5");
  EXPECT_EQ(parse_json_text("\"\xff\"").error().message(), "invalid unicode code point at line 1 column 2");
}

TEST(ValidatedJsonTest, EncodeAndDecodeRoundTrip) {
  json::Object o;
  o.insert_or_assign("z", json::Value(json::Array{json::Value(1.5), json::Value(-2)}));
  o.insert_or_assign("a", json::Value("x"));
  const json::Value value(o);
  auto handle = encode_json(value);
  ASSERT_TRUE(handle);
  EXPECT_EQ(handle->text(), R"({"a":"x","z":[1.5,-2]})");
  EXPECT_EQ(decode_validated_json(*handle).value(), value);
}

TEST(ValidatedJsonTest, LiteralsTheirDoubleDoesNotHoldReadBackWithIt) {
  // The text is the canonical one; the literals travel beside it, through
  // copies and through encode_json of the decoded value.
  auto handle = parse_json_text(
      R"([1180591620717411303425, 1180591620717411303424, 1e30, {"x": -9223372036854775809}, 4503599627370496.5, 0.5])");
  ASSERT_TRUE(handle);
  EXPECT_EQ(handle->text(),
            R"([1.1805916207174113e21,1.1805916207174113e21,1e30,{"x":-9.223372036854776e18},4503599627370496.0,0.5])");
  const ValidatedJson copy = *handle;
  const json::Value value = decode_validated_json(copy).value();
  const json::Array& items = value.as_array();
  EXPECT_EQ(items[0].if_literal_double()->literal(), "1180591620717411303425");
  // This is 2^70, and the item before it is 2^70 + 1. Both have the same double and the same
  // canonical text, so only the kept literals tell them apart.
  EXPECT_EQ(items[1].if_literal_double()->literal(), "1180591620717411303424");
  EXPECT_EQ(items[2].if_literal_double()->literal(), "1e30");
  // The kept literal is normalized, with the point moved into the exponent. The value lies halfway
  // between two doubles and rounds to the even one, 4503599627370496.0, so the .5 survives only
  // here.
  EXPECT_EQ(items[4].if_literal_double()->literal(), "45035996273704965e-1");
  // 0.5 is exact as a double and its text reads back the same, so no literal is kept.
  EXPECT_EQ(items[5].if_literal_double(), nullptr);
  const json::Value again = decode_validated_json(encode_json(value).value()).value();
  EXPECT_EQ(again.as_array()[3].find("x")->if_literal_double()->literal(), "-9223372036854775809");
  // Texts alike with other integers are other values.
  EXPECT_NE(*handle,
            parse_json_text(
                R"([1180591620717411303424, 1180591620717411303424, 1e30, {"x": -9223372036854775809}, 4503599627370496.5, 0.5])")
                .value());
  EXPECT_NE(*handle,
            parse_json_text(
                R"([1180591620717411303425, 1180591620717411303424, 1e30, {"x": -9223372036854775809}, 4503599627370496, 0.5])")
                .value());
  // Equality covers the literals as well as the text, so this holds only because decoding put them
  // into the value and encoding took them out again.
  EXPECT_EQ(*handle, encode_json(value).value());
}

TEST(ValidatedJsonTest, WideIntegersOutliveTheTextAndTheValueTheyWereReadFrom) {
  // A literal kept in the value and one kept beside it.
  const std::string long_literal = "-" + std::string(70, '3');
  std::optional<ValidatedJson> parsed;
  std::optional<ValidatedJson> encoded;
  {
    // The text and the value are both destroyed at the end of this block, so a handle that merely
    // pointed into either would read freed memory below.
    std::string text = "[18446744073709551617," + long_literal + "]";
    parsed = parse_json_text(text).value();
    const json::Value value = json::parse(text).value();
    encoded = encode_json(value).value();
  }
  for (const ValidatedJson& handle : {*parsed, *encoded}) {
    const json::Value back = decode_validated_json(handle).value();
    EXPECT_EQ(back.as_array()[0].if_literal_double()->literal(), "18446744073709551617");
    EXPECT_EQ(back.as_array()[1].if_literal_double()->literal(), long_literal);
  }
  EXPECT_EQ(*parsed, *encoded);
}

TEST(ValidatedJsonTest, NestingBeyondTheReadLimitEncodesButDoesNotDecode) {
  // Builds arrays nested exactly the given number of levels: the innermost empty array is level
  // one, and each pass wraps one more around it.
  auto nest = [](int levels) {
    json::Value v = json::Array{};
    for (int i = 1; i < levels; ++i) {
      json::Array a;
      a.push_back(std::move(v));
      v = json::Value(std::move(a));
    }
    return v;
  };
  // 127 levels is the deepest that reads back. At 128 the reader stops on the last opening
  // bracket, which is why the message below names column 128.
  EXPECT_TRUE(decode_validated_json(encode_json(nest(127)).value()));
  auto deep = encode_json(nest(128));
  ASSERT_TRUE(deep);
  auto decoded = decode_validated_json(*deep);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().kind(), PortErrorKind::Internal);
  EXPECT_EQ(decoded.error().code(), "validated_json_decode_failed");
  EXPECT_EQ(decoded.error().message(), "recursion limit exceeded at line 1 column 128");
  // The same text is refused by both readers, but under different codes: here it counts as bad
  // input, above as a stored value that failed to decode.
  EXPECT_EQ(parse_json_text(std::string(deep->text())).error().code(), "invalid_json");
}

TEST(ValidatedJsonTest, CopiesShareOneImmutableText) {
  auto a = parse_json_text(R"([1,2,3])").value();
  const ValidatedJson b = a;
  // Equal pointers show that a copy shares the buffer instead of duplicating the text.
  EXPECT_EQ(a.text().data(), b.text().data());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread captures its own handle, so the copying, decoding and releasing of the shared
    // text overlap between threads.
    threads.emplace_back([b] {
      for (int i = 0; i < 1000; ++i) {
        ValidatedJson c = b;
        ASSERT_EQ(decode_validated_json(c).value().as_array().size(), 3u);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(a, b);
}

// The first value has a byte that UTF-8 never uses, the second an overlong form of a slash in an
// object key, so keys are checked as well as strings. The text at the end holds an encoded
// surrogate, which UTF-8 also forbids.
TEST(ValidatedJsonTest, TextThatWouldNotReadBackIsNotEncoded) {
  // Strings built in code may hold any bytes; such text would not decode.
  for (const json::Value& v : {json::Value(std::string("ok\xff")), json::Value(json::Object{{"\xc0\xaf", json::Value(1)}})}) {
    auto r = encode_json(v);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), PortErrorKind::Internal);
    EXPECT_EQ(r.error().code(), "json_encode_failed");
    EXPECT_EQ(r.error().message(), "a string of the value is not valid UTF-8");
  }
  EXPECT_EQ(encode_json_text("\"\xed\xa0\x80\"").error().code(), "json_encode_failed");
}

// The texts fail in different ways: cut off, empty, trailing comma, a second token after the
// value, and a raw newline inside a string.
TEST(ValidatedJsonTest, RecordFormRefusesTextThatIsNotOneJsonValue) {
  for (const char* text : {"{\"a\":", "", "[1,]", "{\"a\":1} x", "\"a\nb\""}) {
    auto r = encode_json_text(text);
    ASSERT_FALSE(r) << text;
    EXPECT_EQ(r.error().kind(), PortErrorKind::Internal);
    EXPECT_EQ(r.error().code(), "json_encode_failed");
  }
  EXPECT_EQ(encode_json_text("[1,]").error().message(), "record text is not well-formed JSON: trailing comma at line 1 column 4");
  // Deeper than the reading limit is still well formed, as encode_json allows.
  EXPECT_TRUE(encode_json_text(std::string(200, '[') + std::string(200, ']')));
  EXPECT_TRUE(encode_json(json::Value("\xc3\xa9\xf0\x9f\x98\x80")));
}

// The fields are declared and listed with z before a, so the written order can be told apart from
// the sorted one.
struct Patch {
  std::string z;
  std::uint64_t a = 0;
  // The description is built on the first call and shared by later ones, so the returned reference
  // stays valid.
  static const json::RecordDesc& json_record() {
    static const json::RecordDesc desc =
        json::record<Patch>("Patch", json::Closed, {json::field<&Patch::z>("z"), json::field<&Patch::a>("a")});
    return desc;
  }
};

TEST(ValidatedJsonTest, RecordFormTakesTheTextWriterOutput) {
  auto v = encode_json_text(R"({"z":1,"a":2})");
  ASSERT_TRUE(v);
  // The record form leaves the keys as written, where parse_json_text would have put a first.
  EXPECT_EQ(v->text(), R"({"z":1,"a":2})");
  auto r = encode_json_record(Patch{"x", 2});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text(), R"({"z":"x","a":2})");
  // Key order is a matter of the text only: the decoded value equals one read from the sorted
  // form.
  EXPECT_EQ(decode_validated_json(*r).value(), json::parse(R"({"a":2,"z":"x"})").value());
}

}  // namespace
}  // namespace pellrun::core
