// Chat calls in a forked child of a process that has called already: every
// form of call, on a client made before the fork and on one made in the
// child, with a retry and the rate limiter on the way. The child lets go of
// its copies of the parent's sockets at the fork and calls on connections
// of its own; the parent's call in flight completes and its next call
// comes on a connection it had. The fork itself waits for the engine's step
// in progress, but not for a callback that waits outside the engine. In a
// child forked on a thread, the engine's thread ends with the child's
// threads that called, never under a call in flight, and starts again for
// the next call. A child forked inside a callback on the thread that runs
// the engine's loop lets go of the parent's loop when the callback returns.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "client/http/client.h"
#include "client/http/http_engine.h"
#include "client/http/transfer_sockets.h"
#include "support/chat_standin.h"

namespace pellrun::client {
namespace {

using testing::ChatStandin;
using testing::Gate;
using testing::RecordedRequest;
using testing::ScriptedReply;
using namespace std::chrono_literals;

constexpr std::string_view kReply =
    R"({"id":"r1","object":"chat.completion","created":7,"model":"m","choices":[{"index":0,"message":{"role":"assistant","content":"ok"},"finish_reason":"stop"}]})";

core::ChatRequest request(std::string text) {
  core::ChatRequest r;
  r.model = "m";
  core::Message m;
  m.role = core::Role::User;
  m.content = std::move(text);
  r.messages.push_back(std::move(m));
  return r;
}

bool says(const RecordedRequest& r, std::string_view text) { return r.body.find(text) != std::string::npos; }

Client make_client(const std::string& base_url) {
  RetryPolicy fast;
  fast.initial_backoff = 2ms;
  fast.max_backoff = 10ms;
  auto built = ClientBuilder().bearer("t").base_url(base_url).retry(fast).rate_limits(100000, 1000).build();
  if (!built) std::abort();
  return std::move(*built);
}

// What the child checks, one bit each in its exit status.
enum ChildFault : int {
  kParentSocketOpen = 1,
  kCreateFailed = 2,
  kStreamFailed = 4,
  kAsyncFailed = 8,
  kNewClientFailed = 16,
};

int child_calls(const Client& before, const std::string& base_url, const std::vector<int>& parent_sockets) {
  int faults = recorded_transfer_sockets().empty() ? 0 : kParentSocketOpen;
  for (int fd : parent_sockets) {
    if (::fcntl(fd, F_GETFD) != -1) faults |= kParentSocketOpen;
  }
  if (!before.create(request("child/create, answered after one retry"))) faults |= kCreateFailed;
  auto stream = before.create_stream(request("child/stream"));
  if (!stream || stream->next().has_value()) faults |= kStreamFailed;
  std::promise<bool> async;
  before.create_async(request("child/async"), [&async](ChatResult r) { async.set_value(r.has_value()); });
  auto answered = async.get_future();
  if (answered.wait_for(10s) != std::future_status::ready || !answered.get()) faults |= kAsyncFailed;
  if (!make_client(base_url).create(request("child/new client"))) faults |= kNewClientFailed;
  return faults;
}

// The child's exit status, or -1 when it did not exit normally within the
// time (it is then killed).
int wait_for_child(pid_t pid) {
  for (int i = 0; i < 2000; ++i) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(10ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

TEST(ForkedChild, CallsOnItsOwnConnectionsWhileTheParentKeepsItsOwn) {
  std::atomic<bool> refused_once{false};
  ChatStandin server([&refused_once](const RecordedRequest& r, std::size_t) {
    if (says(r, "\"stream\":true")) return ScriptedReply::sse({"data: [DONE]\n\n"});
    ScriptedReply reply = ScriptedReply::json(200, std::string(kReply));
    if (says(r, "retry") && !refused_once.exchange(true)) reply = ScriptedReply::json(503, "{}");
    if (says(r, "in flight")) reply.delay_before_head = 300ms;
    return reply;
  });
  const std::string base_url = server.base_url();
  // The first client's connection is idle in its pool at the fork; the
  // other client's is in use by a call in flight.
  const Client client = make_client(base_url);
  ASSERT_TRUE(client.create(request("parent/first")).has_value());
  std::promise<bool> in_flight;
  make_client(base_url).create_async(request("parent/in flight"),
                                     [&in_flight](ChatResult r) { in_flight.set_value(r.has_value()); });
  while (server.request_count() < 2) std::this_thread::sleep_for(1ms);
  const std::vector<int> parent_sockets = recorded_transfer_sockets();
  ASSERT_FALSE(parent_sockets.empty());

  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(child_calls(client, base_url, parent_sockets));
  ASSERT_GT(pid, 0);
  EXPECT_EQ(wait_for_child(pid), 0);

  EXPECT_TRUE(in_flight.get_future().get());
  ASSERT_TRUE(client.create(request("parent/after")).has_value());
  std::set<std::size_t> before_fork;
  std::set<std::size_t> childs;
  std::size_t first = 0;
  std::optional<std::size_t> after;
  for (const RecordedRequest& r : server.requests()) {
    if (says(r, "child/")) childs.insert(r.connection);
    if (says(r, "parent/")) before_fork.insert(r.connection);
    if (says(r, "parent/first")) first = r.connection;
    if (says(r, "parent/after")) after = r.connection;
  }
  EXPECT_FALSE(childs.empty());
  for (std::size_t c : childs) EXPECT_FALSE(before_fork.contains(c)) << c;
  EXPECT_EQ(after, first);
}

// A step of the engine (here a task holding a lock that a child needs) is
// finished before the fork: the child never finds the lock held.
TEST(ForkedChild, TheForkWaitsForTheEnginesStepInProgress) {
  const auto engine = HttpEngine::shared();
  std::mutex step_lock;
  std::promise<void> inside;
  engine->post([&] {
    const std::lock_guard lock(step_lock);
    inside.set_value();
    std::this_thread::sleep_for(200ms);
  });
  inside.get_future().wait();
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(step_lock.try_lock() ? 0 : 1);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(wait_for_child(pid), 0);
}

// A callback waiting for something the forking thread holds (as a
// completion waits for the interpreter lock) does not hold the fork up, and
// goes on only once the fork is done. A fork that waited for it would wait
// kForkWaitLimit every time; of a few forks, a loaded machine still makes
// one well within it.
TEST(ForkedChild, TheForkDoesNotWaitForACallbackWaitingOutsideTheEngine) {
  constexpr int kForks = 5;
  const auto engine = HttpEngine::shared();
  std::promise<void> inside;
  std::promise<void> go;
  std::promise<void> finished;
  engine->post([&] {
    const HttpEngine::OutsideWait outside;
    inside.set_value();
    go.get_future().wait();
  });
  engine->post([&] { finished.set_value(); });
  inside.get_future().wait();
  auto quickest = std::chrono::steady_clock::duration::max();
  bool forked = true;
  for (int i = 0; i < kForks && forked; ++i) {
    const auto before = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    quickest = std::min(quickest, std::chrono::steady_clock::now() - before);
    forked = pid > 0;
    if (forked) {
      EXPECT_EQ(wait_for_child(pid), 0);
    }
  }
  go.set_value();
  ASSERT_TRUE(forked);
  EXPECT_LT(quickest, kForkWaitLimit);
  EXPECT_EQ(finished.get_future().wait_for(10s), std::future_status::ready);
}

// A child forked inside a callback on the thread that runs the loop (its
// own I/O thread, or a thread that leads it) is the copy of that thread,
// and the callback returns into the parent's loop there: the copy runs
// nothing more of it. It sends none of the parent's calls (the call in
// flight at the fork reaches the service once, from the parent); a copy of
// the I/O thread ends, and with it the child; a copy of a leading thread
// returns from its lead, whose call never completes in the child.
class ForkedInACallback : public ::testing::TestWithParam<bool> {};

TEST_P(ForkedInACallback, TheChildLetsGoOfTheParentsLoop) {
  const bool leads = GetParam();
  const pid_t parent = ::getpid();
  // The call that forks is answered once the other one is in flight.
  const auto in_flight_held = std::make_shared<Gate>();
  const auto forks_held = std::make_shared<Gate>();
  ChatStandin server([&](const RecordedRequest& r, std::size_t) {
    ScriptedReply reply = ScriptedReply::json(200, std::string(kReply));
    if (says(r, "in flight")) {
      forks_held->open();
      reply.gate_before_head = in_flight_held;
    } else {
      reply.gate_before_head = forks_held;
    }
    return reply;
  });
  const Client client = make_client(server.base_url());
  std::atomic<bool> answered{false};
  bool answered_ok = false;
  std::promise<pid_t> forked;
  int child_status = -1;
  // Waits for the child, then lets the parent's call in flight be answered.
  std::thread watcher([&] {
    child_status = wait_for_child(forked.get_future().get());
    in_flight_held->open();
  });
  const auto calls = [&] {
    client.create_async(request("parent/in flight"), [&](ChatResult r) {
      answered_ok = r.has_value();
      answered = true;
    });
    client.create_async(request("parent/forks"), [&forked](ChatResult) {
      const pid_t pid = ::fork();
      if (pid != 0) forked.set_value(pid);
    });
  };
  bool may_complete = true;
  if (leads) {
    may_complete = HttpEngine::shared()->lead_while_waiting(calls, [&answered] { return answered.load(); });
    if (::getpid() != parent) ::_exit(!may_complete && !answered ? 0 : 1);  // the child's copy of this thread
  } else {
    calls();
  }
  watcher.join();
  EXPECT_EQ(child_status, 0);
  EXPECT_TRUE(may_complete);
  while (!answered) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(answered_ok);
  std::size_t sent = 0;
  for (const RecordedRequest& r : server.requests()) sent += says(r, "parent/in flight") ? 1 : 0;
  EXPECT_EQ(sent, 1u);
}

INSTANTIATE_TEST_SUITE_P(OnTheLoopsThread, ForkedInACallback, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "ALeadingThread" : "TheEnginesOwnThread";
                         });

// A child forked on a thread other than the main one has that thread only,
// and ends when it returns (by exit(0), from whichever thread ends last),
// although the child's call started the child's engine thread: with a
// thread of its own that never called left (the parameter), once that one
// ends. In the parent, where the main thread goes on, the engine goes on
// after a thread that called has ended.
class ForkedOnAThread : public ::testing::TestWithParam<bool> {};

TEST_P(ForkedOnAThread, EndsWhenItsLastThreadEnds) {
  const bool leaves_a_thread = GetParam();
  ChatStandin server([](const RecordedRequest&, std::size_t) { return ScriptedReply::json(200, std::string(kReply)); });
  const Client client = make_client(server.base_url());
  ASSERT_TRUE(client.create(request("parent/first")).has_value());
  pid_t pid = -1;
  std::thread forker([&] {
    pid = ::fork();
    if (pid != 0) return;
    if (!client.create(request("child/create"))) ::_exit(3);
    if (leaves_a_thread) std::thread([] { std::this_thread::sleep_for(300ms); }).detach();
  });
  forker.join();
  ASSERT_GT(pid, 0);
  EXPECT_EQ(wait_for_child(pid), 0);
  std::thread([&] { EXPECT_TRUE(client.create(request("parent/on a thread")).has_value()); }).join();
  EXPECT_TRUE(client.create(request("parent/after")).has_value());
}

INSTANTIATE_TEST_SUITE_P(LastThread, ForkedOnAThread, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "AThreadThatNeverCalled" : "TheThreadThatForked";
                         });

// The threads of this process that have not been reaped ("Threads:" in
// /proc/self/status), or 0 when that cannot be read.
int threads_of_this_process() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Threads:")) return std::atoi(line.c_str() + 8);
  }
  return 0;
}

// Runs `calls` in a child forked on a thread other than the main one (the
// child's only thread) and gives the child's exit status: the status `calls`
// ends it with, or 0 when it returns and the child ends with its last
// thread.
int in_a_child_forked_on_a_thread(const std::function<void()>& calls) {
  pid_t pid = -1;
  std::thread forker([&] {
    pid = ::fork();
    if (pid == 0) calls();
  });
  forker.join();
  if (pid <= 0) return -1;
  return wait_for_child(pid);
}

// Once the only thread that called has ended and nothing is pending, the
// engine's thread ends (the child is down to its first thread); a call
// made after that is answered, and the child still ends with its last
// thread.
TEST(ForkedOnAThreadCalls, ACallAfterTheEnginesThreadHasEndedIsAnswered) {
  ChatStandin server([](const RecordedRequest&, std::size_t) { return ScriptedReply::json(200, std::string(kReply)); });
  const Client client = make_client(server.base_url());
  ASSERT_TRUE(client.create(request("parent/first")).has_value());
  const int status = in_a_child_forked_on_a_thread([&client] {
    std::thread([&client] {
      if (!client.create(request("child/first"))) ::_exit(3);
    }).join();
    while (threads_of_this_process() != 1) std::this_thread::sleep_for(1ms);
    if (!client.create(request("child/after the engine's thread ended"))) ::_exit(4);
  });
  EXPECT_EQ(status, 0);
}

// A call that its thread started and left to another thread, which never
// called, is answered although the thread that started it has ended before
// the reply came: the call in flight keeps the engine running.
TEST(ForkedOnAThreadCalls, ACallLeftToAThreadThatNeverCalledIsAnswered) {
  int gate[2];
  ASSERT_EQ(::pipe2(gate, O_CLOEXEC), 0);
  // The reply to the handed-on call waits for the child's word (or its end).
  ChatStandin server([&gate](const RecordedRequest& r, std::size_t) {
    if (says(r, "child/handed on")) {
      char word = 0;
      while (::read(gate[0], &word, 1) < 0 && errno == EINTR) {
      }
    }
    return ScriptedReply::json(200, std::string(kReply));
  });
  const Client client = make_client(server.base_url());
  ASSERT_TRUE(client.create(request("parent/first")).has_value());
  const int status = in_a_child_forked_on_a_thread([&client, &gate] {
    std::promise<bool> answered;
    std::thread([&client, &answered] {
      client.create_async(request("child/handed on"), [&answered](ChatResult r) { answered.set_value(r.has_value()); });
    }).join();
    if (::write(gate[1], "x", 1) != 1) ::_exit(5);
    if (!answered.get_future().get()) ::_exit(6);
  });
  ::close(gate[1]);
  EXPECT_EQ(status, 0);
  ::close(gate[0]);
}

}  // namespace
}  // namespace pellrun::client
