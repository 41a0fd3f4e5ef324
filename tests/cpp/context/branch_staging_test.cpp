/*
 * Exercises the life of a branch directory on a real file system: it is built under a hidden
 * staging name, published under its final name, or dropped when the staging object goes out of
 * scope. Further tests cover the sweep that clears what interrupted owners left behind, told apart
 * from live ones by a lock, and the removal of a published branch. Several tests plant a symlink
 * to an outside file to show that deletion does not follow links.
 */
#include "context/parallel/branch_staging.h"

#include <fcntl.h>
#include <sys/file.h>

#include <set>

#include <gtest/gtest.h>

#include "context/log.h"
#include "support/temp_dir.h"

namespace pellrun::context {
namespace {

namespace fs = std::filesystem;
using test_support::slurp;
using test_support::spit;
using test_support::TempDir;

// Lists one level only, dot names included. A set is used because directory iteration has no fixed
// order.
std::set<std::string> entries(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

// Holds the lock of a directory as a live owner in another process would
// (flock locks belong to the open file description, so this process's own
// sweep cannot take it either).
class HeldLock {
 public:
  // LOCK_NB makes a lock that is already taken fail the expectation instead of hanging the test.
  // The lock lasts while the descriptor is open, so the object must outlive the sweep it is meant
  // to hold off.
  explicit HeldLock(const fs::path& dir) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_TRUE(fd_.valid() && ::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0);
  }

 private:
  UniqueFd fd_;
};

TEST(BranchStagingTest, BranchAppearsWholeOnlyWhenPublished) {
  TempDir tmp;
  auto staging = BranchStaging::begin(tmp.path(), "b_0123abcd");
  ASSERT_TRUE(staging.has_value()) << staging.error().message();
  EXPECT_EQ(staging->final_dir(), tmp.path() / "b_0123abcd");
  EXPECT_TRUE(staging->dir().filename().string().starts_with(".creating-b_0123abcd."));
  fs::create_directories(staging->dir() / "short-term" / "d");
  spit(staging->dir() / "short-term" / "d" / "c", "C");
  // Content is already written at this point, yet nothing may show under the final name.
  EXPECT_FALSE(fs::exists(staging->final_dir()));

  ASSERT_TRUE(staging->publish().has_value());
  // No staging entry may remain beside the published branch.
  EXPECT_EQ(entries(tmp.path()), (std::set<std::string>{"b_0123abcd"}));
  EXPECT_EQ(slurp(tmp.path() / "b_0123abcd" / "short-term" / "d" / "c"), "C");
}

TEST(BranchStagingTest, UnpublishedStagingLeavesNothing) {
  TempDir tmp;
  const fs::path outside = tmp.path() / "outside";
  spit(outside, "kept");
  fs::create_directories(tmp.path() / "branches");
  {
    // The enclosing block ends without publish(), so the destructor has to clear the tree, link
    // included.
    auto staging = BranchStaging::begin(tmp.path() / "branches", "b");
    ASSERT_TRUE(staging.has_value());
    fs::create_directories(staging->dir() / "layer");
    fs::create_symlink(outside, staging->dir() / "layer" / "link");
  }
  EXPECT_TRUE(fs::is_empty(tmp.path() / "branches"));
  EXPECT_EQ(slurp(outside), "kept");  // a link goes, never what it points to
}

TEST(BranchStagingTest, PublishNeverReplacesWhatIsThere) {
  // The empty target matters as much as the full one: a plain POSIX rename silently replaces an
  // empty directory.
  for (bool empty : {false, true}) {
    TempDir tmp;
    fs::create_directories(tmp.path() / "b");
    if (!empty) spit(tmp.path() / "b" / "keep", "mine");
    {
      auto staging = BranchStaging::begin(tmp.path(), "b");
      ASSERT_TRUE(staging.has_value());
      spit(staging->dir() / "new", "new");
      auto published = staging->publish();
      ASSERT_FALSE(published.has_value()) << "empty " << empty;
      // Either code counts as a refusal, as POSIX lets a rename onto a non-empty directory report
      // one or the other.
      EXPECT_TRUE(published.error() == std::errc::file_exists || published.error() == std::errc::directory_not_empty)
          << published.error().message();
    }
    // By now the staging object is destroyed, so a refused publish must also leave no staging
    // directory.
    EXPECT_EQ(entries(tmp.path()), (std::set<std::string>{"b"})) << "empty " << empty;
    EXPECT_EQ(entries(tmp.path() / "b"), empty ? std::set<std::string>{} : std::set<std::string>{"keep"});
  }
}

TEST(BranchStagingTest, SweepRemovesOnlyWhatDeadOwnersLeft) {
  TempDir tmp;
  const fs::path branches = tmp.path() / "branches";
  const fs::path outside = tmp.path() / "outside";
  spit(outside, "kept");
  // Only the first two names should go: they have a staging or removal prefix and no lock holder.
  // The others are a locked directory, a dot name without such a prefix, and ordinary branches.
  for (const char* dir : {".creating-a_1.77.0", ".removing-b_2.77.1", ".creating-live.78.0", ".hidden", "plain",
                          "x_00000000/short-term"}) {
    fs::create_directories(branches / dir);
  }
  fs::create_symlink(outside, branches / ".creating-a_1.77.0" / "link");
  spit(branches / ".creating-a_1.77.0" / "branch.json", "{}");
  // The prefix alone is not enough for removal; a regular file with it stays.
  spit(branches / ".creating-file", "not a directory");
  HeldLock live(branches / ".creating-live.78.0");

  std::vector<std::string> lines;
  log::set_sink([&](const log::Record& r) { lines.push_back(r.text); });
  auto swept = sweep_interrupted_branches(branches);
  // The sink refers to a local vector, so it is detached before an ASSERT can leave the test
  // early.
  log::set_sink({});
  ASSERT_TRUE(swept.has_value());
  EXPECT_EQ(swept->removed, 2u);
  EXPECT_EQ(swept->failed, 0u);
  EXPECT_EQ(entries(branches),
            (std::set<std::string>{".creating-live.78.0", ".hidden", "plain", "x_00000000", ".creating-file"}));
  EXPECT_EQ(slurp(outside), "kept");
  ASSERT_EQ(lines.size(), 2u);
  // Just the beginning is compared, so either of the two removals may be logged first.
  EXPECT_EQ(lines[0].rfind("Removed interrupted branch directory \"", 0), 0u) << lines[0];

  // A directory that does not exist means there is nothing to sweep and is no error.
  auto missing = sweep_interrupted_branches(tmp.path() / "nowhere");
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->removed, 0u);
}

TEST(BranchStagingTest, RemovedBranchLeavesNoTrace) {
  TempDir tmp;
  const fs::path outside = tmp.path() / "outside";
  spit(outside, "kept");
  const fs::path branch = tmp.path() / "branches" / "b_1";
  fs::create_directories(branch / "short-term" / "d");
  fs::create_symlink(outside, branch / "short-term" / "d" / "link");
  spit(branch / "branch.json", "{}");
  ASSERT_TRUE(remove_branch_dir(branch).has_value());
  EXPECT_TRUE(fs::is_empty(tmp.path() / "branches"));
  EXPECT_EQ(slurp(outside), "kept");

  // Unlike the sweep, removing a branch that is already gone reports an error.
  auto again = remove_branch_dir(branch);
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error(), std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace pellrun::context
