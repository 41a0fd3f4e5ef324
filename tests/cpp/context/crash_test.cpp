// A process killed in the middle of writing the store's documents leaves a
// store that opens, with every branch document readable.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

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

}  // namespace
}  // namespace pellrun::context
