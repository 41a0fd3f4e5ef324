// The stored context documents byte for byte: every member present, every
// optional member both present and absent, texts that need escapes. These
// files are read back by other processes and versions, so their bytes are
// fixed.
#include <gtest/gtest.h>

#include "context/hash_chain.h"
#include "context/merge_record.h"
#include "context/parallel/branch.h"
#include "context/parallel/graph.h"

namespace pellrun::context {
namespace {

// Builds a time from whole seconds since the Unix epoch plus nanoseconds, so the expected strings
// never depend on the clock: at(1700000000, 5) prints as 2023-11-14T22:13:20.000000005Z.
core::UtcTime at(std::int64_t secs, std::int64_t nanos = 0) {
  return core::UtcTime(std::chrono::seconds(secs)) + std::chrono::nanoseconds(nanos);
}

// Between them the four times cover three widths of the printed fraction: 5 ns and 123456789 ns
// need nine digits, 500000000 ns prints as .500, and a zero fraction prints no dot at all.
HashChain sample_chain() {
  HashChain c;
  c.session_id = "s\"1\\";
  c.current_chain_hash = "0xab";
  // The first link has no predecessor, so its parent is the all-zero hash. The tab in its tag must
  // come out as the two characters \t.
  c.chain.push_back({"0x01", std::string(kZeroChainHash), "sha256:aa", at(1700000000, 5), "first\ttag"});
  // Its parent hash repeats the hash of the link before it, and its own hash matches
  // current_chain_hash. With no tag, the "tag" key is left out instead of being written as null.
  c.chain.push_back({"0xab", "0x01", "sha256:bb", at(1700000001, 123456789), std::nullopt});
  c.created_at = at(1700000000);
  c.updated_at = at(1700000002, 500000000);
  return c;
}

// With full unset, the metadata keeps its default values, so the expected text also pins those
// defaults. The name holds a two-byte UTF-8 letter in both variants, which must pass through
// unescaped.
ContextBranch sample_branch(std::string id, bool full) {
  ContextBranch b;
  b.branch_id = std::move(id);
  b.branch_name = "name \xC3\xA9";
  b.parent_branch = full ? "main" : "";
  // 1000 ns is one microsecond, which gives the six-digit fraction .000001 that the chain sample
  // lacks.
  b.fork_point = at(1700000000, 1000);
  b.head_hash = full ? "0xab" : "";
  b.state = full ? ContextBranchState::Conflicted : ContextBranchState::Active;
  if (full) {
    b.metadata.created_by = "me";
    b.metadata.purpose = "try\nthis";
    b.metadata.tags = {"a", "b\x01"};
    b.metadata.auto_merge = true;
    // The stored name puts an underscore between the two leading capitals as well: a_i_assisted,
    // not ai_assisted. Stored documents hold this spelling, so a tidier one would change the
    // format.
    b.metadata.merge_strategy = MergeStrategy::AIAssisted;
    // The largest 32-bit unsigned value; a writer that went through a signed 32-bit type would
    // print -1.
    b.metadata.ttl_hours = 4294967295u;
  }
  return b;
}

// One record that reaches the nested parts of the format: two merged items, a conflict with a
// resolution and one without, and metadata that is an object, absent, an empty object and an empty
// array.
MergeRecord sample_merge() {
  MergeRecord r;
  r.merge_id = "m1";
  r.source_branch = "feature";
  r.target_branch = "main";
  r.merge_time = at(1704067200, 250000000);
  r.merged_items.push_back({"i1", "long-term", "h1", "feature", "main", MergeDecision::KeepTarget});
  r.merged_items.push_back({"i2", "short-term", "h2", "feature", "main", MergeDecision::AIResolved});
  Conflict with;
  with.conflict_id = "c1";
  with.item_id = "i1";
  // The keys are given as z, then a, but the expected text has a first, so the output does not
  // follow the order written here. The array mixes true, null, a negative integer and a fraction
  // to pin how each one prints.
  with.source_version = {"h1", "/x/y z", json::Value(json::Object{{"z", json::Value(1)},
                                                                     {"a", json::Value(json::Array{json::Value(true),
                                                                                                   json::Value(),
                                                                                                   json::Value(-2),
                                                                                                   json::Value(1.5)})}})};
  // Absent metadata is written as an explicit null, unlike a missing tag, purpose or resolution,
  // whose key is dropped. The graph test compares the records after reading them back, so that
  // null has to return as absent metadata.
  with.target_version = {"h2", "/x/q", std::nullopt};
  with.conflict_type = ConflictType::Metadata;
  with.resolution = ConflictResolution{"manual", MergeDecision::Combine, "both\"halves"};
  Conflict without;
  // No resolution is set here, so this conflict's text ends at conflict_type.
  without.conflict_id = "c2";
  without.item_id = "i2";
  // Empty containers stay on one line as {} and [], with no line break between the brackets.
  without.source_version = {"h3", "rel/p", json::Value(json::Object{})};
  without.target_version = {"h4", "", json::Value(json::Array{})};
  without.conflict_type = ConflictType::Order;
  r.conflicts = {with, without};
  // The record's own resolution has no explanation, so ai_explanation is omitted, while the first
  // conflict's resolution shows the key present.
  r.resolution = {"auto", MergeDecision::Discard, std::nullopt};
  r.success = true;
  return r;
}

TEST(DocumentBytesTest, HashChain) {
  EXPECT_EQ(hash_chain_to_json(sample_chain()),
            "{\n"
            "  \"session_id\": \"s\\\"1\\\\\",\n"
            "  \"current_chain_hash\": \"0xab\",\n"
            "  \"chain\": [\n"
            "    {\n"
            "      \"hash\": \"0x01\",\n"
            "      \"parent_hash\": \"0x0000000000000000000000000000000000000000000000000000000000000000\",\n"
            "      \"content_hash\": \"sha256:aa\",\n"
            "      \"timestamp\": \"2023-11-14T22:13:20.000000005Z\",\n"
            "      \"tag\": \"first\\ttag\"\n"
            "    },\n"
            "    {\n"
            "      \"hash\": \"0xab\",\n"
            "      \"parent_hash\": \"0x01\",\n"
            "      \"content_hash\": \"sha256:bb\",\n"
            "      \"timestamp\": \"2023-11-14T22:13:21.123456789Z\"\n"
            "    }\n"
            "  ],\n"
            "  \"created_at\": \"2023-11-14T22:13:20Z\",\n"
            "  \"updated_at\": \"2023-11-14T22:13:22.500Z\"\n"
            "}");
  // A default chain still writes its five members: empty strings stay as "", the empty list is [],
  // and the unset times print as the epoch.
  EXPECT_EQ(hash_chain_to_json(HashChain{}),
            "{\n"
            "  \"session_id\": \"\",\n"
            "  \"current_chain_hash\": \"\",\n"
            "  \"chain\": [],\n"
            "  \"created_at\": \"1970-01-01T00:00:00Z\",\n"
            "  \"updated_at\": \"1970-01-01T00:00:00Z\"\n"
            "}");
}

TEST(DocumentBytesTest, Branch) {
  EXPECT_EQ(branch_to_json(sample_branch("b1", true)),
            "{\n"
            "  \"branch_id\": \"b1\",\n"
            "  \"branch_name\": \"name \xC3\xA9\",\n"
            "  \"parent_branch\": \"main\",\n"
            "  \"fork_point\": \"2023-11-14T22:13:20.000001Z\",\n"
            "  \"head_hash\": \"0xab\",\n"
            "  \"state\": \"conflicted\",\n"
            "  \"metadata\": {\n"
            "    \"created_by\": \"me\",\n"
            "    \"purpose\": \"try\\nthis\",\n"
            "    \"tags\": [\n"
            "      \"a\",\n"
            "      \"b\\u0001\"\n"
            "    ],\n"
            "    \"auto_merge\": true,\n"
            "    \"merge_strategy\": \"a_i_assisted\",\n"
            "    \"ttl_hours\": 4294967295\n"
            "  }\n"
            "}");
  // The empty parent_branch and head_hash are plain strings and stay as "", whereas the unset
  // purpose and ttl_hours disappear. The created_by, merge_strategy and auto_merge values come
  // from the defaults.
  EXPECT_EQ(branch_to_json(sample_branch("b2", false)),
            "{\n"
            "  \"branch_id\": \"b2\",\n"
            "  \"branch_name\": \"name \xC3\xA9\",\n"
            "  \"parent_branch\": \"\",\n"
            "  \"fork_point\": \"2023-11-14T22:13:20.000001Z\",\n"
            "  \"head_hash\": \"\",\n"
            "  \"state\": \"active\",\n"
            "  \"metadata\": {\n"
            "    \"created_by\": \"unknown\",\n"
            "    \"tags\": [],\n"
            "    \"auto_merge\": false,\n"
            "    \"merge_strategy\": \"selective_merge\"\n"
            "  }\n"
            "}");
}

// Shared by the record test, which compares it as it stands, and the graph test, which indents it
// further. It has no trailing newline; adding one would break both comparisons.
constexpr std::string_view kMergeText =
    "{\n"
    "  \"merge_id\": \"m1\",\n"
    "  \"source_branch\": \"feature\",\n"
    "  \"target_branch\": \"main\",\n"
    "  \"merge_time\": \"2024-01-01T00:00:00.250Z\",\n"
    "  \"merged_items\": [\n"
    "    {\n"
    "      \"item_id\": \"i1\",\n"
    "      \"layer\": \"long-term\",\n"
    "      \"content_hash\": \"h1\",\n"
    "      \"from_branch\": \"feature\",\n"
    "      \"to_branch\": \"main\",\n"
    "      \"merge_decision\": \"keep_target\"\n"
    "    },\n"
    "    {\n"
    "      \"item_id\": \"i2\",\n"
    "      \"layer\": \"short-term\",\n"
    "      \"content_hash\": \"h2\",\n"
    "      \"from_branch\": \"feature\",\n"
    "      \"to_branch\": \"main\",\n"
    "      \"merge_decision\": \"a_i_resolved\"\n"
    "    }\n"
    "  ],\n"
    "  \"conflicts\": [\n"
    "    {\n"
    "      \"conflict_id\": \"c1\",\n"
    "      \"item_id\": \"i1\",\n"
    "      \"source_version\": {\n"
    "        \"hash\": \"h1\",\n"
    "        \"content_path\": \"/x/y z\",\n"
    "        \"metadata\": {\n"
    "          \"a\": [\n"
    "            true,\n"
    "            null,\n"
    "            -2,\n"
    "            1.5\n"
    "          ],\n"
    "          \"z\": 1\n"
    "        }\n"
    "      },\n"
    "      \"target_version\": {\n"
    "        \"hash\": \"h2\",\n"
    "        \"content_path\": \"/x/q\",\n"
    "        \"metadata\": null\n"
    "      },\n"
    "      \"conflict_type\": \"metadata\",\n"
    "      \"resolution\": {\n"
    "        \"strategy\": \"manual\",\n"
    "        \"decision\": \"combine\",\n"
    "        \"ai_explanation\": \"both\\\"halves\"\n"
    "      }\n"
    "    },\n"
    "    {\n"
    "      \"conflict_id\": \"c2\",\n"
    "      \"item_id\": \"i2\",\n"
    "      \"source_version\": {\n"
    "        \"hash\": \"h3\",\n"
    "        \"content_path\": \"rel/p\",\n"
    "        \"metadata\": {}\n"
    "      },\n"
    "      \"target_version\": {\n"
    "        \"hash\": \"h4\",\n"
    "        \"content_path\": \"\",\n"
    "        \"metadata\": []\n"
    "      },\n"
    "      \"conflict_type\": \"order\"\n"
    "    }\n"
    "  ],\n"
    "  \"resolution\": {\n"
    "    \"strategy\": \"auto\",\n"
    "    \"decision\": \"discard\"\n"
    "  },\n"
    "  \"success\": true\n"
    "}";

// Runs the record writer directly on a pretty-printing TextWriter, so a failure here points at the
// record format, and one in the graph test alone points at the way the graph embeds it.
TEST(DocumentBytesTest, MergeRecord) {
  std::string out;
  json::TextWriter w(out, json::TextWriter::Layout::Pretty);
  ASSERT_TRUE(write_merge_record(w, sample_merge()).has_value());
  EXPECT_EQ(out, kMergeText);
}

TEST(DocumentBytesTest, Graph) {
  ContextGraph g = ContextGraph::make("main");
  // Added as zeta, then alpha, yet branch_ids is expected as alpha, zeta: the ids come out sorted.
  // Only the ids are stored in the graph, so the other fields of these branches do not show up in
  // its text.
  g.add_branch(sample_branch("zeta", true));
  g.add_branch(sample_branch("alpha", false));
  // Fork records, in contrast, keep the order they were added in, zeta before alpha.
  g.add_branch_point({"bp_zeta_1700000000", "main", "zeta", at(1700000000, 7), "0xab"});
  g.add_branch_point({"bp_alpha_1700000001", "zeta", "alpha", at(1700000001), ""});
  g.mutable_merge_history().push_back(sample_merge());
  // Fixed times: the graph's own come from the clock.
  auto doc = ContextGraph::from_json(*g.to_json());
  ASSERT_TRUE(doc.has_value());
  std::string text = *g.to_json();
  // The two clock-driven stamps are formatted from the graph itself and spliced into the expected
  // text; the rest of it is literal.
  const std::string created = core::format_utc_time(g.created_at());
  const std::string updated = core::format_utc_time(g.updated_at());
  std::string merge_indented;
  // Inside merge_history the record sits two levels deeper, so each line after the first gains
  // four spaces: a key at two spaces moves to six. A raw newline is always layout here, because
  // JSON strings hold theirs escaped. The first line gets its four spaces from the literal in the
  // expected text.
  for (char c : kMergeText) {
    merge_indented += c;
    if (c == '\n') merge_indented += "    ";
  }
  EXPECT_EQ(text,
            "{\n"
            "  \"current_branch\": \"main\",\n"
            "  \"main_branch\": \"main\",\n"
            "  \"merge_history\": [\n"
            "    " + merge_indented + "\n"
            "  ],\n"
            "  \"branch_points\": [\n"
            "    {\n"
            "      \"branch_point_id\": \"bp_zeta_1700000000\",\n"
            "      \"source_branch\": \"main\",\n"
            "      \"new_branch\": \"zeta\",\n"
            "      \"fork_time\": \"2023-11-14T22:13:20.000000007Z\",\n"
            "      \"inherited_hash\": \"0xab\"\n"
            "    },\n"
            "    {\n"
            "      \"branch_point_id\": \"bp_alpha_1700000001\",\n"
            "      \"source_branch\": \"zeta\",\n"
            "      \"new_branch\": \"alpha\",\n"
            "      \"fork_time\": \"2023-11-14T22:13:21Z\",\n"
            "      \"inherited_hash\": \"\"\n"
            "    }\n"
            "  ],\n"
            "  \"created_at\": \"" + created + "\",\n"
            "  \"updated_at\": \"" + updated + "\",\n"
            "  \"branch_ids\": [\n"
            "    \"alpha\",\n"
            "    \"zeta\"\n"
            "  ]\n"
            "}");
  // What was written reads back to the same history and fork records.
  EXPECT_EQ(doc->merge_history(), g.merge_history());
  // The first fork time carries 7 ns, so equality also requires that parsing keeps full nanosecond
  // precision.
  EXPECT_EQ(doc->branch_points(), g.branch_points());
  // Parsing the graph restores no branches even though branch_ids names two, so code that loads a
  // graph has to fill them in from elsewhere.
  EXPECT_TRUE(doc->branches().empty());
}

}  // namespace
}  // namespace pellrun::context
