#include "core/libcrypto_use.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "core/sha256.h"

namespace pellrun::core {
namespace {

// Children run; OpenSSL's exit handler met a digest in flight in most of
// them before LibcryptoUse.
constexpr int kRuns = 20;
constexpr int kHashingThreads = 4;
constexpr int kExitStatus = 3;

// A C-level exit() while other threads hash: OpenSSL frees its state only
// once no digest is in flight, and a thread that starts one later waits
// for the end, so the process ends with its own status.
TEST(LibcryptoUseTest, ExitWhileThreadsHashEndsWithTheExitStatus) {
  for (int run = 0; run < kRuns; ++run) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      for (int i = 0; i < kHashingThreads; ++i) {
        std::thread([] {
          for (;;) (void)sha256_hex("the process exits meanwhile");
        }).detach();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::exit(kExitStatus);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitStatus) << "run " << run << ": status " << status;
  }
}

}  // namespace
}  // namespace pellrun::core
