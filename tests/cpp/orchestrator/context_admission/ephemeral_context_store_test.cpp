#include "orchestrator/context_admission/ephemeral_context_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

TEST(EphemeralContextStore, EachStoreIsAFreshPrivateDirectoryBelowAPrivateParent) {
  const fs::path tmp = scratch_dir("fresh");
  auto first = EphemeralContextStore::create(tmp, "0123456789abcdef");
  auto second = EphemeralContextStore::create(tmp, "0123456789abcdef");
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(second) << second.error();
  const fs::path parent = tmp / "carnfeld-brimsel-context";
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
  EXPECT_TRUE(entries_of(tmp / "carnfeld-brimsel-context").empty());
}

TEST(EphemeralContextStore, APlantedLinkInPlaceOfTheParentIsRefused) {
  const fs::path tmp = scratch_dir("planted");
  const fs::path target = tmp / "attacker-owned";
  fs::create_directories(target);
  ::chmod(target.c_str(), 0700);
  fs::create_directory_symlink(target, tmp / "carnfeld-brimsel-context");

  auto store = EphemeralContextStore::create(tmp, "0123456789abcdef");
  ASSERT_FALSE(store);
  EXPECT_EQ(store.error(),
            "context store parent " + (tmp / "carnfeld-brimsel-context").string() + " is a symbolic link");
  EXPECT_TRUE(entries_of(target).empty());  // nothing was made through the link
}

TEST(EphemeralContextStore, AParentThatIsNotAPrivateDirectoryIsRefused) {
  {
    const fs::path tmp = scratch_dir("open-mode");
    fs::create_directories(tmp / "carnfeld-brimsel-context");
    ::chmod((tmp / "carnfeld-brimsel-context").c_str(), 0755);
    auto store = EphemeralContextStore::create(tmp, "0123456789abcdef");
    ASSERT_FALSE(store);
    EXPECT_EQ(store.error(),
              "context store parent " + (tmp / "carnfeld-brimsel-context").string() + " has mode 0755, not 0700");
    EXPECT_TRUE(entries_of(tmp / "carnfeld-brimsel-context").empty());
  }
  {
    const fs::path tmp = scratch_dir("plain-file");
    write_file(tmp / "carnfeld-brimsel-context", "not a directory");
    auto store = EphemeralContextStore::create(tmp, "0123456789abcdef");
    ASSERT_FALSE(store);
    EXPECT_EQ(store.error(),
              "context store parent " + (tmp / "carnfeld-brimsel-context").string() + " is not a directory");
  }
}

TEST(EphemeralContextStore, ParentCreatedUnderANarrowUmaskIsStillUsable) {
  const fs::path tmp = scratch_dir("umask");
  const mode_t previous = ::umask(0377);  // would strip the owner's write and search bits
  auto store = EphemeralContextStore::create(tmp, "0123456789abcdef");
  ::umask(previous);
  ASSERT_TRUE(store) << store.error();
  EXPECT_EQ(permission_bits(tmp / "carnfeld-brimsel-context"), 0700u);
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
