// The named choices of a member table: when the writers leave a member out,
// read-only and derived members, the array forms, the enumeration text forms
// and open enumerations, codecs made from functions, 32-bit floats, passed-
// through members of a collecting record, and tagged enumerations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <variant>

#include "json/parser.h"
#include "json/record.h"

namespace pellrun::json {
namespace {

// Parses a test input that is meant to be valid. On failure it records the error and returns a
// null value instead of reading an empty result, so the test goes on to report its own mismatch.
Value v(std::string_view text) {
  auto r = parse(text);
  EXPECT_TRUE(r) << text << ": " << r.error().message();
  return r ? *r : Value();
}

// Reads T from an already parsed value and gives "read" or the bare error text. A value no longer
// knows where it stood in a text, so these messages have no line or column.
template <class T>
std::string value_error(std::string_view text) {
  auto r = read<T>(v(text));
  return r ? std::string("read") : r.error().text;
}

// The counterpart that reads T straight from the text, so its messages end in a line and column.
// The two readers can word the same fault differently, which is why several tests below compare
// both.
template <class T>
std::string text_error(std::string_view text) {
  auto r = read_text<T>(text);
  return r ? std::string("read") : r.error().message();
}

// ---- when members are written ----

struct Request {
  std::string model;
  std::vector<std::string> stop;
  // The initialiser matters twice: it is what a missing member reads as, and what
  // omit_when_default compares with. A Request with n = 1 leaves n out, and one with n = 0 writes
  // it.
  std::uint32_t n = 1;
  bool stream = false;
  std::optional<std::string> user;
  std::optional<std::string> note;
  std::map<std::string, std::string> labels;
  friend bool operator==(const Request&, const Request&) = default;
  // The table is a function-local static, built on the first call and shared by later readers and
  // writers of this type. The other records here follow the same pattern.
  static const RecordDesc& json_record() {
    using R = Request;
    // The order here is the order of the text writer. An absent optional without a choice, such as
    // user, is left out, whereas null_when_absent makes note appear as null. Only model has to be
    // present when reading.
    static const RecordDesc d = record<R>("Request", Closed, {
        field<&R::model>("model"),
        field<&R::stop>("stop").omit_when_empty(),
        field<&R::n>("n").omit_when_default(),
        field<&R::stream>("stream").omit_when_default(),
        field<&R::user>("user"),
        field<&R::note>("note").null_when_absent(),
        field<&R::labels>("labels").omit_when_empty(),
    });
    return d;
  }
};

TEST(RecordChoicesTest, MembersAreLeftOutByTheirChoice) {
  const Request bare = [] {
    Request b;
    b.model = "m";
    return b;
  }();
  Request r = bare;
  // The text writer follows the table, while to_value builds an object whose members are ordered
  // by name. The two agree here only because model sorts before note; the full record below shows
  // them differ.
  EXPECT_EQ(to_text(r), R"({"model":"m","note":null})");
  EXPECT_EQ(to_compact_string(to_value(r)), R"({"model":"m","note":null})");
  // The default is the record's own (n = 1), not the type's zero.
  r.n = 0;
  r.stream = true;
  r.stop = {"x"};
  r.user = "u";
  r.note = "n";
  r.labels = {{"k", "v"}};
  EXPECT_EQ(to_text(r), R"({"model":"m","stop":["x"],"n":0,"stream":true,"user":"u","note":"n","labels":{"k":"v"}})");
  EXPECT_EQ(to_compact_string(to_value(r)),
            R"({"labels":{"k":"v"},"model":"m","n":0,"note":"n","stop":["x"],"stream":true,"user":"u"})");
  // Left-out members read back as their defaults.
  EXPECT_EQ(read_text<Request>(R"({"model":"m"})").value(), bare);
  EXPECT_EQ(read_text<Request>(to_text(r)).value(), r);
  // A missing member is known only once the object has closed, so the column is 11, that of the
  // closing brace.
  EXPECT_EQ(text_error<Request>(R"({"stop":[]})"), "missing field `model` at line 1 column 11");
}

// ---- read-only and derived members ----

struct Registry {
  std::map<std::string, std::string> entries;
  std::string name;
  friend bool operator==(const Registry&, const Registry&) = default;
  // The function behind the derived member. std::map iterates in key order, so entries read as b,
  // a still give ["a","b"].
  static std::vector<std::string> keys(const std::map<std::string, std::string>& m) {
    std::vector<std::string> out;
    for (const auto& [k, _] : m) out.push_back(k);
    return out;
  }
  static const RecordDesc& json_record() {
    using R = Registry;
    using Keys = Encoded<std::map<std::string, std::string>, ListOf<StringCodec>, &keys>;
    // Two table rows use the same field. entries is accepted when reading but never written; keys
    // is computed from it when writing and not accepted back. As the record is Closed, text it has
    // written is refused by its own reader because of keys.
    static const RecordDesc d = record<R>("Registry", Closed, {
        field<&R::entries>("entries").optional().read_only(),
        field<&R::name>("name"),
        derived<&R::entries, Keys>("keys"),
    });
    return d;
  }
};

TEST(RecordChoicesTest, ReadOnlyIsNeverWrittenAndDerivedIsNeverRead) {
  const Registry r = read_text<Registry>(R"({"entries":{"b":"2","a":"1"},"name":"n"})").value();
  EXPECT_EQ(r.entries.size(), 2u);
  EXPECT_EQ(to_text(r), R"({"name":"n","keys":["a","b"]})");
  EXPECT_EQ(to_compact_string(to_value(r)), R"({"keys":["a","b"],"name":"n"})");
  // A derived member is undeclared to the readers.
  EXPECT_EQ(value_error<Registry>(R"({"name":"n","keys":[]})"), "unknown field `keys`, expected `entries` or `name`");
  // In the array form the elements follow the table, read-only members included, so the first
  // element belongs to entries and a string is refused there.
  EXPECT_EQ(read<Registry>(v(R"(["n"])")).error().text, R"(invalid type: string "n", expected a map)");
}

// ---- array forms ----

template <ArrayForm F>
struct Shaped {
  std::string id;
  std::optional<std::string> note;
  // A default other than zero shows that a count left off takes the member's initialiser and not
  // an empty number.
  std::uint32_t count = 7;
  friend bool operator==(const Shaped&, const Shaped&) = default;
  static const RecordDesc& json_record() {
    // Each ArrayForm makes its own Shaped type and so its own static table. note may be absent
    // because of its type, count because of optional(); the forms treat these two reasons
    // differently.
    static const RecordDesc d = record<Shaped>("Shaped", Open, {
        field<&Shaped::id>("id"),
        field<&Shaped::note>("note"),
        field<&Shaped::count>("count").optional(),
    }).array_form(F);
    return d;
  }
};

// TrailingOptional lets both note and count be left off the end, so ["a"] reads. TrailingDefaults
// lets only count go, so note needs at least a null. Complete wants all three, and None refuses
// arrays but still reads objects. With one element too many, the value reader knows the whole
// length, 4, while the text reader stops at the extra element, column 13.
TEST(RecordChoicesTest, ArrayFormsDecideWhichMembersMayBeLeftOff) {
  using Optional = Shaped<ArrayForm::TrailingOptional>;
  using Defaults = Shaped<ArrayForm::TrailingDefaults>;
  using Complete = Shaped<ArrayForm::Complete>;
  using None = Shaped<ArrayForm::None>;
  struct Case {
    std::string actual;
    std::string expected;
  } cases[] = {
      {value_error<Optional>(R"(["a"])"), "read"},
      {value_error<Defaults>(R"(["a"])"), "invalid length 1, expected struct Shaped with 3 elements"},
      {value_error<Defaults>(R"(["a",null])"), "read"},
      {value_error<Complete>(R"(["a",null])"), "invalid length 2, expected struct Shaped with 3 elements"},
      {value_error<Complete>(R"(["a",null,1])"), "read"},
      {value_error<Complete>(R"(["a",null,1,2])"), "invalid length 4, expected fewer elements in array"},
      {value_error<None>(R"(["a",null,1])"), "invalid type: sequence, expected struct Shaped"},
      {text_error<Defaults>(R"(["a"])"), "invalid length 1, expected struct Shaped with 3 elements at line 1 column 5"},
      {text_error<Complete>(R"(["a",null,1,2])"), "trailing characters at line 1 column 13"},
      {text_error<None>(R"(["a"])"), "invalid type: sequence, expected struct Shaped at line 1 column 0"},
      {value_error<None>(R"({"id":"a"})"), "read"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
  EXPECT_EQ(read<Defaults>(v(R"(["a",null])")).value().count, 7u);
}

// ---- enumerations ----

enum class Shade { Light, Dark };
// The parameter is never used; its type alone selects the overload for the enumeration. Shade,
// Tone and Hue have the same spellings and differ only in their text form, so their results can be
// compared row by row.
constexpr auto json_spellings(Shade) {
  return spellings<Shade>({{Shade::Light, "light"}, {Shade::Dark, "dark"}});
}
enum class Tone { Light, Dark };
constexpr auto json_spellings(Tone) {
  return spellings<Tone>({{Tone::Light, "light"}, {Tone::Dark, "dark"}}).text_form(EnumText::ExpectValue);
}
enum class Hue { Light, Dark };
constexpr auto json_spellings(Hue) {
  return spellings<Hue>({{Hue::Light, "light"}, {Hue::Dark, "dark"}}).text_form(EnumText::Streamed);
}
enum class Reason { Stop, Other };
constexpr auto json_spellings(Reason) {
  // A spelling not in the list reads as Other instead of failing. The spelling itself is not kept:
  // "STOP" reads as Other, which is written as "other".
  return spellings<Reason>({{Reason::Stop, "stop"}, {Reason::Other, "other"}}).otherwise(Reason::Other);
}

template <class E>
struct Holder {
  // Placing the enumeration inside an object lets the tests see the columns of errors in the
  // middle of a text.
  E e{};
  static const RecordDesc& json_record() {
    static const RecordDesc d = record<Holder>("Holder", Closed, {field<&Holder::e>("e")});
    return d;
  }
};

// Shade and Tone look at the map as a whole, so a wrong payload in {"dark":1} is reported at the
// closing brace, column 15. Hue checks each part as it arrives and reports the 1 itself at column
// 14. An unknown name stops it at the end of the key, column 12 instead of 18, and a second member
// at the comma, column 18 instead of 31. Tone differs from Shade in the row where a number stands
// in place of a string or map.
TEST(RecordChoicesTest, EnumerationTextForms) {
  struct Case {
    std::string_view input;
    std::string_view as_value;
    std::string_view expect_value;
    std::string_view streamed;
  } cases[] = {
      {R"({"e":"dark"})", "read", "read", "read"},
      {R"({"e":{"dark":null}})", "read", "read", "read"},
      {R"({"e":1})", "invalid type: integer `1`, expected string or map at line 1 column 6",
       "expected value at line 1 column 6", "expected value at line 1 column 6"},
      {R"({"e":)", "EOF while parsing a value at line 1 column 5", "EOF while parsing a value at line 1 column 5",
       "EOF while parsing a value at line 1 column 5"},
      {R"({"e":{}})", "invalid value: map, expected map with a single key at line 1 column 7",
       "invalid value: map, expected map with a single key at line 1 column 7", "expected value at line 1 column 7"},
      {R"({"e":{"dark":null,"light":null}})",
       "invalid value: map, expected map with a single key at line 1 column 31",
       "invalid value: map, expected map with a single key at line 1 column 31", "expected value at line 1 column 18"},
      {R"({"e":{"dark":1}})", "invalid type: integer `1`, expected unit at line 1 column 15",
       "invalid type: integer `1`, expected unit at line 1 column 15", "invalid type: integer `1`, expected unit at line 1 column 14"},
      {R"({"e":{"grey":null}})", "unknown variant `grey`, expected `light` or `dark` at line 1 column 18",
       "unknown variant `grey`, expected `light` or `dark` at line 1 column 18",
       "unknown variant `grey`, expected `light` or `dark` at line 1 column 12"},
      {R"({"e":{"dark":null)", "EOF while parsing an object at line 1 column 17",
       "EOF while parsing an object at line 1 column 17", "EOF while parsing an object at line 1 column 17"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_error<Holder<Shade>>(c.input), c.as_value) << c.input;
    EXPECT_EQ(text_error<Holder<Tone>>(c.input), c.expect_value) << c.input;
    EXPECT_EQ(text_error<Holder<Hue>>(c.input), c.streamed) << c.input;
  }
  // On a value every form reads alike.
  for (std::string_view input : {R"({"e":1})", R"({"e":{}})", R"({"e":{"dark":1}})"}) {
    EXPECT_EQ(value_error<Holder<Hue>>(input), value_error<Holder<Shade>>(input)) << input;
    EXPECT_EQ(value_error<Holder<Tone>>(input), value_error<Holder<Shade>>(input)) << input;
  }
}

// Spellings are matched with their case, and the map form with a single key is open as well.
TEST(RecordChoicesTest, OpenEnumerationTakesEverySpelling) {
  EXPECT_EQ(read_text<Reason>(R"("stop")").value(), Reason::Stop);
  EXPECT_EQ(read_text<Reason>(R"("STOP")").value(), Reason::Other);
  EXPECT_EQ(read<Reason>(v(R"({"anything":null})")).value(), Reason::Other);
  EXPECT_EQ(to_text(Reason::Other), R"("other")");
  EXPECT_EQ(from_spelling<Reason>("STOP"), std::nullopt);  // only listed spellings have a value
}

// ---- codecs made from functions, floats ----

inline constexpr std::string_view kExpectEven = "an even number";
// The writing direction of the even member. The division drops a remainder, so only even numbers
// come back unchanged: 10 is written as 5 and read as 10.
std::uint64_t half(const std::uint64_t& n) { return n / 2; }
// The reading direction, which can refuse. The check comes before the multiplication because
// 9223372036854775808 * 2 would wrap to 0; the largest number accepted is 9223372036854775807.
std::expected<std::uint64_t, std::string> twice(std::uint64_t n) {
  if (n > std::numeric_limits<std::uint64_t>::max() / 2) return std::unexpected(std::string("too large to double"));
  return n * 2;
}
std::string hex(const std::uint32_t& n) { return std::to_string(n); }
// Returns a plain number where twice returns an expected, so a converting function may have either
// form. The digits are decimal in both directions: 42 is written as "42".
std::uint32_t unhex(std::string s) { return static_cast<std::uint32_t>(std::stoul(s)); }

struct Numbers {
  std::uint64_t even = 0;
  std::uint32_t as_text = 0;
  float ratio = 0;
  friend bool operator==(const Numbers&, const Numbers&) = default;
  static const RecordDesc& json_record() {
    using R = Numbers;
    static const RecordDesc d = record<R>("Numbers", Closed, {
        field<&R::even, Converted<std::uint64_t, U64, &half, &twice>>("even"),
        field<&R::as_text, Converted<std::uint32_t, StringAs<kExpectEven>, &hex, &unhex>>("as_text"),
        field<&R::ratio>("ratio"),
    });
    return d;
  }
};

TEST(RecordChoicesTest, ConvertedCodecsAndFloats) {
  const Numbers n{10, 42, 0.7f};
  // The text writer uses the shortest digits that identify the float, 0.7. A Value stores the
  // number as a double, so the same float appears there as 0.699999988079071.
  EXPECT_EQ(to_text(n), R"({"even":5,"as_text":"42","ratio":0.7})");
  EXPECT_EQ(to_compact_string(to_value(n)), R"({"as_text":"42","even":5,"ratio":0.699999988079071})");
  EXPECT_EQ(read_text<Numbers>(to_text(n)).value(), n);
  // The refusal of twice gets the position where the number ends: eight bytes before it and 19
  // digits make column 27.
  EXPECT_EQ(text_error<Numbers>(R"({"even":9223372036854775808,"as_text":"1","ratio":1})"),
            "too large to double at line 1 column 27");
  EXPECT_EQ(value_error<Numbers>(R"({"even":1,"as_text":1,"ratio":1})"),
            "invalid type: integer `1`, expected an even number");
  // 1e39 is a fine double but above the largest 32-bit float, about 3.4e38, so it is refused and
  // not turned into infinity.
  EXPECT_EQ(value_error<Numbers>(R"({"even":1,"as_text":"1","ratio":1e39})"),
            "invalid value: floating point `1e39`, expected f32");
  // JSON has no NaN, so the writer puts null. A whole float such as 1.0 keeps its fraction and
  // stays recognisable as a double.
  EXPECT_EQ(to_text(Numbers{0, 0, std::numeric_limits<float>::quiet_NaN()}), R"({"even":0,"as_text":"0","ratio":null})");
  EXPECT_EQ(to_text(Numbers{0, 0, 1.0f}), R"({"even":0,"as_text":"0","ratio":1.0})");
}

// ---- collecting records ----

struct Envelope {
  std::string kind;
  Object extra;
  friend bool operator==(const Envelope&, const Envelope&) = default;
  static const RecordDesc& json_record() {
    // rest names the object that receives members the table does not declare, so they are kept
    // instead of refused or dropped.
    static const RecordDesc d = record<Envelope>("Envelope", rest<&Envelope::extra>(), {field<&Envelope::kind>("kind")});
    return d;
  }
};

TEST(RecordChoicesTest, KeptMembersArePassedThroughAfterTheDeclaredOnes) {
  const Envelope e = read_text<Envelope>(R"({"z":1,"kind":"k","a":[true]})").value();
  EXPECT_EQ(to_compact_string(Value(e.extra)), R"({"a":[true],"z":1})");
  // The input order is not restored: kind comes first as the declared member, then the kept ones
  // by name, a before z.
  EXPECT_EQ(to_text(e), R"({"kind":"k","a":[true],"z":1})");
  // Built by hand with a declared name: the text writer writes both, the
  // value writer lets the kept one win.
  Envelope clash = e;
  clash.extra.insert_or_assign("kind", Value("other"));
  EXPECT_EQ(to_text(clash), R"({"kind":"k","a":[true],"kind":"other","z":1})");
  EXPECT_EQ(to_compact_string(to_value(clash)), R"({"a":[true],"kind":"other","z":1})");
}

// ---- tagged enumerations ----

struct Circle {
  // The tag value that selects this alternative and that the writer puts into the type member.
  static constexpr std::string_view kKind = "circle";
  double radius = 0;
  friend bool operator==(const Circle&, const Circle&) = default;
  static const RecordDesc& json_record() {
    // The two names appear only in messages, as in "struct variant Shape::Circle". Dot below has
    // no members, and its messages say "unit variant" instead.
    static const RecordDesc d = variant_record<Circle>("Shape", "Circle", {field<&Circle::radius>("radius")});
    return d;
  }
};
struct Dot {
  static constexpr std::string_view kKind = "dot";
  friend bool operator==(const Dot&, const Dot&) = default;
  static const RecordDesc& json_record() {
    static const RecordDesc d = variant_record<Dot>("Shape", "Dot", {});
    return d;
  }
};
struct Shape {
  // Gives the name used in messages and the member that holds the tag. The table of a variant does
  // not list the tag, yet the written text begins with it.
  static constexpr TaggedForm json_tagged{"Shape", "type"};
  std::variant<Circle, Dot> value;
  friend bool operator==(const Shape&, const Shape&) = default;
};

TEST(RecordChoicesTest, TaggedEnumerations) {
  const Shape circle{Circle{1.5}};
  EXPECT_EQ(to_text(circle), R"({"type":"circle","radius":1.5})");
  EXPECT_EQ(to_compact_string(to_value(circle)), R"({"radius":1.5,"type":"circle"})");
  // The tag may come last, so the reader cannot choose Circle until it has passed radius and the
  // undeclared x.
  EXPECT_EQ(read_text<Shape>(R"({"radius":1.5,"x":[],"type":"circle"})").value(), circle);
  // Dot declares no members, so the type of radius does not matter and the string there is
  // ignored.
  EXPECT_EQ(read_text<Shape>(R"({"type":"dot","radius":"ignored"})").value(), Shape{Dot{}});
  // The tag is settled before the members: an object with only radius lacks its type, and only a
  // known tag leads to the complaint about a missing radius. Circle and Dot can also be read
  // alone, without a tag, and then a Circle accepts the array form and counts its elements.
  struct Case {
    std::string actual;
    std::string expected;
  } cases[] = {
      {value_error<Shape>("[]"), "invalid type: sequence, expected internally tagged enum Shape"},
      {value_error<Shape>(R"({"radius":1})"), "missing field `type`"},
      {value_error<Shape>(R"({"type":1})"), "invalid type: integer `1`, expected variant identifier"},
      {value_error<Shape>(R"({"type":"square"})"), "unknown variant `square`, expected `circle` or `dot`"},
      {value_error<Shape>(R"({"type":"circle"})"), "missing field `radius`"},
      {value_error<Circle>("3"), "invalid type: integer `3`, expected struct variant Shape::Circle"},
      {value_error<Circle>("[]"), "invalid length 0, expected struct variant Shape::Circle with 1 element"},
      {value_error<Dot>("true"), "invalid type: boolean `true`, expected unit variant Shape::Dot"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

}  // namespace
}  // namespace pellrun::json
