// Objects made once per process: one object for all threads, and a forked
// child that makes its own when a thread of the parent was still making it.
#include "json/made_once.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace pellrun::json {
namespace {

std::atomic<int> g_makings{0};

const std::string& counted_text() {
  return made_once([] {
    ++g_makings;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the other threads arrive meanwhile
    return std::string("made");
  });
}

TEST(MadeOnce, AllThreadsShareTheOneObjectMadeOnce) {
  std::vector<std::thread> threads;
  std::vector<const std::string*> seen(8);
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &counted_text(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(g_makings.load(), 1);
  for (const std::string* s : seen) EXPECT_EQ(s, &counted_text());
  EXPECT_EQ(counted_text(), "made");
}

std::atomic<int> g_attempts{0};

const std::string& made_on_the_second_attempt() {
  return made_once([] {
    if (++g_attempts == 1) throw std::bad_alloc();
    return std::string("second");
  });
}

TEST(MadeOnce, AMakingThatThrowsLeavesItUnmadeForTheNextCaller) {
  EXPECT_THROW(made_on_the_second_attempt(), std::bad_alloc);
  EXPECT_EQ(made_on_the_second_attempt(), "second");
  EXPECT_EQ(made_on_the_second_attempt(), "second");
  EXPECT_EQ(g_attempts.load(), 2);
}

// The parent's making waits until the child is done.
std::atomic<bool> g_parent_may_finish{false};

const int& value_made_in_this_process() {
  return made_once([] {
    const pid_t maker = ::getpid();
    while (!g_parent_may_finish.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return static_cast<int>(maker);
  });
}

TEST(MadeOnce, AForkedChildMakesItsOwnWhenAThreadOfTheParentWasMakingIt) {
  std::atomic<bool> making{false};
  std::thread maker([&] {
    making = true;
    EXPECT_EQ(value_made_in_this_process(), ::getpid());
  });
  while (!making.load()) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // well inside the making

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(10);  // a child waiting for the parent's making ends here
    g_parent_may_finish = true;  // the child's own making returns at once
    ::_exit(value_made_in_this_process() == ::getpid() ? 0 : 1);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  g_parent_may_finish = true;
  maker.join();
  EXPECT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

}  // namespace
}  // namespace pellrun::json
