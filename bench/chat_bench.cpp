// Chat client throughput and client CPU against the loopback stand-in
// service, which runs in a forked child process so that its CPU is not
// counted as the client's. Reported, in one run:
//   - blocking create() on 1, 4 and 16 threads: requests per second and
//     client CPU (user + system of this process) per request;
//   - one streamed reply of 10,000 chunks: chunks per second;
// followed by bench/chat_compare.py, which sets this client from C++, the
// Python Client and the `openai` Python SDK's synchronous client side by
// side against one stand-in (this binary's --serve and --worker modes), and
// prints one table. Skip it with PELLRUN_BENCH_SKIP_PYTHON=1.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../tests/support/chat_standin.h"
#include "client/http/client.h"
#include "core/sha256.h"

namespace {

using pellrun::testing::ChatStandin;
using pellrun::testing::RecordedRequest;
using pellrun::testing::ScriptedReply;

constexpr int kStreamChunks = 10'000;
constexpr int kRequestsPerRound = 2'000;

std::uint16_t g_port = 0;

// The reply's text, as first_message_text gives it.
constexpr std::string_view kAnswer = "The answer is 42.";
const char* const kReply =
    R"({"id":"chatcmpl-1","object":"chat.completion","created":1700000000,"model":"bench-model","choices":[{"index":0,"message":{"role":"assistant","content":"The answer is 42."},"finish_reason":"stop"}],"usage":{"prompt_tokens":12,"completion_tokens":6,"total_tokens":18}})";

ScriptedReply stream_reply() {
  ScriptedReply r;
  r.headers = {{"Content-Type", "text/event-stream"}};
  std::string piece;
  for (int i = 0; i < kStreamChunks; ++i) {
    piece += R"(data: {"id":"chatcmpl-1","object":"chat.completion.chunk","created":1700000000,"model":"bench-model","choices":[{"index":0,"delta":{"content":"tok )" +
             std::to_string(i) + R"("},"finish_reason":null}]})" + "\n\n";
    if (piece.size() > 64 * 1024) r.chunks.push_back(std::move(piece)), piece.clear();
  }
  piece += "data: [DONE]\n\n";
  r.chunks.push_back(std::move(piece));
  return r;
}

// Runs the stand-in in a child process until the parent goes away.
std::uint16_t fork_server() {
  int port_pipe[2];
  int life_pipe[2];
  if (::pipe(port_pipe) != 0 || ::pipe(life_pipe) != 0) std::abort();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::close(port_pipe[0]);
    ::close(life_pipe[1]);
    {
      const ScriptedReply json = ScriptedReply::json(200, kReply);
      const ScriptedReply sse = stream_reply();
      ChatStandin server([&](const RecordedRequest& req, std::size_t) {
        return req.body.find("\"stream\":true") != std::string::npos ? sse : json;
      });
      const std::uint16_t port = server.port();
      if (::write(port_pipe[1], &port, sizeof port) != sizeof port) std::_Exit(1);
      char c;
      while (::read(life_pipe[0], &c, 1) > 0) {
      }
    }
    std::_Exit(0);
  }
  ::close(port_pipe[1]);
  ::close(life_pipe[0]);
  ::fcntl(life_pipe[1], F_SETFD, FD_CLOEXEC);  // the Python child must not keep it open
  std::uint16_t port = 0;
  if (::read(port_pipe[0], &port, sizeof port) != sizeof port) std::abort();
  ::close(port_pipe[0]);
  return port;  // life_pipe[1] stays open until this process exits
}

double process_cpu_seconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

pellrun::client::Client make_client() {
  for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    ::unsetenv(v);
  }
  auto client = pellrun::client::ClientBuilder()
                    .bearer("sk-bench-token")
                    .base_url("http://127.0.0.1:" + std::to_string(g_port) + "/api/v1/")
                    .build();
  if (!client) std::abort();
  return std::move(*client);
}

pellrun::core::ChatRequest bench_request() {
  pellrun::core::ChatRequest r;
  r.model = "bench-model";
  pellrun::core::Message m;
  m.role = pellrun::core::Role::User;
  m.content = "What is six times seven?";
  r.messages.push_back(m);
  r.temperature = 0.2f;
  r.max_tokens = 64;
  return r;
}

void BM_Create(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const auto client = make_client();
  const auto request = bench_request();
  // Warm the pool: one connection per thread.
  for (int i = 0; i < threads; ++i) (void)client.create(request);
  double cpu = 0, wall = 0;
  std::int64_t done = 0;
  for (auto _ : state) {
    const double cpu0 = process_cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    std::atomic<int> failures{0};
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&] {
        for (int i = 0; i < kRequestsPerRound / threads; ++i) {
          auto r = client.create(request);
          if (!r) ++failures;
          benchmark::DoNotOptimize(r);
        }
      });
    }
    for (auto& w : workers) w.join();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += process_cpu_seconds() - cpu0;
    done += (kRequestsPerRound / threads) * threads;
    if (failures.load() > 0) state.SkipWithError("a request failed");
  }
  state.counters["req_per_s"] = static_cast<double>(done) / wall;
  state.counters["client_cpu_us_per_req"] = cpu / static_cast<double>(done) * 1e6;
}
BENCHMARK(BM_Create)->Arg(1)->Arg(4)->Arg(16)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Stream10k(benchmark::State& state) {
  const auto client = make_client();
  double wall = 0, cpu = 0;
  std::int64_t chunks = 0;
  for (auto _ : state) {
    const double cpu0 = process_cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    auto stream = client.create_stream(bench_request());
    if (!stream) {
      state.SkipWithError(stream.error().display().c_str());
      return;
    }
    std::int64_t n = 0;
    while (auto item = stream->next()) {
      if (item->has_value()) ++n;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += process_cpu_seconds() - cpu0;
    if (n != kStreamChunks) state.SkipWithError("chunk count differs");
    chunks += n;
  }
  state.counters["chunks_per_s"] = static_cast<double>(chunks) / wall;
  state.counters["client_cpu_us_per_chunk"] = cpu / static_cast<double>(chunks) * 1e6;
}
BENCHMARK(BM_Stream10k)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// The chat stand-in in the foreground: prints its port on one line, then
// serves until its standard input ends (the driving script closed it).
int serve() {
  const ScriptedReply json = ScriptedReply::json(200, kReply);
  const ScriptedReply sse = stream_reply();
  ChatStandin server([&](const RecordedRequest& req, std::size_t) {
    return req.body.find("\"stream\":true") != std::string::npos ? sse : json;
  });
  std::printf("%u\n", static_cast<unsigned>(server.port()));
  std::fflush(stdout);
  char c;
  while (::read(0, &c, 1) > 0) {
  }
  return 0;
}

// One side of bench/chat_compare.py: reads commands from standard input and
// answers each with one JSON line, measured in this process (wall time and
// CPU time of every thread of the process):
//   create THREADS CALLS  ->  {"wall":s,"cpu":s,"calls":n,"same":n}
//   stream                ->  {"wall":s,"cpu":s,"chunks":n,"sha256":hex}
// "same" counts the replies whose text is the stand-in's answer.
int worker() {
  const auto client = make_client();
  const auto request = bench_request();
  std::string line;
  char buf[256];
  while (std::fgets(buf, sizeof buf, stdin) != nullptr) {
    line = buf;
    int threads = 0, calls = 0;
    if (std::sscanf(line.c_str(), "create %d %d", &threads, &calls) == 2 && threads > 0) {
      std::atomic<int> same{0};
      const double cpu0 = process_cpu_seconds();
      const auto t0 = std::chrono::steady_clock::now();
      std::vector<std::thread> workers;
      for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
          for (int i = 0; i < calls / threads; ++i) {
            auto r = client.create(request);
            if (r && r->first_message_text() == kAnswer) ++same;
          }
        });
      }
      for (auto& w : workers) w.join();
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      const double cpu = process_cpu_seconds() - cpu0;
      std::printf("{\"wall\":%.9f,\"cpu\":%.9f,\"calls\":%d,\"same\":%d}\n", wall, cpu,
                  calls / threads * threads, same.load());
    } else if (line.rfind("stream", 0) == 0) {
      const double cpu0 = process_cpu_seconds();
      const auto t0 = std::chrono::steady_clock::now();
      std::string text;
      std::int64_t n = 0;
      if (auto stream = client.create_stream(request)) {
        while (auto item = stream->next()) {
          if (!item->has_value()) break;
          ++n;
          for (const auto& choice : (*item)->choices) {
            if (choice.delta.content) text += *choice.delta.content;
          }
        }
      }
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      const double cpu = process_cpu_seconds() - cpu0;
      std::printf("{\"wall\":%.9f,\"cpu\":%.9f,\"chunks\":%lld,\"sha256\":\"%s\"}\n", wall, cpu,
                  static_cast<long long>(n), pellrun::core::sha256_hex(text).c_str());
    } else {
      std::printf("{\"error\":\"unknown command\"}\n");
    }
    std::fflush(stdout);
  }
  return 0;
}

// After the C++ figures: bench/chat_compare.py drives this binary's server
// and worker modes beside the Python client and the openai SDK.
void run_python_comparison(const char* self) {
  if (const char* skip = std::getenv("PELLRUN_BENCH_SKIP_PYTHON"); skip != nullptr && *skip == '1') return;
  std::string script = __FILE__;
  script = script.substr(0, script.rfind('/') + 1) + "chat_compare.py";
  const std::string cmd = "python3 " + script + " --bench " + self;
  std::fflush(stdout);
  const int rc = std::system(cmd.c_str());
  if (rc != 0) std::fprintf(stderr, "python comparison failed (exit %d)\n", rc);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--serve") return serve();
  if (argc == 3 && std::string_view(argv[1]) == "--worker") {
    g_port = static_cast<std::uint16_t>(std::atoi(argv[2]));
    return worker();
  }
  g_port = fork_server();  // before any thread exists in this process
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    self[n] = '\0';
    run_python_comparison(self);
  }
  return 0;
}
