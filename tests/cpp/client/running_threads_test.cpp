// Whether a thread of the process besides given ones still runs: a thread
// that waits counts, one that has ended does not, the process's first thread
// included (it stays listed, a zombie, while another thread runs).
#include "client/http/running_threads.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace pellrun::client {
namespace {

using namespace std::chrono_literals;

TEST(RunningThreads, AWaitingThreadRunsAndAnEndedOneDoesNot) {
  const pid_t self = ::gettid();
  EXPECT_FALSE(other_threads_running(std::vector<pid_t>{self}));
  std::promise<void> go;
  std::promise<pid_t> started;
  std::thread waiting([&] {
    started.set_value(::gettid());
    go.get_future().wait();
  });
  const pid_t other = started.get_future().get();
  EXPECT_TRUE(other_threads_running(std::vector<pid_t>{self}));
  EXPECT_FALSE(other_threads_running(std::vector<pid_t>{self, other}));
  EXPECT_TRUE(other_threads_running(std::vector<pid_t>{}));
  go.set_value();
  waiting.join();
  EXPECT_FALSE(other_threads_running(std::vector<pid_t>{self}));
}

// A child forked on a thread: that thread is the child's first, and it ends
// while a thread it started looks. The child's status says what the looking
// thread saw (0: no other thread running once the first had ended).
TEST(RunningThreads, TheFirstThreadThatHasEndedDoesNotRun) {
  static std::atomic<bool> looked{false};  // the looking thread's first look is done
  pid_t pid = -1;
  std::thread forker([&pid] {
    pid = ::fork();
    if (pid != 0) return;
    ::alarm(20);
    std::thread looking([] {
      const pid_t self = ::gettid();
      const bool first_ran = other_threads_running(std::vector<pid_t>{self});
      looked.store(true);
      for (int i = 0; i < 500; ++i) {
        if (!other_threads_running(std::vector<pid_t>{self})) ::_exit(first_ran ? 0 : 2);
        std::this_thread::sleep_for(10ms);
      }
      ::_exit(1);
    });
    looking.detach();
    while (!looked.load()) std::this_thread::sleep_for(1ms);
    ::pthread_exit(nullptr);  // the child's first thread ends here
  });
  forker.join();
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace pellrun::client
