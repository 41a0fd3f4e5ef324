/*
 * Tests how a branch record is created, written as JSON, read back and loaded from disk, and which
 * branch names are accepted. Most reading cases start from one small valid record and change a
 * single piece of it, so a refusal can be traced to that change. The expected texts pin down
 * layout, field order and error wording, so a change to the writer or parser shows up here.
 */
#include "context/parallel/branch.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace pellrun::context {
namespace {

namespace fs = std::filesystem;
using test_support::slurp;
using test_support::spit;
using test_support::TempDir;

// The metadata holds just created_by, so the record also shows which fields may be left out. The
// fork point has an offset other than UTC to make the conversion visible.
const char* const kRecord = R"({
  "branch_id": "b1",
  "branch_name": "b",
  "parent_branch": "",
  "fork_point": "2024-03-01T10:00:00+02:00",
  "head_hash": "",
  "state": "active",
  "metadata": {"created_by": "me"}
})";

// Replaces the first occurrence of from. The text must occur in kRecord exactly as spelled, spaces
// included: otherwise find gives npos and replace throws std::out_of_range.
std::string with(std::string_view from, std::string_view to) {
  std::string s = kRecord;
  s.replace(s.find(from), from.size(), to);
  return s;
}

TEST(BranchTest, NewRecordMakesLayersAndSavesExactText) {
  TempDir tmp;
  const fs::path dir = tmp.path() / "deep" / "x";
  // Neither deep nor deep/x exists yet, so create has to make the parents as well.
  auto b = ContextBranch::create("x", "x-name", "", dir);
  ASSERT_TRUE(b.has_value());
  for (const char* layer : {"transient", "short-term", "long-term"}) EXPECT_TRUE(fs::is_directory(dir / layer));
  // create makes the directories, but the record reaches the disk only through save.
  EXPECT_FALSE(fs::exists(dir / "branch.json"));
  EXPECT_EQ(b->hash_chain_path, dir / "hash_chain.json");
  // A fixed time lets the saved text be compared byte for byte; 1700000000 seconds is
  // 2023-11-14T22:13:20Z.
  b->fork_point = core::UtcTime(std::chrono::seconds(1700000000));
  ASSERT_TRUE(b->save().has_value());
  // The unset purpose and ttl_hours are left out rather than written as null, while an empty tag
  // list is written. The text ends at the brace, with no newline.
  EXPECT_EQ(slurp(dir / "branch.json"),
            "{\n"
            "  \"branch_id\": \"x\",\n"
            "  \"branch_name\": \"x-name\",\n"
            "  \"parent_branch\": \"\",\n"
            "  \"fork_point\": \"2023-11-14T22:13:20Z\",\n"
            "  \"head_hash\": \"\",\n"
            "  \"state\": \"active\",\n"
            "  \"metadata\": {\n"
            "    \"created_by\": \"unknown\",\n"
            "    \"tags\": [],\n"
            "    \"auto_merge\": false,\n"
            "    \"merge_strategy\": \"selective_merge\"\n"
            "  }\n"
            "}");
  // Creating over existing layers changes nothing.
  EXPECT_TRUE(ContextBranch::create("x", "x-name", "", dir).has_value());
}

TEST(BranchTest, FullMetadataRoundTrips) {
  ContextBranch b;
  // A quote, a backslash and a newline each need an escape in JSON.
  b.branch_id = "q\"\\\n";
  b.metadata.purpose = "why";
  b.metadata.tags = {"t1", "t2"};
  b.metadata.auto_merge = true;
  b.metadata.merge_strategy = MergeStrategy::AIAssisted;
  // The largest 32-bit value must survive; ReadingRules shows that 4294967296, one more, is
  // refused.
  b.metadata.ttl_hours = 4294967295u;
  b.state = ContextBranchState::Conflicted;
  const std::string text = branch_to_json(b);
  EXPECT_NE(text.find("\"branch_id\": \"q\\\"\\\\\\n\""), std::string::npos);
  EXPECT_NE(text.find("    \"purpose\": \"why\",\n    \"tags\": [\n      \"t1\",\n      \"t2\"\n    ],"),
            std::string::npos);
  // The writer puts an underscore before each inner capital, so AIAssisted becomes a_i_assisted.
  // The reader wants that same spelling and refuses ai_assisted, so changing it would make stored
  // records unreadable.
  EXPECT_NE(text.find("\"merge_strategy\": \"a_i_assisted\",\n    \"ttl_hours\": 4294967295\n  }"),
            std::string::npos);
  auto back = branch_from_json(text);
  ASSERT_TRUE(back.has_value()) << back.error();
  // The id, the metadata and the state are what the round trip compares.
  EXPECT_EQ(back->branch_id, b.branch_id);
  EXPECT_EQ(back->metadata, b.metadata);
  EXPECT_EQ(back->state, ContextBranchState::Conflicted);
}

TEST(BranchTest, ReadingRules) {
  auto ok = branch_from_json(kRecord);
  ASSERT_TRUE(ok.has_value()) << ok.error();
  // 10:00 at +02:00 is 08:00 in UTC.
  EXPECT_EQ(core::format_utc_time(ok->fork_point), "2024-03-01T08:00:00Z");
  // Metadata fields missing from the record take their defaults.
  EXPECT_EQ(ok->metadata.merge_strategy, MergeStrategy::SelectiveMerge);
  EXPECT_TRUE(ok->metadata.tags.empty());

  // The rows show these rules. A state is a string or an object with one variant name mapped to
  // null. Unknown keys are skipped, while repeated known keys are refused. purpose and ttl_hours
  // may be null, tags may not. Metadata may also be an array in the order created_by, purpose,
  // tags, auto_merge, merge_strategy, ttl_hours: six elements are read, five give an invalid
  // length, and seven give trailing characters. The branch record has an array form too, with 7
  // elements.
  const struct {
    std::string text;
    bool ok;
    const char* error;  // substring of the message when refused
  } cases[] = {
      {with("\"parent_branch\": \"\",", ""), false, "missing field `parent_branch`"},
      {with("\"active\"", "\"Active\""), false,
       "unknown variant `Active`, expected one of `active`, `merged`, `abandoned`, `conflicted`"},
      {with("\"active\"", "{\"abandoned\": null}"), true, ""},
      {with("\"active\"", "{\"abandoned\": 1}"), false, "invalid type: integer `1`"},
      {with("\"active\"", "3"), false, "expected value"},
      {with("{\"created_by\": \"me\"}", "{\"created_by\": \"me\", \"merge_strategy\": \"ai_assisted\"}"), false,
       "unknown variant `ai_assisted`"},
      {with("{\"created_by\": \"me\"}", "{\"created_by\": \"me\", \"ttl_hours\": 4294967296}"), false,
       "expected u32"},
      {with("{\"created_by\": \"me\"}", "{\"created_by\": \"me\", \"ttl_hours\": -1}"), false, "expected u32"},
      {with("{\"created_by\": \"me\"}", "{\"created_by\": \"me\", \"ttl_hours\": null, \"purpose\": null}"), true, ""},
      {with("{\"created_by\": \"me\"}", "{\"created_by\": \"me\", \"tags\": null}"), false, "invalid type: null"},
      {with("{\"created_by\": \"me\"}", "{}"), false, "missing field `created_by`"},
      {with("{\"created_by\": \"me\"}", "5"), false, "expected struct BranchMetadata"},
      {with("{\"created_by\": \"me\"}", "[\"me\", null, [], false, \"ours\", 3]"), true, ""},
      {with("{\"created_by\": \"me\"}", "[\"me\", null]"), false,
       "invalid length 2, expected struct BranchMetadata with 6 elements"},
      {with("\"b1\",", "\"b1\", \"extra\": [1, {\"deep\": true}],"), true, ""},
      {std::string(kRecord) + " {}", false, "trailing characters"},
      {"[\"b1\", \"b\", \"\", \"2024-01-01T00:00:00Z\", \"\", \"merged\"]", false,
       "invalid length 6, expected struct ContextBranch with 7 elements"},
      {"\"text\"", false, "invalid type: string \"text\", expected struct ContextBranch"},
      {with("\"2024-03-01T10:00:00+02:00\"", "\"yesterday\""), false, ""},
      {with("\"2024-03-01T10:00:00+02:00\"", "7"), false, "an RFC 3339 formatted date and time string"},
      {with("\"b1\",", "\"b1\", \"branch_id\": \"b2\","), false, "duplicate field `branch_id` at line "},
      {with("{\"created_by\": \"me\"}", "{\"created_by\": \"me\", \"tags\": [], \"tags\": []}"), false,
       "duplicate field `tags`"},
      {with("\"active\"", "{\"abandoned\": null, \"active\": null}"), false, "expected value"},
      {with("\"active\"", "null"), false, "expected value"},
      {std::string(kRecord).substr(0, std::string(kRecord).find("\"active\"")) + "{\"active\": null", false,
       "EOF while parsing an object"},
      {with("\"active\"", "[\"active\"]"), false, "expected value"},
      {with("{\"created_by\": \"me\"}", "[\"me\", null, [], false, \"ours\"]"), false,
       "invalid length 5, expected struct BranchMetadata with 6 elements"},
      {with("{\"created_by\": \"me\"}", "[\"me\", null, [], false, \"ours\", 3, 4]"), false,
       "trailing characters"},
  };
  for (const auto& c : cases) {
    auto r = branch_from_json(c.text);
    EXPECT_EQ(r.has_value(), c.ok) << c.text;
    // error() may be read only when there is no value, so rows that parse skip the message check.
    if (!r.has_value()) {
      EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    }
  }
}

TEST(BranchTest, LoadFollowsDirectoryAndReportsErrors) {
  TempDir tmp;
  fs::create_directories(tmp.path() / "other");
  // The directory name other matches neither the id b1 nor the name b, so the layer path checked
  // below can come only from the location of the file.
  spit(tmp.path() / "other" / "branch.json", kRecord);
  auto b = ContextBranch::load(tmp.path() / "other" / "branch.json");
  ASSERT_TRUE(b.has_value()) << b.error().text();
  EXPECT_EQ(b->branch_id, "b1");
  EXPECT_EQ(b->long_term_dir, tmp.path() / "other" / "long-term");

  auto missing = ContextBranch::load(tmp.path() / "none" / "branch.json");
  ASSERT_FALSE(missing.has_value());
  // rfind with position 0 can match only at the start, which makes this a prefix test; the rest of
  // the message is left open.
  EXPECT_EQ(missing.error().text().rfind("I/O error: No such file or directory", 0), 0u) << missing.error().text();

  // The byte FF never occurs in UTF-8. Such a file counts as an I/O error, whereas valid text that
  // is broken JSON, as in the next case, counts as a serialization error.
  spit(tmp.path() / "other" / "branch.json", "{\"branch_id\": \"\xff\"}");
  EXPECT_EQ(ContextBranch::load(tmp.path() / "other" / "branch.json").error().kind(), ContextError::Kind::Io);
  spit(tmp.path() / "other" / "branch.json", "{");
  auto bad = ContextBranch::load(tmp.path() / "other" / "branch.json");
  EXPECT_EQ(bad.error().kind(), ContextError::Kind::Serialization);
  EXPECT_EQ(bad.error().text().rfind("Serialization error: ", 0), 0u);

  // A record without a directory is never written into the working directory.
  ContextBranch orphan;
  EXPECT_FALSE(orphan.save().has_value());
}

TEST(BranchTest, SafeNames) {
  // The accepted names start with a letter or digit and may go on with dots, underscores and
  // hyphens. The same marks in first place are refused, as are slashes, blanks, newlines and
  // non-ASCII letters, so a name cannot climb out of its directory or hide in it.
  for (const char* good : {"main", "a", "x.y_z-1", "A9"}) EXPECT_TRUE(check_branch_name(good).has_value()) << good;
  for (const char* bad : {"", "../x", "..", ".", ".hidden", "-x", "_x", "a/b", "a b", "a\nb", "ü"}) {
    EXPECT_FALSE(check_branch_name(bad).has_value()) << bad;
  }
  // 128 characters is the longest accepted length.
  EXPECT_TRUE(check_branch_name(std::string(128, 'a')).has_value());
  EXPECT_FALSE(check_branch_name(std::string(129, 'a')).has_value());
}

}  // namespace
}  // namespace pellrun::context
