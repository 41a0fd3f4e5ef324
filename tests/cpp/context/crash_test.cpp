// A process killed in the middle of writing the store's documents, or of
// creating, forking or removing a branch, leaves a store that opens, with
// every branch whole and nothing half made left behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "context/log.h"
#include "context/parallel/manager.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace pellrun::context {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

// Writes the store's documents in a loop until killed.
[[noreturn]] void write_forever(const fs::path& root) {
  log::set_sink([](const log::Record&) {});
  ParallelContextConfig c;
  c.storage_root = root;
  auto m = ParallelContextManager::open(c);
  if (!m) ::_exit(2);
  for (;;) {
    auto b = m->create_branch("w", "main");
    if (!b) ::_exit(3);
    if (!m->abort_branch((*b)->branch_id)) ::_exit(4);
  }
}

TEST(CrashTest, KilledWriterLeavesOpenableStore) {
  TempDir tmp;
  const fs::path root = tmp.path() / "store";
  fs::create_directories(root / "graph");
  // A large merge history makes every graph write long enough to be cut.
  ContextGraph g = ContextGraph::make("main");
  for (int i = 0; i < 3000; ++i) {
    MergeRecord r;
    r.merge_id = "merge-" + std::to_string(i);
    r.source_branch = "a";
    r.target_branch = "b";
    r.merged_items.push_back({"item", "short-term", "sha256:00", "a", "b", MergeDecision::Combine});
    r.resolution.strategy = "auto";
    g.mutable_merge_history().push_back(std::move(r));
  }
  test_support::spit(root / "graph" / "graph.json", *g.to_json());

  // Rounds at staggered times so the kill lands in different writes.
  for (int round = 0; round < 16; ++round) {
    const int delay = 5 + 9 * round;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) write_forever(root);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with " << WEXITSTATUS(status);

    test_support::LogCapture logs;
    ParallelContextConfig config;
    config.storage_root = root;
    auto m = ParallelContextManager::open(config);
    const std::size_t warnings = logs.count(log::Level::Warn);
    ASSERT_TRUE(m.has_value()) << "after " << delay << " ms: " << m.error().text();
    EXPECT_EQ(warnings, 0u) << "a branch document was left unreadable";
    EXPECT_EQ(m->graph().merge_history().size(), 3000u);
  }
}

// The relative paths of every entry under `dir` ("d", "d/c", ...).
std::set<std::string> tree_of(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) out.insert(e.path().lexically_relative(dir).string());
  return out;
}

// Creates a branch from main, forks the parent, and removes the fork again,
// in a loop until killed.
[[noreturn]] void create_and_fork_forever(const fs::path& root, const std::string& parent_id) {
  log::set_sink([](const log::Record&) {});
  ParallelContextConfig c;
  c.storage_root = root;
  c.cleanup_on_abort = true;
  auto m = ParallelContextManager::open(c);
  if (!m) ::_exit(2);
  for (int i = 0;; ++i) {
    if (!m->create_branch("w", "main")) ::_exit(3);
    auto f = m->create_branch("f", parent_id);
    if (!f) ::_exit(4);
    if (i % 2 == 0 && !m->abort_branch((*f)->branch_id)) ::_exit(5);
  }
}

TEST(CrashTest, KilledCreationLeavesNoBranchOrAWholeOne) {
  constexpr int kRounds = 30;
  // Enough files that a fork takes several milliseconds to link.
  constexpr int kParentFiles = 200;
  TempDir tmp;
  const fs::path root = tmp.path() / "store";
  std::string parent_id;
  std::set<std::string> parent_tree;
  {
    log::set_sink([](const log::Record&) {});
    ParallelContextConfig c;
    c.storage_root = root;
    auto m = ParallelContextManager::open(c);
    ASSERT_TRUE(m.has_value());
    auto p = m->create_branch("parent", "main");
    ASSERT_TRUE(p.has_value());
    parent_id = (*p)->branch_id;
    for (int i = 0; i < kParentFiles; ++i) test_support::spit((*p)->short_term_dir / fmt::format("f{:04}", i), "x");
    fs::create_directories((*p)->long_term_dir / "d");
    test_support::spit((*p)->long_term_dir / "d" / "c", "c");
    parent_tree = tree_of((*p)->short_term_dir);
    log::set_sink({});
  }

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(fmt::format("seed {}", seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delay_us(1000, 60000);
  for (int round = 0; round < kRounds; ++round) {
    const int delay = delay_us(rng);
    SCOPED_TRACE(fmt::format("round {} killed after {} us", round, delay));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) create_and_fork_forever(root, parent_id);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with " << WEXITSTATUS(status);

    std::size_t warnings = 0;
    log::set_sink([&](const log::Record& r) { warnings += r.level == log::Level::Warn; });
    ParallelContextConfig config;
    config.storage_root = root;
    auto m = ParallelContextManager::open(config);
    log::set_sink({});
    ASSERT_TRUE(m.has_value()) << m.error().text();
    EXPECT_EQ(warnings, 0u);

    // Every branch directory is a whole branch the store lists, and nothing
    // else is left in the branches directory.
    for (const auto& e : fs::directory_iterator(root / "branches")) {
      const std::string name = e.path().filename().string();
      const ContextBranch* b = m->graph().get_branch(name);
      ASSERT_NE(b, nullptr) << "left behind: " << name;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(b->branch_dir / "branch.json"))) << name;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(b->hash_chain_path))) << name;
      for (const fs::path* layer : {&b->transient_dir, &b->short_term_dir, &b->long_term_dir}) {
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(*layer))) << *layer;
      }
      if (b->parent_branch == parent_id) {
        EXPECT_EQ(tree_of(b->short_term_dir), parent_tree) << name << " is not a whole fork";
        EXPECT_EQ(tree_of(b->long_term_dir), (std::set<std::string>{"d", "d/c"})) << name;
      }
    }
    // Every branch the store lists has its directory.
    for (const ContextBranch* b : m->active_branches()) {
      EXPECT_TRUE(fs::is_regular_file(b->branch_dir / "branch.json")) << b->branch_id;
    }
    // No document's temporary file is left.
    for (const auto& e : fs::directory_iterator(root / "graph")) {
      EXPECT_EQ(e.path().filename(), "graph.json") << "left behind: " << e.path();
    }
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace pellrun::context
