#include "context/parallel/cow.h"

#include <sys/stat.h>

#include <array>

#include <gtest/gtest.h>

#include "context/log.h"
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

TEST(CowTest, EmptyChildLayerBecomesOneLink) {
  Branches b;
  spit(b.parent / "short-term" / "a", "A");
  spit(b.parent / "short-term" / "b", "B");
  fs::create_directories(b.parent / "short-term" / "d");
  spit(b.parent / "short-term" / "d" / "c", "C");
  CowManager cow(CowSettings{});
  auto r = cow.fork_layers(b.parent, b.child, kLayers);
  ASSERT_TRUE(r.has_value()) << r.error().text();
  EXPECT_EQ(r->source, "parent");
  EXPECT_EQ(r->target, "child");
  EXPECT_EQ(r->symlinks_created, 2u);  // one per layer
  EXPECT_TRUE(fs::is_symlink(b.child / "short-term"));
  EXPECT_EQ(slurp(b.child / "short-term" / "d" / "c"), "C");
  EXPECT_EQ(cow.registry_size(), 2u);
  auto rec = cow.registry_entry(b.child / "short-term");
  ASSERT_TRUE(rec.has_value());
  EXPECT_EQ(rec->source, fs::canonical(b.parent / "short-term"));
  EXPECT_FALSE(rec->flag);
}

TEST(CowTest, NonEmptyChildLayerMergesEntries) {
  Branches b;
  spit(b.parent / "short-term" / "a", "A");
  spit(b.parent / "short-term" / "b", "B");
  fs::create_directories(b.parent / "short-term" / "d");
  spit(b.parent / "short-term" / "d" / "c", "C");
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

// A link to an ancestor inside a layer is never descended into: the fork
// ends, and the deep copy recreates it as a link instead of recursing.
TEST(CowTest, LinkToAncestorDoesNotRecurse) {
  Branches b;
  spit(b.parent / "short-term" / "f", "F");
  fs::create_directory_symlink(b.tmp.path(), b.parent / "short-term" / "loop");
  spit(b.child / "short-term" / "keep", "k");  // forces the entry-by-entry path
  CowManager cow(CowSettings{});
  auto n = cow.symlink_layer(b.parent, b.child, "short-term");
  ASSERT_TRUE(n.has_value()) << n.error().text();
  EXPECT_EQ(*n, 2u);
  EXPECT_TRUE(fs::is_symlink(b.child / "short-term" / "loop"));
  EXPECT_EQ(fs::read_symlink(b.child / "short-term" / "loop"), fs::canonical(b.tmp.path()));

  const fs::path copy_target = b.tmp.path() / "copy";
  auto copied = cow.fork_with_copy(b.parent, copy_target, "short-term");
  ASSERT_TRUE(copied.has_value()) << copied.error().text();
  EXPECT_EQ(*copied, 1u);
  EXPECT_TRUE(fs::is_symlink(copy_target / "short-term" / "loop"));
  EXPECT_EQ(slurp(copy_target / "short-term" / "f"), "F");
}

TEST(CowTest, MaterializeKeepsParentUntouched) {
  Branches b;
  spit(b.parent / "short-term" / "a", "A");
  CowManager cow(CowSettings{});
  ASSERT_TRUE(cow.fork_layers(b.parent, b.child, kLayers).has_value());
  ASSERT_TRUE(fs::is_symlink(b.child / "short-term"));
  auto n = cow.materialize(b.child, "short-term");
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(*n, 1u);
  EXPECT_FALSE(fs::is_symlink(b.child / "short-term"));
  spit(b.child / "short-term" / "new", "child only");
  EXPECT_FALSE(fs::exists(b.parent / "short-term" / "new"));
  EXPECT_EQ(slurp(b.child / "short-term" / "a"), "A");

  // A grandchild of a linked child links to the real directory, not a chain.
  Branches g;
  CowManager cow2(CowSettings{});
  ASSERT_TRUE(cow2.fork_layers(b.parent, g.parent, kLayers).has_value());
  ASSERT_TRUE(cow2.fork_layers(g.parent, g.child, kLayers).has_value());
  EXPECT_EQ(fs::read_symlink(g.child / "short-term"), fs::canonical(b.parent / "short-term"));
}

TEST(CowTest, LinkFailureFallsBackToCopy) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  Branches b;
  spit(b.parent / "short-term" / "a", "A");
  spit(b.child / "short-term" / "x", "x");
  fs::create_directories(b.child / "short-term" / "d");
  fs::create_directories(b.parent / "short-term" / "d");
  spit(b.parent / "short-term" / "d" / "c", "C");
  fs::permissions(b.child / "short-term" / "d", fs::perms::owner_read | fs::perms::owner_exec);
  CowManager cow(CowSettings{});
  auto n = cow.symlink_layer(b.parent, b.child, "short-term");
  fs::permissions(b.child / "short-term" / "d", fs::perms::owner_all);
  ASSERT_FALSE(n.has_value());  // neither a link nor a copy can be written there
  EXPECT_EQ(n.error().text().rfind("Failed to copy file after symlink fallback: ", 0), 0u) << n.error().text();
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
  CowManager cow2(CowSettings{});
  ASSERT_TRUE(cow2.fork_layers(c.parent, c.child, kLayers).has_value());
  Branches d;
  spit(d.parent / "short-term" / "p", "other");
  ASSERT_TRUE(cow2.fork_with_copy(d.parent, c.child, "short-term").has_value());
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
