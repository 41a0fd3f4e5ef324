/*
 * Checks how records are read from already parsed JSON values, and how they are written back as
 * values and as text. Input text goes through the parser first, then through read, and the result
 * is compared either with an expected record or with the exact error text. The writer tests
 * compare complete output strings and then read them back, so a change in member order, escaping
 * or null handling shows up as a mismatch. The fixture records supply the field order, defaults
 * and spellings that these strings depend on.
 */
#include "json/record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "json/parser.h"
#include "record_fixtures.h"

namespace pellrun::json {
namespace {

using namespace pellrun::json::testing;

// A parse failure is recorded as a non-fatal test failure and a default Value is returned, so the
// calling test carries on. The streamed r.error() is evaluated only when the check fails, so it is
// not reached after a good parse.
Value v(std::string_view text) {
  auto r = parse(text);
  EXPECT_TRUE(r) << text << ": " << r.error().message();
  return r ? *r : Value();
}

// Success gives the string "read", so an input that unexpectedly reads shows up as a plain
// mismatch in a table row. The text member is used here, which carries no line or column.
template <class T>
std::string error_of(std::string_view text) {
  auto r = read<T>(v(text));
  return r ? std::string("read") : r.error().text;
}

TEST(RecordTest, ReadsObjectAndArrayFormsAlike) {
  const Policy expected{"strict", 250, true};
  // The keys are deliberately out of declaration order, since the object form matches by name. The
  // array form below matches by position.
  EXPECT_EQ(read<Policy>(v(R"({"hard_kill":true,"mode":"strict","soft_deadline_ms":250})")).value(), expected);
  EXPECT_EQ(read<Policy>(v(R"(["strict",250,true])")).value(), expected);
}

TEST(RecordTest, ReaderMessages) {
  struct Case {
    std::string message;
    std::string actual;
  };
  // A number of the right kind but out of range is an "invalid value", while the wrong kind is an
  // "invalid type"; 5.0 is refused for u64 although it is whole. The range rows sit just outside
  // each type: 256 for u8, 65536 for u16, 4294967296 for u32, 2147483648 and -2147483649 for i32.
  // In {"zz":1,"aa":2} the complaint names aa because a parsed object is visited in sorted key
  // order.
  const Case cases[] = {
      {"missing field `soft_deadline_ms`", error_of<Policy>(R"({"mode":"a","hard_kill":true})")},
      // Required members are checked in declaration order, not key order.
      {"missing field `soft_deadline_ms`", error_of<Policy>(R"({"mode":"a"})")},
      {"missing field `mode`", error_of<Policy>("{}")},
      // A short array form names the first required member without an element.
      {"invalid length 4, expected struct Report with 10 elements", error_of<Report>(R"(["v1","pass"])")},
      {"invalid type: sequence, expected a map", error_of<Report>(R"({"metadata":[]})")},
      {"unknown field `x`, expected one of `mode`, `soft_deadline_ms`, `hard_kill`",
       error_of<Policy>(R"({"mode":"a","soft_deadline_ms":1,"hard_kill":true,"x":0})")},
      {"unknown field `x`, expected `a` or `b`", error_of<Pair>(R"({"a":"1","x":"2"})")},
      {"unknown field `x`, expected `only`", error_of<Single>(R"({"x":"2"})")},
      // Members are visited before the required-member check, in key order.
      {"unknown field `aa`, expected one of `mode`, `soft_deadline_ms`, `hard_kill`",
       error_of<Policy>(R"({"zz":1,"aa":2})")},
      {"invalid length 2, expected struct Policy with 3 elements", error_of<Policy>(R"(["a",1])")},
      {"invalid length 0, expected struct Single with 1 element", error_of<Single>("[]")},
      {"invalid length 4, expected fewer elements in array", error_of<Policy>(R"(["a",1,true,5])")},
      {"invalid type: string \"a\", expected struct Policy", error_of<Policy>(R"("a")")},
      {"invalid type: null, expected struct Policy", error_of<Policy>("null")},
      {"invalid type: boolean `true`, expected a string", error_of<Policy>(R"([true,1,true])")},
      {"invalid type: null, expected a string", error_of<Policy>(R"({"mode":null})")},
      {"invalid type: string \"x\", expected a boolean", error_of<Policy>(R"(["a",1,"x"])")},
      {"invalid type: floating point `5.0`, expected u64", error_of<Policy>(R"(["a",5.0,true])")},
      {"invalid value: integer `-1`, expected u64", error_of<Policy>(R"(["a",-1,true])")},
      {"invalid type: floating point `1e16`, expected u64", error_of<Policy>(R"(["a",1e16,true])")},
      {"invalid value: integer `4294967296`, expected u32", error_of<Limits>(R"({"calls":4294967296})")},
      {"invalid value: integer `65536`, expected u16", error_of<Limits>(R"({"concurrency":65536})")},
      {"invalid value: integer `-1`, expected usize", error_of<Limits>(R"({"bytes":-1})")},
      {"invalid value: integer `2147483648`, expected i32", error_of<Limits>(R"({"offset":2147483648})")},
      {"invalid value: integer `-2147483649`, expected i32", error_of<Limits>(R"({"offset":-2147483649})")},
      {"invalid value: integer `256`, expected u8", error_of<Limits>(R"({"level":256})")},
      {"invalid value: integer `9223372036854775808`, expected i64", error_of<Limits>(R"({"delta":9223372036854775808})")},
      {"invalid type: floating point `5.0`, expected i64", error_of<Limits>(R"({"delta":5.0})")},
      {"invalid type: string \"0.5\", expected f64", error_of<Limits>(R"({"ratio":"0.5"})")},
      {"invalid type: null, expected f64", error_of<Limits>(R"({"ratio":null})")},
      {"invalid type: map, expected a sequence", error_of<Limits>(R"({"tags":{}})")},
      {"invalid type: integer `1`, expected a string", error_of<Limits>(R"({"tags":["a",1]})")},
      {"invalid type: string \"q\\\"\\\\\\t\\r\\n\", expected a boolean",
       error_of<Policy>(R"(["a",1,"q\"\\\t\r\n"])")},
  };
  // The reads already ran while the table was being built. EXPECT_EQ does not stop the loop, so
  // one run reports each row that differs.
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.message);
}

TEST(RecordTest, EnumerationsReadAStringOrASingleKeyMap) {
  // Holds the other required members, without the outer braces, so that the lambda below can
  // append a status and close the object. Because these members are valid, an error can only come
  // from the status.
  const std::string base = R"("schema_version":"v1","policy":["m",1,false])";
  auto status_of = [&](std::string_view status) {
    // The status is spliced in as raw JSON, so callers must pass the quotes of a string
    // themselves, as in R"("fail")".
    auto r = read<Report>(v("{" + base + ",\"status\":" + std::string(status) + "}"));
    return r ? std::string(spelling(r->status)) : r.error().text;
  };
  EXPECT_EQ(status_of(R"("fail")"), "fail");
  // In the map form the key names the variant and its value must be null. The following cases
  // cover a non-null value, no key and two keys; the last two share one message.
  EXPECT_EQ(status_of(R"({"fail":null})"), "fail");
  EXPECT_EQ(status_of(R"({"fail":1})"), "invalid type: integer `1`, expected unit");
  EXPECT_EQ(status_of("{}"), "invalid value: map, expected map with a single key");
  EXPECT_EQ(status_of(R"({"pass":null,"fail":null})"), "invalid value: map, expected map with a single key");
  EXPECT_EQ(status_of("5"), "invalid type: integer `5`, expected string or map");
  EXPECT_EQ(status_of("null"), "invalid type: null, expected string or map");
  // Spellings are matched with regard to case.
  EXPECT_EQ(status_of(R"("Pass")"), "unknown variant `Pass`, expected one of `pass`, `fail`, `inconclusive`");
  EXPECT_EQ(status_of(R"({"bogus":1})"), "unknown variant `bogus`, expected one of `pass`, `fail`, `inconclusive`");
  // The bad variant is reported although status and policy are missing too, because member values
  // are read before the required-member check.
  EXPECT_EQ(error_of<Report>(R"({"schema_version":"v2"})"), "unknown variant `v2`, expected `v1`");
  EXPECT_EQ(read<SchemaVersion>(v(R"({"v1":null})")).value(), SchemaVersion::V1);
  // Looking up a spelling directly yields an optional, so an unknown one gives nullopt and no
  // message.
  EXPECT_EQ(from_spelling<Status>("inconclusive"), Status::Inconclusive);
  EXPECT_EQ(from_spelling<Status>("x"), std::nullopt);
}

TEST(RecordTest, OptionalMembersAndDefaults) {
  // All defaults from an empty object and from an empty array.
  EXPECT_EQ(read<Limits>(v("{}")).value(), Limits{});
  // An empty array is acceptable here only because no field of Limits is required; for Single the
  // same input fails with "invalid length 0".
  EXPECT_EQ(read<Limits>(v("[]")).value(), Limits{});
  // A shorter array form fills the rest with defaults.
  Limits partial = read<Limits>(v("[9,8]")).value();
  EXPECT_EQ(partial.calls, 9u);
  EXPECT_EQ(partial.concurrency, 8u);
  // Index 2 has no element in [9,8], so bytes keeps its initialiser.
  EXPECT_EQ(partial.bytes, 1024u);
  // Null is absent only for absent-or-a-value members.
  Report r = read<Report>(v(R"({"schema_version":"v1","status":"pass","policy":["m",1,false],"note":null,"score":null})"))
                 .value();
  EXPECT_EQ(r.note, std::nullopt);
  EXPECT_EQ(r.score, std::nullopt);
  // The history field may be left out, but it is a plain vector and not a std::optional, so null
  // is treated as a value of the wrong type.
  EXPECT_EQ(error_of<Report>(R"({"schema_version":"v1","status":"pass","policy":["m",1,false],"history":null})"),
            "invalid type: null, expected a sequence");
  EXPECT_EQ(error_of<Report>(R"({"schema_version":"v1","status":"pass"})"), "missing field `policy`");
  // A double member accepts integers.
  EXPECT_EQ(read<Limits>(v(R"({"ratio":-3})")).value().ratio, -3.0);
}

// Builds a record whose parts make writer mistakes visible. The previous member stays unset on
// purpose, so that both writers have to produce its null.
Report sample_report() {
  Report r;
  r.status = Status::Inconclusive;
  // The embedded quote has to come out escaped as n\"1 in both outputs.
  r.note = "n\"1";
  r.score = 0.25;
  r.policy = Policy{"soft", 10, false};
  r.history = {Policy{"a", 1, true}, Policy{"b", 2, false}};
  // Keys go in as z then a, and the labels as k2 then k1, so the sorted output cannot be a side
  // effect of insertion order.
  r.metadata.insert_or_assign("z", Value(1));
  r.metadata.insert_or_assign("a", Value(Array{Value("x")}));
  r.labels = {{"k2", "v2"}, {"k1", "v1"}};
  // The second number is 2^64-1, which neither a signed 64-bit integer nor a double can hold
  // exactly, so a writer or reader passing through either would fail the round trip. The braces
  // forbid narrowing, so this line needs a 64-bit std::size_t to compile.
  r.sizes = {1, 18446744073709551615u};
  return r;
}

TEST(RecordTest, ValueWriterSortsAndTextWriterKeepsDeclarationOrder) {
  const Report r = sample_report();
  // Sorting applies at each level: hard_kill comes before mode inside the nested policies as well.
  EXPECT_EQ(to_compact_string(to_value(r)),
            R"({"history":[{"hard_kill":true,"mode":"a","soft_deadline_ms":1},{"hard_kill":false,"mode":"b",)"
            R"("soft_deadline_ms":2}],"labels":{"k1":"v1","k2":"v2"},"metadata":{"a":["x"],"z":1},"note":"n\"1",)"
            R"("policy":{"hard_kill":false,"mode":"soft","soft_deadline_ms":10},"previous":null,"schema_version":"v1",)"
            R"("score":0.25,"sizes":[1,18446744073709551615],"status":"inconclusive"})");
  // Declaration order holds for records, including nested ones, but the keys inside metadata and
  // labels are still sorted, because those members are maps and not records.
  EXPECT_EQ(to_text(r),
            R"({"schema_version":"v1","status":"inconclusive","note":"n\"1","score":0.25,)"
            R"("policy":{"mode":"soft","soft_deadline_ms":10,"hard_kill":false},)"
            R"("history":[{"mode":"a","soft_deadline_ms":1,"hard_kill":true},{"mode":"b","soft_deadline_ms":2,"hard_kill":false}],)"
            R"("metadata":{"a":["x"],"z":1},"labels":{"k1":"v1","k2":"v2"},"previous":null,"sizes":[1,18446744073709551615]})");
  // Absent optional members are left out unless marked to be written as null.
  Report bare;
  // The keys note and score vanish while previous appears as null. The empty history, metadata,
  // labels and sizes are written too: an optional() mark affects reading and does not suppress a
  // default value on output.
  EXPECT_EQ(to_text(bare),
            R"({"schema_version":"v1","status":"pass","policy":{"mode":"","soft_deadline_ms":0,"hard_kill":false},)"
            R"("history":[],"metadata":{},"labels":{},"previous":null,"sizes":[]})");
  // Both outputs read back as the same record.
  EXPECT_EQ(read<Report>(to_value(r)).value(), r);
  // This reads straight from text, whereas the next check parses the same text into a value first;
  // both routes must rebuild an equal record.
  EXPECT_EQ(read_text<Report>(to_text(r)).value(), r);
  EXPECT_EQ(read<Report>(v(to_text(r))).value(), r);
}

TEST(RecordTest, TextWriterInPrettyLayoutKeepsDeclarationOrder) {
  std::string out;
  // The writer puts its output into the string passed to it, so that string must outlive the
  // writer.
  TextWriter w(out, TextWriter::Layout::Pretty);
  Pair p{"1", "2"};
  std::vector<Pair> list{p};
  write_text(list, w);
  // Each level indents by two spaces, so members of a record inside a list sit at four.
  EXPECT_EQ(out, "[\n  {\n    \"a\": \"1\",\n    \"b\": \"2\"\n  }\n]");
  EXPECT_EQ(read_text<std::vector<Pair>>(out).value(), list);
}

TEST(RecordTest, NonFiniteDoublesAreWrittenAsNullAndDoNotReadBack) {
  Limits l;
  // JSON has no notation for NaN. Whole records cannot be compared here, since NaN never equals
  // itself, so the checks look at the output and the error text.
  l.ratio = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(to_text(l), R"({"calls":3,"concurrency":2,"bytes":1024,"offset":-1,"level":7,"delta":0,"ratio":null,"tags":[]})");
  // The key must be present with a null value; dropping it would let the default 0.5 be read back
  // silently.
  EXPECT_TRUE(to_value(l).find("ratio")->is_null());
  // The optional() mark on ratio covers absence only, so the null that was just written is refused
  // on both reading routes.
  EXPECT_EQ(read<Limits>(to_value(l)).error().text, "invalid type: null, expected f64");
  EXPECT_EQ(read_text<Limits>(to_text(l)).error().text, "invalid type: null, expected f64");
}

TEST(RecordTest, OpenRecordSkipsAndCollectingRecordKeepsUnknownMembers) {
  // The undeclared "extra" holds nested data and must not disturb its neighbours. The null event
  // counts as present.
  Event e = read<Event>(v(R"({"event":null,"event_hash":"h","extra":{"deep":[1]},"prev_hash":"p","sequence":1})")).value();
  EXPECT_TRUE(e.event.is_null());
  EXPECT_EQ(e.event_hash, "h");

  Bag b = read<Bag>(v(R"({"name":"n","x":1,"y":[2]})")).value();
  EXPECT_EQ(b.name, "n");
  EXPECT_EQ(to_compact_string(Value(b.rest)), R"({"x":1,"y":[2]})");
  // Collected members are written beside name at the top level, not nested under a "rest" key.
  EXPECT_EQ(to_compact_string(to_value(b)), R"({"name":"n","x":1,"y":[2]})");
  EXPECT_EQ(to_text(b), R"({"name":"n","x":1,"y":[2]})");
  // Here name stands between the undeclared members, which shows that collecting does not depend
  // on declared keys coming first.
  EXPECT_EQ(read_text<Bag>(R"({"y":[2],"name":"n","x":1})").value(), b);
}

TEST(RecordTest, ListsOfRecordsStopAtTheFirstFailingElement) {
  // The first two elements are valid, one in each form, and the third has one of the three
  // required elements. The result is an error for the whole list, not a list of two.
  auto r = read<std::vector<Policy>>(v(R"([["a",1,true],{"mode":"b","soft_deadline_ms":2,"hard_kill":false},["c"]])"));
  EXPECT_EQ(r.error().text, "invalid length 1, expected struct Policy with 3 elements");
  auto ok = read<std::vector<Policy>>(v(R"([["a",1,true],{"mode":"b","soft_deadline_ms":2,"hard_kill":false}])"));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->size(), 2u);
  EXPECT_EQ(read<std::vector<Policy>>(v("{}")).error().text, "invalid type: map, expected a sequence");
}

TEST(RecordTest, MapsOfRecordsReadEveryEntryByTheElementCodec) {
  using Policies = std::map<std::string, Policy>;
  // Entries are given as b then a; std::map orders them by key, which is why the text below starts
  // with a.
  const Policies expected{{"b", Policy{"x", 1, true}}, {"a", Policy{"y", 2, false}}};
  EXPECT_EQ(read<Policies>(v(R"({"b":["x",1,true],"a":{"mode":"y","soft_deadline_ms":2,"hard_kill":false}})")).value(),
            expected);
  EXPECT_EQ(to_text(expected),
            R"({"a":{"mode":"y","soft_deadline_ms":2,"hard_kill":false},"b":{"mode":"x","soft_deadline_ms":1,"hard_kill":true}})");
  EXPECT_EQ(read_text<Policies>(to_text(expected)).value(), expected);
  // The message is the one the element itself produces and does not name the map key it came from.
  EXPECT_EQ(read<Policies>(v(R"({"a":["y"]})")).error().text, "invalid length 1, expected struct Policy with 3 elements");
  EXPECT_EQ(read<Policies>(v("[]")).error().text, "invalid type: sequence, expected a map");
  // The labels are read, and fail, before the missing schema_version would be noticed.
  EXPECT_EQ(error_of<Report>(R"({"labels":{"k":1}})"), "invalid type: integer `1`, expected a string");
}

}  // namespace
}  // namespace pellrun::json
