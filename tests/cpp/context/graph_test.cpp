/*
 * Checks the branch graph through its JSON text and through branch creation on disk. The document
 * tests build a graph in memory or parse one, then compare the text, the fields read back or the
 * error message. The cycle test parses a small set of parent links and asks about new ones. The
 * last two tests open a graph over a graph directory and a branches directory, make a creation
 * fail, and then look at both the directories and the in-memory records, because a failed creation
 * must leave neither changed.
 */
#include "context/parallel/graph.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace pellrun::context {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

// Builds a time from Unix seconds plus nanoseconds, so expected text can be written by hand:
// at(1700000000, 500'000) prints as 2023-11-14T22:13:20.000500Z.
core::UtcTime at(std::int64_t secs, std::int64_t nanos = 0) {
  return core::UtcTime(std::chrono::seconds(secs)) + std::chrono::nanoseconds(nanos);
}

TEST(GraphTest, FreshGraphDocument) {
  ContextGraph g = ContextGraph::make("main");
  // A new graph takes one clock reading for both times; the expected text below relies on this by
  // using a single string for the two members.
  EXPECT_EQ(g.created_at(), g.updated_at());
  auto text = g.to_json();
  ASSERT_TRUE(text.has_value());
  const std::string t = core::format_utc_time(g.created_at());
  // The whole text is compared, so member order, two-space indentation, the one-line form of empty
  // arrays and the lack of a final newline are all part of the format.
  EXPECT_EQ(*text, "{\n"
                   "  \"current_branch\": \"main\",\n"
                   "  \"main_branch\": \"main\",\n"
                   "  \"merge_history\": [],\n"
                   "  \"branch_points\": [],\n"
                   "  \"created_at\": \"" + t + "\",\n"
                   "  \"updated_at\": \"" + t + "\",\n"
                   "  \"branch_ids\": []\n"
                   "}");
  // Equal times after the round trip show that the printed fraction carries the full precision of
  // the clock value.
  auto back = ContextGraph::from_json(*text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->created_at(), g.created_at());
  EXPECT_EQ(back->current_branch(), "main");
  EXPECT_TRUE(back->branches().empty());
}

TEST(GraphTest, BranchPointsAndEscapedIds) {
  // The name holds a quote, a backslash and a newline, the characters that would break the
  // document if written unescaped.
  ContextGraph g = ContextGraph::make("m\"a\\i\nn");
  // The fork time has a fraction of 500,000 ns, which is 500 microseconds, so six digits are
  // printed: .000500.
  g.add_branch_point({"bp_x_1", "main", "x", at(1700000000, 500'000), "0x00"});
  auto text = g.to_json();
  ASSERT_TRUE(text.has_value());
  // After C++ unescaping, the text searched for holds backslash-quote, two backslashes and
  // backslash-n, which are the JSON escapes for the three special characters.
  EXPECT_NE(text->find("  \"current_branch\": \"m\\\"a\\\\i\\nn\",\n"), std::string::npos);
  EXPECT_NE(text->find("  \"branch_points\": [\n"
                       "    {\n"
                       "      \"branch_point_id\": \"bp_x_1\",\n"
                       "      \"source_branch\": \"main\",\n"
                       "      \"new_branch\": \"x\",\n"
                       "      \"fork_time\": \"2023-11-14T22:13:20.000500Z\",\n"
                       "      \"inherited_hash\": \"0x00\"\n"
                       "    }\n"
                       "  ],\n"),
            std::string::npos)
      << *text;
  auto back = ContextGraph::from_json(*text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->current_branch(), "m\"a\\i\nn");
  EXPECT_EQ(back->branch_points(), g.branch_points());
}

// A merge record whose one conflict carries version metadata nested `depth`
// arrays deep.
std::string deep_metadata(int depth) {
  // A depth of 2 puts [[]] in the metadata of source_version. The target_version beside it is
  // written as an array, so an accepted record also shows that a version can be read by position.
  return R"({"merge_id":"m","source_branch":"a","target_branch":"b","merge_time":"2024-01-01T00:00:00Z",)"
         R"("conflicts":[{"conflict_id":"c","item_id":"i","source_version":{"hash":"h","content_path":"p","metadata":)" +
         std::string(depth, '[') + std::string(depth, ']') +
         R"(},"target_version":["h","p",null],"conflict_type":"order"}],)"
         R"("resolution":{"strategy":"s","decision":"combine"},"success":true})";
}

// A table of documents and verdicts. merge_history, branch_points and branch_ids may be absent,
// while the two times are required, as is every member of a branch point. A struct may also be an
// array of its members in order: seven for the graph, with branches first and branch_ids not
// counted, and five for a branch point. Metadata nested 100 deep passes and 200 deep fails.
TEST(GraphTest, ReadingRules) {
  const std::string times = R"("created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z")";
  const struct {
    std::string text;
    bool ok;
    // Part of the message to look for; it is not looked at when the document is accepted.
    const char* error;
  } cases[] = {
      {R"({"current_branch":"main","main_branch":"main",)" + times + R"(,"branch_ids":["a","b"]})", true, ""},
      {R"({"current_branch":"main","main_branch":"main","updated_at":"2024-01-01T00:00:00Z"})", false,
       "missing field `created_at`"},
      {R"({"current_branch":"main","main_branch":"main",)" + times +
           R"(,"branch_points":[{"branch_point_id":"p","source_branch":"a","new_branch":"b","fork_time":"2024-01-01T00:00:00Z","inherited_hash":"","other":{}}]})",
       true, ""},
      {R"({"current_branch":"main","main_branch":"main",)" + times +
           R"(,"branch_points":[{"branch_point_id":"p","source_branch":"a","new_branch":"b","fork_time":"2024-01-01T00:00:00Z"}]})",
       false, "missing field `inherited_hash`"},
      {R"({"current_branch":"main","main_branch":"main",)" + times + R"(,"branch_points":[["p","a"]]})", false,
       "invalid length 2, expected struct BranchPoint with 5 elements"},
      {R"([{},"main","main",[],[],"2024-01-01T00:00:00Z"])", false,
       "invalid length 6, expected struct ContextGraph with 7 elements"},
      {R"([{},"main","main",[],[],"2024-01-01T00:00:00Z","2024-01-01T00:00:00Z"])", true, ""},
      {"7", false, "expected struct ContextGraph"},
      {R"({"current_branch":"main","main_branch":"main",)" + times + "} x", false, "trailing characters"},
      {R"({"current_branch":"main","current_branch":"x","main_branch":"main",)" + times + "}", false,
       "duplicate field `current_branch` at line 1 column 41"},
      {R"({"current_branch":"main","main_branch":"main",)" + times +
           R"(,"branch_points":[{"branch_point_id":"p","source_branch":"a","source_branch":"a","new_branch":"b","fork_time":"2024-01-01T00:00:00Z","inherited_hash":""}]})",
       false, "duplicate field `source_branch`"},
      {R"({"current_branch":"main","main_branch":"main",)" + times + R"(,"merge_history":[)" + deep_metadata(200) +
           "]}",
       false, "recursion limit exceeded"},
      {R"({"current_branch":"main","main_branch":"main",)" + times + R"(,"merge_history":[)" + deep_metadata(100) +
           "]}",
       true, ""},
      // An unknown member is skipped whatever its depth.
      {R"({"current_branch":"main","main_branch":"main",)" + times + R"(,"extra":)" + std::string(300, '[') +
           std::string(300, ']') + "}",
       true, ""},
  };
  // The duplicate-field case pins an exact position. In that text the second "current_branch" key
  // fills columns 26 to 41, so the reported column 41 is its closing quote.
  for (const auto& c : cases) {
    auto g = ContextGraph::from_json(c.text);
    EXPECT_EQ(g.has_value(), c.ok) << c.text;
    if (!g.has_value()) {
      EXPECT_EQ(g.error().kind(), ContextError::Kind::Serialization);
      // A substring search lets a table entry leave out the position that a message may carry
      // after its main text.
      EXPECT_NE(g.error().text().find(c.error), std::string::npos) << g.error().text();
    }
  }
}

TEST(GraphTest, BranchesMemberIsReadButNeverWritten) {
  // The metadata gives created_by alone, so this also shows that its other members can be left out
  // when reading.
  const std::string doc = R"({"branches":{"k":{"branch_id":"k","branch_name":"n","parent_branch":"","fork_point":"2024-01-01T00:00:00Z","head_hash":"","state":"merged","metadata":{"created_by":"u"}}},"current_branch":"main","main_branch":"main","created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})";
  auto g = ContextGraph::from_json(doc);
  ASSERT_TRUE(g.has_value()) << g.error().text();
  ASSERT_NE(g->get_branch("k"), nullptr);
  EXPECT_EQ(g->get_branch("k")->state, ContextBranchState::Merged);
  // The document holds no paths, so a branch read from it has no directory.
  EXPECT_TRUE(g->get_branch("k")->branch_dir.empty());
  auto text = g->to_json();
  ASSERT_TRUE(text.has_value());
  // Branch records are dropped on writing and just their ids are kept: the input has no
  // branch_ids, yet the output lists "k", taken from the branches in memory.
  EXPECT_EQ(text->find("\"branches\""), std::string::npos);
  EXPECT_NE(text->find("\"branch_ids\": [\n    \"k\"\n  ]"), std::string::npos);
}

TEST(GraphTest, CycleDetection) {
  // Two shapes in one graph: b hangs from a, which is a root, while c and d name each other as
  // parent.
  auto g = ContextGraph::from_json(R"({"branches":{
    "a":{"branch_id":"a","branch_name":"a","parent_branch":"","fork_point":"2024-01-01T00:00:00Z","head_hash":"","state":"active","metadata":{"created_by":"u"}},
    "b":{"branch_id":"b","branch_name":"b","parent_branch":"a","fork_point":"2024-01-01T00:00:00Z","head_hash":"","state":"active","metadata":{"created_by":"u"}},
    "c":{"branch_id":"c","branch_name":"c","parent_branch":"d","fork_point":"2024-01-01T00:00:00Z","head_hash":"","state":"active","metadata":{"created_by":"u"}},
    "d":{"branch_id":"d","branch_name":"d","parent_branch":"c","fork_point":"2024-01-01T00:00:00Z","head_hash":"","state":"active","metadata":{"created_by":"u"}}},
    "current_branch":"main","main_branch":"main","created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})");
  ASSERT_TRUE(g.has_value()) << g.error().text();
  // The first argument is the branch to attach and the second its intended parent. The answer
  // follows from the chain of parents: an empty parent ends it at once, and b leads to a and then
  // to the root without meeting x.
  EXPECT_FALSE(g->would_create_cycle("x", ""));
  EXPECT_TRUE(g->would_create_cycle("x", "x"));
  EXPECT_FALSE(g->would_create_cycle("x", "b"));
  // Going up from b reaches a itself, so a under b would close a loop.
  EXPECT_TRUE(g->would_create_cycle("a", "b"));
  EXPECT_TRUE(g->would_create_cycle("x", "c"));  // an existing loop is caught, not walked forever
  // A parent with no record ends the chain, which counts as no cycle; whether the parent exists is
  // a separate question.
  EXPECT_FALSE(g->would_create_cycle("x", "unknown"));
}

// A directory already at the new branch's id is never written into or
// replaced, and the failed creation leaves nothing behind.
TEST(GraphTest, CreationNeverReplacesAnExistingDirectory) {
  TempDir tmp;
  auto g = ContextGraph::load_or_create(tmp.path() / "graph", tmp.path() / "branches");
  ASSERT_TRUE(g.has_value());
  // The directory appears after the graph was opened, so the graph has no record of it and the
  // clash can be found only on disk.
  fs::create_directories(tmp.path() / "branches" / "taken");
  test_support::spit(tmp.path() / "branches" / "taken" / "keep", "mine");
  auto r = g->create_branch("taken", "taken", "", nullptr);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().text(), "Branch already exists: taken");
  EXPECT_EQ(g->get_branch("taken"), nullptr);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(tmp.path() / "branches")) names.push_back(e.path().filename().string());
  // Listing the whole directory would also expose a half-built branch left under another name.
  EXPECT_EQ(names, std::vector<std::string>{"taken"});
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(tmp.path() / "branches" / "taken")) kept.push_back(e.path().filename().string());
  EXPECT_EQ(kept, std::vector<std::string>{"keep"});
}

// A filler's error abandons the creation: no directory, no record.
TEST(GraphTest, FailedFillLeavesNoBranch) {
  TempDir tmp;
  auto g = ContextGraph::load_or_create(tmp.path() / "graph", tmp.path() / "branches");
  ASSERT_TRUE(g.has_value());
  fs::path seen;
  // EXPECT is used inside the filler because GoogleTest's ASSERT macros need a function returning
  // void, and this one returns std::expected. The layer directories already exist when the filler
  // runs, so it can put files in them.
  auto r = g->create_branch("b", "b", "", nullptr, [&](const ContextBranch& staged) -> std::expected<void, ContextError> {
    seen = staged.branch_dir;
    EXPECT_TRUE(fs::is_directory(staged.short_term_dir));
    return std::unexpected(ContextError::operation_failed("no"));
  });
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().text(), "Operation failed: no");
  EXPECT_NE(seen.filename(), "b");  // filled out of sight
  EXPECT_TRUE(fs::is_empty(tmp.path() / "branches"));
  EXPECT_TRUE(g->branches().empty());
  // Opening the graph did not write graph.json and neither did the failed creation, so the
  // document is still absent.
  EXPECT_FALSE(fs::exists(tmp.path() / "graph" / "graph.json"));

  // A graph made in memory has nowhere to build a branch.
  ContextGraph in_memory = ContextGraph::make("main");
  auto nowhere = in_memory.create_branch("b", "b", "", nullptr);
  ASSERT_FALSE(nowhere.has_value());
  EXPECT_EQ(nowhere.error().text(), "Invalid state: the graph has no branches directory");
}

}  // namespace
}  // namespace pellrun::context
