/*
 * Tests reading a merge record from JSON text and writing it back as indented JSON. Text goes
 * through read() into a MergeRecord or an error string, and write() turns a record into text
 * again, so a test can compare the exact output or read it a second time. The reader takes looser
 * input than the writer produces: structs may come as objects or as positional arrays, and some
 * members may be left out. One table pairs refused inputs with a piece of the expected message,
 * and the last test covers a record that cannot be written.
 */
#include "context/merge_record.h"

#include <gtest/gtest.h>


namespace pellrun::context {
namespace {

std::expected<MergeRecord, std::string> read(std::string_view text) { return merge_record_from_json(text); }

// A failed write is recorded by EXPECT_TRUE without stopping, so the test goes on with whatever
// text out then holds.
std::string write(const MergeRecord& r) {
  std::string out;
  json::TextWriter w(out, json::TextWriter::Layout::Pretty);
  EXPECT_TRUE(write_merge_record(w, r).has_value());
  return out;
}

// Leaves out merged_items and conflicts, which the reader fills with empty lists, and gives the
// time with an offset and one fractional digit.
constexpr const char* kMinimal =
    R"({"merge_id":"m","source_branch":"a","target_branch":"b","merge_time":"2024-01-01T02:00:00.5+02:00","resolution":{"strategy":"s","decision":"combine"},"success":true})";

TEST(MergeRecordTest, MinimalRecordWritesEveryMember) {
  auto r = read(kMinimal);
  ASSERT_TRUE(r.has_value()) << r.error();
  // The time is moved to UTC and given three fractional digits: 02:00:00.5+02:00 becomes
  // 00:00:00.500Z. The two defaulted lists are written as [] rather than dropped.
  EXPECT_EQ(write(*r),
            "{\n"
            "  \"merge_id\": \"m\",\n"
            "  \"source_branch\": \"a\",\n"
            "  \"target_branch\": \"b\",\n"
            "  \"merge_time\": \"2024-01-01T00:00:00.500Z\",\n"
            "  \"merged_items\": [],\n"
            "  \"conflicts\": [],\n"
            "  \"resolution\": {\n"
            "    \"strategy\": \"s\",\n"
            "    \"decision\": \"combine\"\n"
            "  },\n"
            "  \"success\": true\n"
            "}");
}

TEST(MergeRecordTest, ConflictsRoundTripWithNormalisations) {
  // Mixes accepted input forms: a decision as an object with one null member, a version as an
  // array, an unknown member (junk) and a null conflict resolution.
  const std::string text =
      R"({"merge_id":"m","source_branch":"a","target_branch":"b","merge_time":"2024-01-01T00:00:00Z",
      "merged_items":[{"item_id":"i","layer":"long-term","content_hash":"h","from_branch":"a","to_branch":"b","merge_decision":{"a_i_resolved":null},"junk":1}],
      "conflicts":[{"conflict_id":"c","item_id":"i",
        "source_version":{"hash":"h1","content_path":"/x/y","metadata":{"z":1,"a":[true,null,-2,1.5]}},
        "target_version":["h2","/x/z",null],
        "conflict_type":"semantic","resolution":null}],
      "resolution":{"strategy":"s","decision":"discard","ai_explanation":"because"},"success":false})";
  auto r = read(text);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(r->merged_items[0].merge_decision, MergeDecision::AIResolved);
  EXPECT_FALSE(r->conflicts[0].resolution.has_value());
  EXPECT_FALSE(r->conflicts[0].target_version.metadata.has_value());
  const std::string out = write(*r);
  EXPECT_NE(out.find("\"merge_decision\": \"a_i_resolved\""), std::string::npos);
  EXPECT_EQ(out.find("junk"), std::string::npos);
  // Free-form metadata comes out with its keys sorted, a before z although the input has z first,
  // while the array keeps its order.
  EXPECT_NE(out.find("        \"metadata\": {\n"
                     "          \"a\": [\n"
                     "            true,\n"
                     "            null,\n"
                     "            -2,\n"
                     "            1.5\n"
                     "          ],\n"
                     "          \"z\": 1\n"
                     "        }\n"),
            std::string::npos)
      << out;
  // Absent metadata is still written, as null, whereas the member for an absent conflict
  // resolution is dropped.
  EXPECT_NE(out.find("\"content_path\": \"/x/z\",\n        \"metadata\": null\n"), std::string::npos);
  EXPECT_NE(out.find("\"conflict_type\": \"semantic\"\n    }"), std::string::npos);  // no resolution member
  auto again = read(out);
  ASSERT_TRUE(again.has_value());
  // The rewritten text differs from the input but must give an equal record, so nothing more
  // changes after the first read.
  EXPECT_EQ(*again, *r);
}

TEST(MergeRecordTest, ReadingErrors) {
  // An array that ends early fails at the first position without a default. Four elements fill
  // positions 0 to 3, the lists at 4 and 5 default, and position 6, the resolution, is required,
  // hence "invalid length 6". Nine elements fail as trailing characters instead.
  const struct {
    std::string text;
    // A decision is a variant name, or an object with that one name mapped to null, so a number as
    // payload, a second name or a bare null is refused.
    const char* error;
  } cases[] = {
      {R"({"merge_id":"m","source_branch":"a","target_branch":"b","merge_time":"2024-01-01T00:00:00Z","resolution":{"strategy":"s","decision":"combine"}})",
       "missing field `success`"},
      {R"({"source_branch":"a","target_branch":"b","merge_time":"2024-01-01T00:00:00Z","resolution":{"strategy":"s","decision":"combine"}})",
       "missing field `merge_id`"},
      {R"(["m","a","b","2024-01-01T00:00:00Z"])", "invalid length 6, expected struct MergeRecord with 8 elements"},
      {R"(["m","a","b","2024-01-01T00:00:00Z",[],[],{"strategy":"s","decision":"combine"},true,1])",
       "trailing characters"},
      {R"({"merge_id":"m","source_branch":"a","target_branch":"b","merge_time":"2024-01-01T00:00:00Z","merged_items":[["i","l"]],"resolution":{"strategy":"s","decision":"combine"},"success":true})",
       "invalid length 2, expected struct MergedItem with 6 elements"},
      {R"({"merge_id":"m","source_branch":"a","target_branch":"b","merge_time":"2024-01-01T00:00:00Z","resolution":{"strategy":"s","decision":"AiResolved"},"success":true})",
       "unknown variant `AiResolved`, expected one of `keep_source`, `keep_target`, `combine`, `discard`, `a_i_resolved`"},
      {R"({"merge_id":"m","source_branch":"a","target_branch":"b","merge_time":"2024-01-01T00:00:00Z","resolution":{"strategy":"s","decision":{"combine":1}},"success":true})",
       "invalid type: integer `1`"},
      {R"({"merge_id":"m","source_branch":"a","target_branch":"b","merge_time":5,"resolution":{"strategy":"s","decision":"combine"},"success":true})",
       "invalid type: integer `5`, expected an RFC 3339 formatted date and time string"},
      {R"("x")", "invalid type: string \"x\", expected struct MergeRecord"},
      {R"({"merge_id":"m","merge_id":"n","source_branch":"a"})", "duplicate field `merge_id` at line 1 column"},
      {R"({"merge_id":"m","source_branch":"a","target_branch":"b","merge_time":"2024-01-01T00:00:00Z","resolution":{"strategy":"s","decision":{"combine":null,"discard":null}},"success":true})",
       "expected value"},
      {R"({"merge_id":"m","source_branch":"a","target_branch":"b","merge_time":"2024-01-01T00:00:00Z","resolution":{"strategy":"s","decision":null},"success":true})",
       "expected value"},
      // In the array form an optional member must still be there (as null).
      {R"({"merge_id":"m","source_branch":"a","target_branch":"b","merge_time":"2024-01-01T00:00:00Z","conflicts":[["c","i",["h","p",null],["h","p"],"order",null]],"resolution":{"strategy":"s","decision":"combine"},"success":true})",
       "invalid length 2, expected struct ConflictVersion with 3 elements"},
      {R"({"merge_id":"m","source_branch":"a","target_branch":"b","merge_time":"2024-01-01T00:00:00Z","conflicts":[["c","i",["h","p",null],["h","p",null],"order"]],"resolution":{"strategy":"s","decision":"combine"},"success":true})",
       "invalid length 5, expected struct Conflict with 6 elements"},
  };
  for (const auto& c : cases) {
    auto r = read(c.text);
    // Has to stop here on success, because error() may only be called on an expected that holds no
    // value.
    ASSERT_FALSE(r.has_value()) << c.text;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
  }
  // Array form: the two lists default when the array ends before them.
  auto r = read(R"(["m","a","b","2024-01-01T00:00:00Z"])");
  ASSERT_FALSE(r.has_value());
}

TEST(MergeRecordTest, NonUtf8PathFailsTheWrite) {
  MergeRecord r;
  Conflict c;
  // The byte 0xff cannot occur in valid UTF-8, so this path has no JSON string form.
  c.source_version.content_path = std::string("/bad\xff");
  r.conflicts.push_back(c);
  std::string out;
  json::TextWriter w(out, json::TextWriter::Layout::Pretty);
  auto written = write_merge_record(w, r);
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error(), "path contains invalid UTF-8 characters");
  // merge_id and other members precede conflicts in the output, yet none of their text may remain
  // after the failure.
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace pellrun::context
