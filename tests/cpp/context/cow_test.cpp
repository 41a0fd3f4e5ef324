#include "context/parallel/cow.h"

#include <sys/stat.h>

#include <array>
#include <iterator>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "context/log.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace pellrun::context {
namespace {

namespace fs = std::filesystem;
using test_support::slurp;
using test_support::spit;
using test_support::TempDir;

constexpr std::array<std::string_view, 2> kLayers = {"short-term", "long-term"};

struct Branches {
  TempDir tmp;
  fs::path parent = tmp.path() / "parent";
  fs::path child = tmp.path() / "child";
  Branches() {
    for (const auto* b : {&parent, &child}) {
      for (auto layer : {"transient", "short-term", "long-term"}) fs::create_directories(*b / layer);
    }
  }
};

// The parent layer {a, b, d/c}: the tree every fork test starts from.
void fill_parent_layer(const fs::path& layer) {
  fs::create_directories(layer);
  spit(layer / "a", "A");
  spit(layer / "b", "B");
  fs::create_directories(layer / "d");
  spit(layer / "d" / "c", "C");
}

TEST(CowTest, EmptyChildLayerGetsRealTreeWithOneLinkPerFile) {
  Branches b;
  fill_parent_layer(b.parent / "short-term");
  std::vector<std::string> lines;
  log::set_sink([&](const log::Record& r) {
    if (r.level == log::Level::Info) lines.emplace_back(r.text);
  });
  CowManager cow(CowSettings{});
  auto r = cow.fork_layers(b.parent, b.child, kLayers);
  log::set_sink({});
  ASSERT_TRUE(r.has_value()) << r.error().text();
  EXPECT_EQ(r->source, "parent");
  EXPECT_EQ(r->target, "child");
  EXPECT_EQ(r->symlinks_created, 3u);
  for (const char* dir : {"short-term", "short-term/d"}) {
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(b.child / dir))) << dir;
  }
  for (const char* file : {"a", "b", "d/c"}) {
    const fs::path link = b.child / "short-term" / file;
    ASSERT_TRUE(fs::is_symlink(link)) << file;
    EXPECT_EQ(fs::read_symlink(link), fs::canonical(b.parent / "short-term" / file)) << file;
    auto rec = cow.registry_entry(link);
    ASSERT_TRUE(rec.has_value()) << file;
    EXPECT_EQ(rec->source, fs::canonical(b.parent / "short-term" / file));
    EXPECT_FALSE(rec->flag);
  }
  EXPECT_EQ(slurp(b.child / "short-term" / "d" / "c"), "C");
  EXPECT_EQ(cow.registry_size(), 3u);
  // Deepest level first, then the layer, then the empty second layer.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[1].find("(layer: short-term/d), 1 symlinks created"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("(layer: short-term), 3 symlinks created"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("(layer: long-term), 0 symlinks created"), std::string::npos) << lines[3];
}

// After a fork the two branches share no directory: what either side adds,
// at any level, stays its own.
TEST(CowTest, BranchesShareNoDirectoryAfterFork) {
  Branches b;
  fill_parent_layer(b.parent / "short-term");
  CowManager cow(CowSettings{});
  ASSERT_TRUE(cow.fork_layers(b.parent, b.child, kLayers).has_value());
  spit(b.parent / "short-term" / "late", "parent only");
  spit(b.parent / "short-term" / "d" / "late", "parent only");
  spit(b.child / "short-term" / "own", "child only");
  spit(b.child / "short-term" / "d" / "own", "child only");
  EXPECT_FALSE(fs::exists(fs::symlink_status(b.child / "short-term" / "late")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(b.child / "short-term" / "d" / "late")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(b.parent / "short-term" / "own")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(b.parent / "short-term" / "d" / "own")));

  // Removing the child removes its links, never the parent's files.
  fs::remove_all(b.child);
  EXPECT_EQ(slurp(b.parent / "short-term" / "a"), "A");
  EXPECT_EQ(slurp(b.parent / "short-term" / "d" / "c"), "C");
}

// A fork of a fork links to the first parent's files, not to the links of
// the branch in between, so removing that branch breaks nothing.
TEST(CowTest, ForkOfForkLinksToOriginalFiles) {
  TempDir tmp;
  const fs::path first = tmp.path() / "first";
  const fs::path middle = tmp.path() / "middle";
  const fs::path last = tmp.path() / "last";
  fill_parent_layer(first / "short-term");
  CowManager cow(CowSettings{});
  ASSERT_TRUE(cow.fork_layers(first, middle, kLayers).has_value());
  auto r = cow.fork_layers(middle, last, kLayers);
  ASSERT_TRUE(r.has_value()) << r.error().text();
  EXPECT_EQ(r->symlinks_created, 3u);
  for (const char* file : {"a", "b", "d/c"}) {
    EXPECT_EQ(fs::read_symlink(last / "short-term" / file), fs::canonical(first / "short-term" / file)) << file;
  }
  fs::remove_all(middle);
  EXPECT_EQ(slurp(last / "short-term" / "d" / "c"), "C");
}

// Deep trees are walked without recursion, each level a real directory.
TEST(CowTest, DeepTreeForksLevelByLevel) {
  constexpr int kDepth = 200;
  Branches b;
  fs::path dir = b.parent / "long-term";
  for (int i = 0; i < kDepth; ++i) dir /= "n";
  fs::create_directories(dir);
  spit(dir / "leaf", "L");
  log::set_sink([](const log::Record&) {});  // one line per level
  CowManager cow(CowSettings{});
  auto n = cow.symlink_layer(b.parent, b.child, "long-term");
  log::set_sink({});
  ASSERT_TRUE(n.has_value()) << n.error().text();
  EXPECT_EQ(*n, 1u);
  fs::path mirrored = b.child / "long-term";
  for (int i = 0; i < kDepth; ++i) {
    mirrored /= "n";
    ASSERT_FALSE(fs::is_symlink(mirrored)) << i;
  }
  EXPECT_EQ(slurp(mirrored / "leaf"), "L");
}

// A layer path cannot lead the fork out of the target branch, and a linked
// directory in the child is never written through.
TEST(CowTest, ForkNeverWritesOutsideTheChild) {
  Branches b;
  fill_parent_layer(b.parent / "short-term");
  CowManager cow(CowSettings{});
  for (const char* bad : {"../escape", "short-term/../../escape", "/abs"}) {
    auto n = cow.symlink_layer(b.parent, b.child, bad);
    ASSERT_FALSE(n.has_value()) << bad;
    EXPECT_EQ(n.error().text().rfind("Failed to create target layer directory: ", 0), 0u) << n.error().text();
  }
  EXPECT_FALSE(fs::exists(b.tmp.path() / "escape"));

  const fs::path outside = b.tmp.path() / "outside";
  fs::create_directories(outside);
  fs::remove(b.child / "short-term");
  fs::create_directory_symlink(outside, b.child / "short-term");
  auto n = cow.symlink_layer(b.parent, b.child, "short-term");
  ASSERT_FALSE(n.has_value());
  EXPECT_EQ(n.error().text(),
            fmt::format("Failed to create target layer directory: \"{}\"", (b.child / "short-term").string()));
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST(CowTest, NonEmptyChildLayerMergesEntries) {
  Branches b;
  fill_parent_layer(b.parent / "short-term");
  spit(b.child / "short-term" / "a", "mine");  // already there: kept and counted
  fs::create_directories(b.child / "short-term" / "d");
  spit(b.child / "short-term" / "d" / "own", "own");

  std::vector<std::string> lines;
  log::set_sink([&](const log::Record& r) {
    if (r.level == log::Level::Info) lines.emplace_back(r.text);
  });
  CowManager cow(CowSettings{});
  auto n = cow.symlink_layer(b.parent, b.child, "short-term");
  log::set_sink({});
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(*n, 3u);  // a (present), b (link), d/c (link)
  EXPECT_EQ(slurp(b.child / "short-term" / "a"), "mine");
  EXPECT_TRUE(fs::is_symlink(b.child / "short-term" / "b"));
  EXPECT_TRUE(fs::is_symlink(b.child / "short-term" / "d" / "c"));
  EXPECT_FALSE(fs::is_symlink(b.child / "short-term" / "d"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[lines.size() - 2].find("(layer: short-term/d), 1 symlinks created"), std::string::npos);
  EXPECT_NE(lines.back().find("(layer: short-term), 3 symlinks created"), std::string::npos);
}

TEST(CowTest, MissingSourceLayerCountsZero) {
  Branches b;
  fs::remove(b.parent / "short-term");
  spit(b.parent / "long-term" / "x", "X");
  CowManager cow(CowSettings{});
  auto r = cow.fork_layers(b.parent, b.child, kLayers);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->symlinks_created, 1u);
  EXPECT_TRUE(fs::is_directory(b.child / "short-term"));
  EXPECT_FALSE(fs::is_symlink(b.child / "short-term"));
}

// A link to an ancestor inside a layer is never descended into, neither by
// the linked fork nor by the deep copy, so both end.
TEST(CowTest, LinkToAncestorDoesNotRecurse) {
  Branches b;
  spit(b.parent / "short-term" / "f", "F");
  fs::create_directory_symlink(b.tmp.path(), b.parent / "short-term" / "loop");
  CowManager cow(CowSettings{});
  auto n = cow.symlink_layer(b.parent, b.child, "short-term");
  ASSERT_TRUE(n.has_value()) << n.error().text();
  EXPECT_EQ(*n, 2u);
  EXPECT_TRUE(fs::is_symlink(b.child / "short-term" / "loop"));
  const fs::path content = fs::read_symlink(b.child / "short-term" / "loop");
  EXPECT_FALSE(fs::is_symlink(content));
  EXPECT_EQ(fs::canonical(content), fs::canonical(b.tmp.path()));

  const fs::path copy_target = b.tmp.path() / "copy";
  auto copied = cow.fork_with_copy(b.parent, copy_target, "short-term");
  ASSERT_TRUE(copied.has_value()) << copied.error().text();
  EXPECT_EQ(*copied, 1u);
  EXPECT_EQ(slurp(copy_target / "short-term" / "f"), "F");
}

// The deep copy makes a real, empty directory for a linked one: nothing
// outside the layer is copied or linked to, and a link the target already
// has in that place is replaced, never written through.
TEST(CowTest, DeepCopyMakesLinkedDirectoriesRealAndEmpty) {
  Branches b;
  const fs::path outside = b.tmp.path() / "outside";
  fs::create_directories(outside / "inner");
  spit(outside / "o", "O");
  spit(outside / "inner" / "i", "I");
  spit(b.parent / "short-term" / "f", "F");
  fs::create_directories(b.parent / "short-term" / "d");
  fs::create_directory_symlink(outside, b.parent / "short-term" / "linked");
  fs::create_directory_symlink(outside, b.parent / "short-term" / "d" / "deeper");
  // The child already links one of those names to the outside directory.
  fs::create_directory_symlink(outside, b.child / "short-term" / "linked");

  CowManager cow(CowSettings{});
  auto n = cow.fork_with_copy(b.parent, b.child, "short-term");
  ASSERT_TRUE(n.has_value()) << n.error().text();
  EXPECT_EQ(*n, 1u);  // f only
  for (const char* dir : {"linked", "d/deeper"}) {
    const fs::path made = b.child / "short-term" / dir;
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(made))) << dir;
    EXPECT_TRUE(fs::is_empty(made)) << dir;
  }
  EXPECT_EQ(slurp(b.child / "short-term" / "f"), "F");
  // The outside directory is as it was.
  EXPECT_EQ(slurp(outside / "o"), "O");
  EXPECT_EQ(slurp(outside / "inner" / "i"), "I");
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 2);
}

// A link maker that refuses every link with `error`, as a file system
// without links or a directory the process may not write would.
CowManager::LinkMaker refusing_links(std::errc error) {
  return [error](const std::string&, int, const std::string&) { return std::make_error_code(error); };
}

TEST(CowTest, LinkFailureFallsBackToCopy) {
  Branches b;
  fill_parent_layer(b.parent / "short-term");
  ::chmod((b.parent / "short-term" / "a").c_str(), 0640);
  test_support::LogCapture logs;
  CowManager cow(CowSettings{}, refusing_links(std::errc::operation_not_permitted));
  auto r = cow.fork_layers(b.parent, b.child, kLayers);
  ASSERT_TRUE(r.has_value()) << r.error().text();
  EXPECT_EQ(r->symlinks_created, 3u);  // copies count as the links they replace
  for (const auto& [file, text] : {std::pair{"a", "A"}, {"b", "B"}, {"d/c", "C"}}) {
    const fs::path copy = b.child / "short-term" / file;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy))) << file;
    EXPECT_EQ(slurp(copy), text) << file;
  }
  EXPECT_EQ(fs::status(b.child / "short-term" / "a").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(cow.registry_size(), 0u);  // only links made are recorded
  // One warning per file, naming the link that could not be made.
  const fs::path target = b.child / "short-term" / "d" / "c";
  const fs::path source = fs::canonical(b.parent / "short-term" / "d" / "c");
  EXPECT_EQ(logs.matching(log::Level::Warn, "Failed to create symlink for ").size(), 3u);
  EXPECT_TRUE(logs.has(fmt::format(
      "Failed to create symlink for \"{0}\": Failed to create symlink: \"{0}\" -> \"{1}\". Falling back to copy.",
      target.string(), source.string())));
}

TEST(CowTest, LinkAndCopyFailureEndsTheFork) {
  Branches b;
  fill_parent_layer(b.parent / "short-term");
  // Where the parent has the file d/c, the child has a directory: the link
  // is refused and the copy cannot replace a directory.
  fs::create_directories(b.child / "short-term" / "d" / "c");
  CowManager cow(CowSettings{}, refusing_links(std::errc::permission_denied));
  auto n = cow.symlink_layer(b.parent, b.child, "short-term");
  ASSERT_FALSE(n.has_value());
  EXPECT_EQ(n.error().text(),
            fmt::format("Failed to copy file after symlink fallback: \"{}\" -> \"{}\"",
                        fs::canonical(b.parent / "short-term" / "d" / "c").string(),
                        (b.child / "short-term" / "d" / "c").string()));
  EXPECT_TRUE(fs::is_empty(b.child / "short-term" / "d" / "c"));
}

TEST(CowTest, DeepCopyReproducesTree) {
  Branches b;
  fs::create_directories(b.parent / "long-term" / "x" / "y");
  spit(b.parent / "long-term" / "x" / "y" / "z", "Z");
  spit(b.parent / "long-term" / "top", "T");
  ::chmod((b.parent / "long-term" / "top").c_str(), 0640);
  CowManager cow(CowSettings{});
  auto n = cow.fork_with_copy(b.parent, b.child, "long-term");
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(*n, 2u);
  EXPECT_EQ(slurp(b.child / "long-term" / "x" / "y" / "z"), "Z");
  EXPECT_FALSE(fs::is_symlink(b.child / "long-term" / "top"));
  EXPECT_EQ(fs::status(b.child / "long-term" / "top").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  auto empty = cow.fork_with_copy(b.parent, b.child, "short-term");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(*empty, 0u);

  // A linked target layer is replaced, never written through.
  Branches c;
  spit(c.parent / "short-term" / "p", "parent");
  fs::remove(c.child / "short-term");
  fs::create_directory_symlink(c.parent / "short-term", c.child / "short-term");
  Branches d;
  spit(d.parent / "short-term" / "p", "other");
  ASSERT_TRUE(cow.fork_with_copy(d.parent, c.child, "short-term").has_value());
  EXPECT_EQ(slurp(c.parent / "short-term" / "p"), "parent");
  EXPECT_EQ(slurp(c.child / "short-term" / "p"), "other");
}

TEST(CowTest, CreationLogLine) {
  std::vector<std::string> lines;
  log::set_sink([&](const log::Record& r) { lines.emplace_back(r.text); });
  CowManager cow(CowSettings{});
  log::set_sink({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Creating CowManager: platform=Linux, use_symlinks=true");
}

TEST(CowTest, DeepCopyNamesItsScopeWithSourceAndTarget) {
  Branches b;
  std::vector<log::Record> records;
  log::set_sink([&](const log::Record& r) { records.push_back(r); });
  CowManager cow(CowSettings{});
  auto n = cow.fork_with_copy(b.parent, b.child, "long-term");
  log::set_sink({});
  ASSERT_TRUE(n.has_value());
  bool found = false;
  for (const log::Record& r : records) {
    if (r.text != "fork_with_copy") continue;
    found = true;
    EXPECT_EQ(r.level, log::Level::Info);
    EXPECT_EQ(r.target, "brimsel_context::parallel::cow");
    const log::Fields expected = {{"source", fs::absolute(b.parent).string()},
                                  {"target", fs::absolute(b.child).string()}};
    EXPECT_EQ(r.fields, expected);
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace pellrun::context
