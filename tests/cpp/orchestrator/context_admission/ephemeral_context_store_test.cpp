#include "orchestrator/context_admission/ephemeral_context_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "core/log.h"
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

// This user's own parent is not used when something else stands at its
// name: the store is a private directory of its own in the temporary
// directory, nothing is made in or through what was planted, and nothing is
// left once the store is removed.
TEST(EphemeralContextStore, AnUnusableParentGivesWayToAPrivateStoreInTheTemporaryDirectory) {
  for (const testing::PlantedParent& planted : testing::planted_parents()) {
    SCOPED_TRACE(planted.name);
    const fs::path tmp = scratch_dir("unusable-" + planted.name);
    if (!planted.plant(tmp)) continue;
    auto store = EphemeralContextStore::create(tmp, "0123456789abcdef");
    ASSERT_TRUE(store) << store.error();
    const std::string name = store->root().filename().string();
    EXPECT_EQ(store->root().parent_path(), tmp);
    EXPECT_TRUE(name.starts_with(context_store_parent_name() + "-0123456789abcdef-")) << name;
    EXPECT_EQ(name.size(), context_store_parent_name().size() + 1 + 16 + 7);
    EXPECT_EQ(permission_bits(store->root()), 0700u);
    write_file(store->root() / "graph.json", "{}");
    EXPECT_TRUE(planted.untouched(tmp));

    ASSERT_TRUE(store->remove());
    EXPECT_FALSE(store->exists());
    EXPECT_EQ(testing::sorted_entries_of(tmp), planted.entries);
    EXPECT_TRUE(planted.untouched(tmp));
  }
}

// The process says once, at warning level, that it makes its stores outside
// this user's parent, and why; later stores say nothing more. Run as a
// death test in its own process (started afresh), which owns the once.
TEST(EphemeralContextStoreDeathTest, AnUnusableParentIsReportedOncePerProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path tmp = scratch_dir("reported-once");
  write_file(parent_in(tmp), "planted");
  const std::string expected = "context store parent " + parent_in(tmp).string() +
                               " is not a directory; this process makes its context stores as fresh private "
                               "directories in " + tmp.string() + " instead";
  EXPECT_EXIT(
      {
        std::vector<log::Record> lines;
        log::set_sink([&lines](const log::Record& record) { lines.push_back(record); });
        for (int i = 0; i < 3; ++i) {
          if (!EphemeralContextStore::create(tmp, "0123456789abcdef")) ::_exit(2);
        }
        const bool once = lines.size() == 1 && lines[0].level == log::Level::Warn &&
                          lines[0].target == "pellrun::context_admission" && lines[0].text == expected;
        ::_exit(once ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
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

// A pipe between a test and the process it forks; each end closes with the
// object or earlier by hand.
struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0); }
  ~Pipe() {
    close_read();
    close_write();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int read_end() const { return ends[0]; }
  int write_end() const { return ends[1]; }
  void close_read() { close_end(0); }
  void close_write() { close_end(1); }

 private:
  void close_end(int i) {
    if (ends[i] >= 0) ::close(ends[i]);
    ends[i] = -1;
  }
};

// Writes `text` whole to `fd` (a pipe takes a short text in one write).
bool send(int fd, std::string_view text) {
  return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// Reads up to a newline; empty when the writer went away first.
std::string read_line(int fd) {
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1) {
    if (c == '\n') return line;
    line.push_back(c);
  }
  return {};
}

// Waits for a forked process and says how it ended.
std::string ending_of(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return "not waited for";
  if (WIFSIGNALED(status)) return fmt::format("signal {}", WTERMSIG(status));
  return fmt::format("exit {}", WEXITSTATUS(status));
}

// Fills a store with what a context store writes, a link out of it
// included.
bool fill_store(const fs::path& root, const fs::path& outside) {
  std::error_code ec;
  fs::create_directories(root / "branches" / "b1" / "short-term", ec);
  write_file(root / "branches" / "b1" / "branch.json", "{}");
  fs::create_directory_symlink(outside, root / "branches" / "b1" / "linked", ec);
  return !ec && fs::exists(root / "branches" / "b1" / "branch.json");
}

// In a forked process: makes a store, fills it, reports its root and waits
// to be killed.
[[noreturn]] void hold_store_until_killed(const fs::path& tmp, const fs::path& outside, int report_fd) {
  auto store = EphemeralContextStore::create(tmp, "0123456789abcdef");
  if (!store || !fill_store(store->root(), outside)) ::_exit(2);
  if (!send(report_fd, store->root().string() + "\n")) ::_exit(3);
  for (;;) ::pause();
}

// Stores whose owner was killed are removed when the next store is made:
// the whole tree, never what a link in it points at, and nothing in the
// parent that is no store.
TEST(EphemeralContextStore, StoresOfKilledOwnersAreRemovedWhenAStoreIsMade) {
  constexpr int kKilledOwners = 4;
  const fs::path tmp = scratch_dir("killed-owners");
  const fs::path outside = tmp / "outside";
  fs::create_directories(outside);
  write_file(outside / "keep.txt", "keep");

  std::vector<fs::path> leftovers;
  for (int i = 0; i < kKilledOwners; ++i) {
    Pipe report;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) hold_store_until_killed(tmp, outside, report.write_end());
    report.close_write();
    const std::string root = read_line(report.read_end());
    ::kill(pid, SIGKILL);
    ASSERT_EQ(ending_of(pid), "signal 9");
    ASSERT_FALSE(root.empty()) << "the owner made no store";
    ASSERT_TRUE(fs::exists(fs::symlink_status(root)));  // left behind by the kill
    leftovers.emplace_back(root);
  }
  // A store left by a build that took no lock is a leftover too; entries of
  // another form are not the sweep's.
  const fs::path parent = parent_in(tmp);
  const fs::path unlocked = parent / "0123456789abcdef-Old123";
  ASSERT_TRUE(fill_store(unlocked, outside));
  leftovers.push_back(unlocked);
  fs::create_directories(parent / "notes");
  fs::create_directories(parent / ".hidden-abc123");
  write_file(parent / "file-abc123", "a file");
  fs::create_directory_symlink(outside, parent / "linked-abc123");

  auto store = EphemeralContextStore::create(tmp, "0123456789abcdef");
  ASSERT_TRUE(store) << store.error();
  for (const fs::path& leftover : leftovers) EXPECT_FALSE(fs::exists(fs::symlink_status(leftover))) << leftover;
  std::vector<std::string> left = entries_of(parent);
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = {".hidden-abc123", "file-abc123", "linked-abc123", "notes",
                                       store->root().filename().string()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_EQ(entries_of(outside), std::vector<std::string>{"keep.txt"});
}

// Stores left in the temporary directory by owners that were killed are
// removed when the next store is made there; nothing else is: not a store
// whose owner lives, nor an entry of another form or of another user.
TEST(EphemeralContextStore, PrivateStoresOfKilledOwnersAreRemovedFromTheTemporaryDirectory) {
  const fs::path tmp = scratch_dir("killed-private-owners");
  write_file(parent_in(tmp), "planted");
  const fs::path outside = tmp / "outside";
  fs::create_directories(outside);
  write_file(outside / "keep.txt", "keep");
  Pipe report;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) hold_store_until_killed(tmp, outside, report.write_end());
  report.close_write();
  const std::string killed = read_line(report.read_end());
  ::kill(pid, SIGKILL);
  ASSERT_EQ(ending_of(pid), "signal 9");
  ASSERT_FALSE(killed.empty()) << "the owner made no store";
  ASSERT_EQ(fs::path(killed).parent_path(), tmp);

  std::vector<std::string> kept = {"outside", parent_in(tmp).filename().string(),
                                   "0123456789abcdef-Abc123",  // not of this user's form
                                   context_store_parent_name() + "-notes"};
  fs::create_directories(tmp / kept[2]);
  fs::create_directories(tmp / kept[3]);
  if (::geteuid() == 0) {
    const std::string theirs = context_store_parent_name() + "-0123456789abcdef-Other1";
    fs::create_directories(tmp / theirs);
    ASSERT_EQ(::chown((tmp / theirs).c_str(), testing::other_user_id(), testing::other_user_id()), 0);
    kept.push_back(theirs);
  }
  auto live = EphemeralContextStore::create(tmp, "feedfacefeedface");
  ASSERT_TRUE(live) << live.error();
  EXPECT_FALSE(fs::exists(fs::symlink_status(killed)));
  kept.push_back(live->root().filename().string());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(testing::sorted_entries_of(tmp), kept);
  EXPECT_EQ(entries_of(outside), std::vector<std::string>{"keep.txt"});
}

// In a forked process: makes, fills and removes stores until killed.
[[noreturn]] void make_and_remove_stores_until_killed(const fs::path& tmp, const fs::path& outside) {
  for (;;) {
    auto store = EphemeralContextStore::create(tmp, "feedfacefeedface");
    if (!store) ::_exit(2);
    if (!fill_store(store->root(), outside)) ::_exit(3);
    if (!store->remove()) ::_exit(4);
  }
}

// Wherever a kill lands (while a store is made, used or removed), the next
// store made cleans up after it: the parent holds the new store alone.
TEST(EphemeralContextStore, AKillAtAnyMomentLeavesNothingBehindTheNextStore) {
  constexpr int kRounds = 25;
  const fs::path tmp = scratch_dir("kill-anywhere");
  const fs::path outside = tmp / "outside";
  fs::create_directories(outside);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(fmt::format("seed {}", seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delay_us(200, 20000);
  for (int round = 0; round < kRounds; ++round) {
    const int delay = delay_us(rng);
    SCOPED_TRACE(fmt::format("round {} killed after {} us", round, delay));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) make_and_remove_stores_until_killed(tmp, outside);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    ::kill(pid, SIGKILL);
    ASSERT_EQ(ending_of(pid), "signal 9");

    auto store = EphemeralContextStore::create(tmp, "0123456789abcdef");
    ASSERT_TRUE(store) << store.error();
    EXPECT_EQ(entries_of(parent_in(tmp)), std::vector<std::string>{store->root().filename().string()});
  }
  EXPECT_TRUE(entries_of(outside).empty());
}

// A store another live process holds is never swept, and its owner removes
// it as usual afterwards.
TEST(EphemeralContextStore, ALiveStoreOfAnotherProcessSurvivesTheSweep) {
  const fs::path tmp = scratch_dir("live-owner");
  const fs::path outside = tmp / "outside";
  fs::create_directories(outside);
  Pipe report;
  Pipe go;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto store = EphemeralContextStore::create(tmp, "0123456789abcdef");
    if (!store || !fill_store(store->root(), outside)) ::_exit(2);
    if (!send(report.write_end(), store->root().string() + "\n")) ::_exit(3);
    char c = 0;
    if (::read(go.read_end(), &c, 1) != 1) ::_exit(4);
    const bool intact = fs::exists(store->root() / "branches" / "b1" / "branch.json");
    ::_exit(intact && store->remove() && !store->exists() ? 0 : 5);
  }
  report.close_write();
  go.close_read();
  const std::string theirs = read_line(report.read_end());
  ASSERT_FALSE(theirs.empty());
  {
    auto mine = EphemeralContextStore::create(tmp, "0123456789abcdef");
    ASSERT_TRUE(mine) << mine.error();
    EXPECT_EQ(entries_of(parent_in(tmp)).size(), 2u);
  }
  EXPECT_TRUE(fs::exists(fs::path(theirs) / "branches" / "b1" / "branch.json"));
  ASSERT_TRUE(send(go.write_end(), "x"));
  EXPECT_EQ(ending_of(pid), "exit 0");
  EXPECT_TRUE(entries_of(parent_in(tmp)).empty());
}

// In a forked process: makes, checks and removes `count` stores while other
// processes do the same, every make sweeping the shared parent; exits 0 when
// no store was lost while in use.
[[noreturn]] void make_stores_alongside_others(const fs::path& tmp, int count) {
  for (int i = 0; i < count; ++i) {
    auto store = EphemeralContextStore::create(tmp, "0123456789abcdef");
    if (!store) ::_exit(2);
    const fs::path mark = store->root() / "mark";
    write_file(mark, std::to_string(i));
    std::ifstream in(mark);
    std::string read_back;
    in >> read_back;
    if (read_back != std::to_string(i)) ::_exit(3);
    if (!store->remove()) ::_exit(4);
  }
  ::_exit(0);
}

// Processes that make stores in the same parent at the same time sweep
// each other's parent without ever taking a store that is in use, even one
// caught between its making and its lock.
TEST(EphemeralContextStore, ConcurrentOwnersNeverLoseAStoreInUse) {
  constexpr int kOwners = 4;
  constexpr int kStoresEach = 150;
  const fs::path tmp = scratch_dir("concurrent-owners");
  std::vector<pid_t> pids;
  for (int i = 0; i < kOwners; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) make_stores_alongside_others(tmp, kStoresEach);
    pids.push_back(pid);
  }
  for (pid_t pid : pids) EXPECT_EQ(ending_of(pid), "exit 0");
  EXPECT_TRUE(entries_of(parent_in(tmp)).empty());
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
