#include "orchestrator/context_admission/ephemeral_context_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cpp/orchestrator/context_admission/context_admission_fixtures.h"

namespace pellrun::orchestrator {
namespace {

namespace fs = std::filesystem;
using testing::entries_of;
using testing::scratch_dir;

mode_t permission_bits(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

void write_file(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// This user's parent of stores below `tmp`.
fs::path parent_in(const fs::path& tmp) { return tmp / context_store_parent_name(); }

TEST(EphemeralContextStore, EachStoreIsAFreshPrivateDirectoryBelowAPrivateParent) {
  const fs::path tmp = scratch_dir("fresh");
  auto first = EphemeralContextStore::create(tmp, "0123456789abcdef");
  auto second = EphemeralContextStore::create(tmp, "0123456789abcdef");
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(second) << second.error();
  const fs::path parent = tmp / ("carnfeld-brimsel-context-" + std::to_string(::geteuid()));
  EXPECT_EQ(context_store_parent_name(), parent.filename().string());
  EXPECT_EQ(permission_bits(parent), 0700u);
  EXPECT_EQ(first->root().parent_path(), parent);
  EXPECT_TRUE(first->root().filename().string().starts_with("0123456789abcdef-"));
  EXPECT_EQ(first->root().filename().string().size(), 16u + 7u);
  EXPECT_NE(first->root(), second->root());
  EXPECT_EQ(permission_bits(first->root()), 0700u);
  EXPECT_TRUE(first->exists());
}

TEST(EphemeralContextStore, RemovalEmptiesTheTreeAndNeverFollowsLinks) {
  const fs::path tmp = scratch_dir("links");
  const fs::path outside = tmp / "outside";
  fs::create_directories(outside / "nested");
  write_file(outside / "keep.txt", "keep");
  write_file(outside / "nested" / "deep.txt", "deep");

  auto store = EphemeralContextStore::create(tmp, "feedfacefeedface");
  ASSERT_TRUE(store) << store.error();
  const fs::path root = store->root();
  fs::create_directories(root / "branches" / "b1" / "transient");
  write_file(root / "branches" / "b1" / "branch.json", "{}");
  fs::create_directory_symlink(outside, root / "branches" / "b1" / "linked-dir");
  fs::create_symlink(outside / "keep.txt", root / "linked-file");
  fs::create_symlink(tmp / "nowhere", root / "dangling");

  ASSERT_TRUE(store->remove());
  EXPECT_FALSE(store->exists());
  EXPECT_FALSE(fs::exists(fs::symlink_status(root)));
  // Everything the links pointed at is untouched.
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_TRUE(fs::exists(outside / "nested" / "deep.txt"));
  // A second removal finds nothing and is no error.
  EXPECT_TRUE(store->remove());
}

TEST(EphemeralContextStore, DroppingTheObjectRemovesAStoreLeftBehind) {
  const fs::path tmp = scratch_dir("drop");
  fs::path root;
  {
    auto store = EphemeralContextStore::create(tmp, "0000000000000000");
    ASSERT_TRUE(store) << store.error();
    root = store->root();
    fs::create_directories(root / "graph");
    write_file(root / "graph" / "graph.json", "{}");
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(root)));
  EXPECT_TRUE(entries_of(parent_in(tmp)).empty());
}

TEST(EphemeralContextStore, APlantedLinkInPlaceOfTheParentIsRefused) {
  const fs::path tmp = scratch_dir("planted");
  const fs::path target = tmp / "attacker-owned";
  fs::create_directories(target);
  ::chmod(target.c_str(), 0700);
  fs::create_directory_symlink(target, parent_in(tmp));

  auto store = EphemeralContextStore::create(tmp, "0123456789abcdef");
  ASSERT_FALSE(store);
  EXPECT_EQ(store.error(), "context store parent " + parent_in(tmp).string() + " is a symbolic link");
  EXPECT_TRUE(entries_of(target).empty());  // nothing was made through the link
}

// This user's own parent is refused when it is not a private directory of
// this user; nothing is made in it.
TEST(EphemeralContextStore, AParentThatIsNotAPrivateDirectoryIsRefused) {
  struct Case {
    std::string name;
    // Puts something in place of the parent; false when this case cannot be
    // set up here (another owner needs root).
    std::function<bool(const fs::path&)> plant;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"open-mode",
       [](const fs::path& parent) {
         fs::create_directories(parent);
         return ::chmod(parent.c_str(), 0755) == 0;
       },
       "has mode 0755, not 0700"},
      {"plain-file",
       [](const fs::path& parent) {
         write_file(parent, "not a directory");
         return true;
       },
       "is not a directory"},
      {"other-owner",
       [](const fs::path& parent) {
         fs::create_directories(parent);
         return ::chmod(parent.c_str(), 0700) == 0 && ::geteuid() == 0 && ::chown(parent.c_str(), 65534, 65534) == 0;
       },
       "is owned by another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path tmp = scratch_dir(c.name);
    const fs::path parent = parent_in(tmp);
    if (!c.plant(parent)) continue;
    auto store = EphemeralContextStore::create(tmp, "0123456789abcdef");
    ASSERT_FALSE(store);
    EXPECT_EQ(store.error(), "context store parent " + parent.string() + " " + c.reason);
    EXPECT_TRUE(entries_of(parent).empty());
  }
}

// What another user made in the shared temporary directory, under the bare
// namespace or under their own user id, is not this user's parent: the
// store is made in this user's own parent and the others stay untouched.
TEST(EphemeralContextStore, ParentsOfOtherUsersDoNotStandInTheWay) {
  const fs::path tmp = scratch_dir("other-users");
  const uid_t other = ::geteuid() == 65534 ? 65533 : 65534;
  const std::vector<fs::path> theirs = {tmp / "carnfeld-brimsel-context",
                                        tmp / fmt::format("carnfeld-brimsel-context-{}", other)};
  for (const fs::path& dir : theirs) {
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0755);  // not private: this user's check would refuse it
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(dir.c_str(), other, other), 0);
    }
  }
  auto store = EphemeralContextStore::create(tmp, "0123456789abcdef");
  ASSERT_TRUE(store) << store.error();
  EXPECT_EQ(store->root().parent_path(), parent_in(tmp));
  for (const fs::path& dir : theirs) {
    EXPECT_TRUE(entries_of(dir).empty()) << dir;
    EXPECT_EQ(permission_bits(dir), 0755u) << dir;
  }
}

TEST(EphemeralContextStore, ParentCreatedUnderANarrowUmaskIsStillUsable) {
  const fs::path tmp = scratch_dir("umask");
  const mode_t previous = ::umask(0377);  // would strip the owner's write and search bits
  auto store = EphemeralContextStore::create(tmp, "0123456789abcdef");
  ::umask(previous);
  ASSERT_TRUE(store) << store.error();
  EXPECT_EQ(permission_bits(parent_in(tmp)), 0700u);
  EXPECT_EQ(permission_bits(store->root()), 0700u);
}

TEST(EphemeralContextStore, TemporaryDirectoryFollowsTmpdir) {
  const char* saved = std::getenv("TMPDIR");
  const std::string previous = saved != nullptr ? saved : "";
  ::setenv("TMPDIR", "/var/tmp/custom", 1);
  EXPECT_EQ(system_temporary_directory(), fs::path("/var/tmp/custom"));
  ::setenv("TMPDIR", "", 1);
  EXPECT_EQ(system_temporary_directory(), fs::path("/tmp"));
  ::unsetenv("TMPDIR");
  EXPECT_EQ(system_temporary_directory(), fs::path("/tmp"));
  if (saved != nullptr) ::setenv("TMPDIR", previous.c_str(), 1);
}

}  // namespace
}  // namespace pellrun::orchestrator
