// State that belongs to one process: the fork count, and a forked child's
// own object beside its parent's, which the child never destroys.
#include "core/per_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace pellrun::core {
namespace {

// Runs `child` in a forked child: its result is the child's exit status
// (-1 when the child did not exit normally).
int in_forked_child(const std::function<int()>& child) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(child());
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PerProcess, ForkGenerationCountsTheForksDownToThisProcess) {
  const std::uint64_t here = fork_generation();
  EXPECT_EQ(in_forked_child([here] {
              if (fork_generation() != here + 1) return 1;
              return in_forked_child([here] { return fork_generation() == here + 2 ? 0 : 1; });
            }),
            0);
  EXPECT_EQ(fork_generation(), here);
}

struct Made {
  int serial;
  int* destroyed;
  ~Made() { ++*destroyed; }
};

TEST(PerProcess, AForkedChildMakesItsOwnAndNeverDestroysItsParents) {
  int made = 0;
  int destroyed = 0;
  auto store = std::make_unique<PerProcess<Made>>([&] { return std::unique_ptr<Made>(new Made{++made, &destroyed}); });
  const Made* parents = &store->get();
  EXPECT_EQ(parents->serial, 1);
  EXPECT_EQ(in_forked_child([&] {
              const Made* own = &store->get();
              const bool fresh = own != parents && own->serial == 2 && &store->get() == own;
              store.reset();  // the child's own goes; its parent's is left alone
              return fresh && destroyed == 1 ? 0 : 1;
            }),
            0);
  EXPECT_EQ(&store->get(), parents);
  store.reset();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace pellrun::core
