// Verifier attempts through the chat-service client against services on
// 127.0.0.1: one that answers from a script, and one that reads the request
// and never answers, to show that an abandoned attempt leaves no thread and
// no open connection behind.
#include "orchestrator/verification/verifier_chat_attempt.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "client/http/client_config.h"
#include "json/parser.h"
#include "support/chat_standin.h"
#include "verifier_fakes.h"

namespace pellrun::orchestrator {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
// How long a test waits for the service to see its connection closed: the
// close is an event, and a cap far above its usual milliseconds only ends a
// wait for one that never comes.
constexpr std::chrono::seconds kCloseWait{20};
using pellrun::testing::ChatStandin;
using pellrun::testing::ScriptedReply;
using testing::context_with;
using testing::deadline_in;

constexpr std::string_view kReply =
    R"({"id":"r1","object":"chat.completion","created":7,"model":"m","choices":[{"index":0,"message":{"role":"assistant","content":"  {\"status\":\"pass\"}  "},"finish_reason":"stop"}],"usage":{"prompt_tokens":3,"completion_tokens":1,"total_tokens":4}})";
constexpr std::string_view kNoChoices =
    R"({"id":"r1","object":"chat.completion","created":7,"model":"m","choices":[],"usage":{"prompt_tokens":3,"completion_tokens":0,"total_tokens":3}})";

// A service that accepts one connection at a time, reads whatever the
// client sends and never answers; it runs a hook when the request arrives and
// notes when the client closed the connection.
class SilentService {
 public:
  SilentService() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_fd_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~SilentService() {
    stop_ = true;
    thread_.join();
    ::close(listen_fd_);
  }
  SilentService(const SilentService&) = delete;
  SilentService& operator=(const SilentService&) = delete;

  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/v1/"; }

  bool wait_for_close(std::chrono::milliseconds within) {
    std::unique_lock lock(mu_);
    return changed_.wait_for(lock, within, [&] { return closed_; });
  }
  // Hook run on the service thread once the request head has arrived.
  std::function<void()> on_request;

 private:
  void run() {
    int conn = -1;
    std::string received;
    while (!stop_) {
      if (conn < 0) {
        pollfd p{listen_fd_, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) conn = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        continue;
      }
      pollfd p{conn, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n > 0) {
        received.append(buf, static_cast<std::size_t>(n));
        if (received.find("\r\n\r\n") != std::string::npos && !request_noted_) {
          request_noted_ = true;
          if (on_request) on_request();
        }
        continue;
      }
      ::close(conn);
      conn = -1;
      std::lock_guard lock(mu_);
      closed_ = true;
      changed_.notify_all();
    }
    if (conn >= 0) ::close(conn);
  }

  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  bool request_noted_ = false;  // service thread only
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable changed_;
  bool closed_ = false;        // guarded by mu_
};

// Threads of this process whose name is `name`.
int threads_named(std::string_view name) {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string line;
    std::getline(comm, line);
    if (line == name) ++count;
  }
  return count;
}

// Whether no thread named `name` is left within `within`. A joined thread
// stays listed in /proc for a moment after its join returns: the kernel
// wakes the joiner before it has reaped the thread.
bool no_thread_named_within(std::string_view name, std::chrono::seconds within) {
  const auto until = Clock::now() + within;
  while (threads_named(name) != 0) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

client::Client client_for(const std::string& base_url) {
  for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    ::unsetenv(v);
  }
  client::RetryPolicy no_retries;
  no_retries.max_retries = 0;
  auto built = client::ClientBuilder().bearer("sk-test-0123456789").base_url(base_url).retry(no_retries).build();
  EXPECT_TRUE(built.has_value());
  return std::move(*built);
}

// Starts the process-wide HTTP engine from the test thread, so that its I/O
// thread takes this thread's name rather than the first worker's (a new
// thread inherits its creator's name).
void start_engine_here() {
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(200, std::string(kNoChoices))}));
  ASSERT_TRUE(client_for(server.base_url()).create(*build_verifier_chat_request("m", "warm-up")).has_value());
}

// Settings with the trace written to a temporary file, and the default
// limit: a service that answers is never cut short by a loaded machine.
struct TracedSettings {
  TracedSettings() : file(std::tmpfile()) {
    settings.trace = true;
    settings.trace_stream = file;
  }
  ~TracedSettings() { std::fclose(file); }
  std::vector<std::string> lines() const {
    std::fflush(file);
    std::rewind(file);
    std::vector<std::string> out;
    char buf[1024];
    while (std::fgets(buf, sizeof buf, file)) out.emplace_back(buf);
    return out;
  }
  std::FILE* file;
  VerifierAttemptSettings settings;
};

TEST(VerifierChatAttemptTest, SilentServiceTimesOutJoinsTheWorkerAndClosesTheConnection) {
  start_engine_here();
  SilentService service;
  TracedSettings traced;
  traced.settings.limit = 1s;
  const auto started = Clock::now();
  const auto reply = run_verifier_chat_attempt_with(traced.settings, client_for(service.base_url()), "halvex-s1",
                                                    "judge this", core::CancellationToken(), context_with());
  const auto elapsed = Clock::now() - started;
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().kind(), core::PortErrorKind::Transient);
  EXPECT_EQ(reply.error().code(), "verifier_attempt_timeout");
  EXPECT_EQ(reply.error().message(), "verifier provider attempt exceeded 1s");
  EXPECT_GE(elapsed, 1s);
  EXPECT_LT(elapsed, 10s);  // unlimited, the call would run to the client's request timeout (60 s)
  EXPECT_TRUE(no_thread_named_within(kVerifierWorkerThreadName, kCloseWait));  // the worker is gone
  EXPECT_TRUE(service.wait_for_close(kCloseWait));  // and its connection was closed, not pooled
  const auto lines = traced.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "pellrun-verifier-request: model=halvex-s1 prompt_bytes=10 max_tokens=1024 thinking_mode=false "
            "timeout_secs=1\n");
  EXPECT_TRUE(lines[1].starts_with("pellrun-verifier-response: status=error elapsed_ms=")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with(" prompt_bytes=10 code=verifier_attempt_timeout kind=Transient\n")) << lines[1];
}

TEST(VerifierChatAttemptTest, CancellingTheSolveStopsTheAttemptQuickly) {
  start_engine_here();
  SilentService service;
  core::CancellationToken solve;
  // The call is in flight until the solve is cancelled: its worker is alive.
  std::atomic<int> named_during_call{0};
  service.on_request = [&named_during_call, solve] {
    named_during_call = threads_named(kVerifierWorkerThreadName);
    solve.cancel();
  };
  VerifierAttemptSettings settings;
  settings.limit = 30s;
  const auto started = Clock::now();
  const auto reply = run_verifier_chat_attempt_with(settings, client_for(service.base_url()), "halvex-s1", "judge",
                                                    solve, context_with());
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().kind(), core::PortErrorKind::Cancelled);
  EXPECT_EQ(reply.error().code(), "verifier_cancelled");
  EXPECT_LT(Clock::now() - started, 5s);
  EXPECT_EQ(named_during_call.load(), 1);  // the worker ran under its name
  EXPECT_TRUE(no_thread_named_within(kVerifierWorkerThreadName, kCloseWait));
  EXPECT_TRUE(service.wait_for_close(kCloseWait));
}

TEST(VerifierChatAttemptTest, ContextDeadlineDuringTheCall) {
  SilentService service;
  VerifierAttemptSettings settings;
  settings.limit = 30s;
  const auto reply = run_verifier_chat_attempt_with(settings, client_for(service.base_url()), "halvex-s1", "judge",
                                                    core::CancellationToken(), context_with(deadline_in(300)));
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().kind(), core::PortErrorKind::DeadlineExceeded);
  EXPECT_EQ(reply.error().code(), "verifier_deadline_exceeded");
  EXPECT_TRUE(service.wait_for_close(kCloseWait));
}

TEST(VerifierChatAttemptTest, AnswerIsTheTrimmedFirstChoice) {
  for (const std::string model : {"halvex-latest", "halvex-s1"}) {
    ChatStandin server(ChatStandin::sequence({ScriptedReply::json(200, std::string(kReply))}));
    TracedSettings traced;
    const auto reply = run_verifier_chat_attempt_with(traced.settings, client_for(server.base_url()), model, "judge",
                                                      core::CancellationToken(), context_with());
    ASSERT_TRUE(reply.has_value()) << reply.error().display();
    EXPECT_EQ(*reply, R"({"status":"pass"})");
    ASSERT_EQ(server.request_count(), 1u);
    const auto body = json::parse(server.requests().front().body).value();
    EXPECT_EQ(body.find("model")->as_string(), model);
    EXPECT_EQ(body.find("max_tokens")->as_u64(), 1024u);
    EXPECT_EQ(body.find("temperature")->number_as_double(), 0.0);
    const json::Value* thinking = body.find("thinking_mode");
    if (model == "halvex-latest") {
      ASSERT_NE(thinking, nullptr);
      EXPECT_FALSE(thinking->as_bool());
    } else {
      EXPECT_EQ(thinking, nullptr);
    }
    const auto lines = traced.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("thinking_mode=false"), std::string::npos);
    EXPECT_TRUE(lines[1].starts_with("pellrun-verifier-response: status=ok elapsed_ms=")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(" prompt_bytes=5 response_chars=17\n")) << lines[1];
  }
}

TEST(VerifierChatAttemptTest, ReplyWithoutChoicesIsEmptyText) {
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(200, std::string(kNoChoices))}));
  VerifierAttemptSettings settings;
  const auto reply = run_verifier_chat_attempt_with(settings, client_for(server.base_url()), "halvex-s1", "judge",
                                                    core::CancellationToken(), context_with());
  ASSERT_TRUE(reply.has_value()) << reply.error().display();
  EXPECT_EQ(*reply, "");
}

TEST(VerifierChatAttemptTest, ServiceErrorsAreMappedOnTheVerifierSide) {
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(401, R"({"error":{"message":"bad key"}})")}));
  TracedSettings traced;
  const auto reply = run_verifier_chat_attempt_with(traced.settings, client_for(server.base_url()), "halvex-s1",
                                                    "judge", core::CancellationToken(), context_with());
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().kind(), core::PortErrorKind::Rejected);
  EXPECT_EQ(reply.error().code(), "halvex_s1_verifier_http_rejected");
  const auto lines = traced.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1].ends_with(" code=halvex_s1_verifier_http_rejected kind=Rejected\n")) << lines[1];
}

TEST(VerifierChatAttemptTest, RefusedRequestWritesOnlyTheRequestLine) {
  TracedSettings traced;
  const auto reply = run_verifier_chat_attempt_with(traced.settings, client_for("http://127.0.0.1:9/"), "", "judge",
                                                    core::CancellationToken(), context_with());
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().kind(), core::PortErrorKind::InvalidInput);
  EXPECT_EQ(reply.error().code(), "verifier_request_rejected");
  EXPECT_EQ(reply.error().message(), "chat request requires a model");
  EXPECT_EQ(traced.lines().size(), 1u);
}

TEST(VerifierChatAttemptTest, SettingsFromTheEnvironment) {
  ::setenv("PELLRUN_MODEL_ATTEMPT_TIMEOUT_SECS", "+45", 1);
  ::setenv("PELLRUN_TRACE_MODEL_REQUESTS", " TRUE ", 1);
  const VerifierAttemptSettings settings = verifier_attempt_settings();
  EXPECT_EQ(settings.limit, 45s);
  EXPECT_TRUE(settings.trace);
  EXPECT_EQ(settings.trace_stream, stderr);
  ::setenv("PELLRUN_TRACE_MODEL_REQUESTS", "enabled", 1);
  EXPECT_FALSE(verifier_attempt_settings().trace);
  ::unsetenv("PELLRUN_MODEL_ATTEMPT_TIMEOUT_SECS");
  ::unsetenv("PELLRUN_TRACE_MODEL_REQUESTS");
  EXPECT_EQ(verifier_attempt_settings().limit, 120s);
}

}  // namespace
}  // namespace pellrun::orchestrator
