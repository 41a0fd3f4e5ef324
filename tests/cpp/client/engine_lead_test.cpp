// A thread that waits for a call it starts runs the engine's loop itself
// when no loop runs: its tasks, and those other threads post meanwhile, run
// on it, and what is still pending when it leaves (a timer here) is carried
// on by an I/O thread. When a loop runs already, the thread only starts
// its call. Work that a callback hands off the leading thread runs on an
// I/O thread of the engine's own, which the leading thread leaves the loop
// to at once.
//
// When no thread can be started (the process's thread limit reached), no
// work waits on a loop that nothing runs: the leading thread keeps the loop
// and runs the handed-off work itself, carries the work of other calls on
// until a thread starts or a thread that starts waiting takes the loop
// over, and a call that finds no loop running fails at once.
//
// Each test finds the engine idle and leaves it so (the fixture), so any of
// them run together in one process, after other suites' calls too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "client/http/client.h"
#include "client/http/http_engine.h"
#include "support/chat_standin.h"

namespace pellrun::client {
namespace {

using namespace std::chrono_literals;

// How long a test waits for an event at most: far beyond any run, so only
// a fault (a loop that nothing runs) meets it.
constexpr auto kEventBound = 30s;

// Refuses every start of a loop's thread until lifted (at the latest as
// the scope ends).
class RefusedThreadStarts {
 public:
  RefusedThreadStarts() { HttpEngine::refuse_thread_starts(true); }
  ~RefusedThreadStarts() { lift(); }
  RefusedThreadStarts(const RefusedThreadStarts&) = delete;
  RefusedThreadStarts& operator=(const RefusedThreadStarts&) = delete;
  void lift() { HttpEngine::refuse_thread_starts(false); }
};

// Work of another call that keeps the loop busy: a timer that comes back
// every millisecond until stopped, counting the threads it runs on.
class Ticker : public std::enable_shared_from_this<Ticker> {
 public:
  explicit Ticker(std::shared_ptr<HttpEngine> engine) : engine_(std::move(engine)) {}

  // On the loop.
  void start() { arm(); }
  // Any thread: the next tick is the last.
  void stop() { stopped_ = true; }

  // Whether `count` ticks ran on `thread` (or on another thread than
  // `thread`, with `elsewhere`) within kEventBound.
  bool ran(std::thread::id thread, int count, bool elsewhere = false) {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, kEventBound, [&] {
      for (const auto& [id, ticks] : ticks_) {
        if ((id == thread) != elsewhere && ticks >= count) return true;
      }
      return false;
    });
  }

 private:
  void arm() {
    engine_->add_timer(HttpEngine::Clock::now() + 1ms, [self = shared_from_this()] { self->tick(); });
  }
  void tick() {
    if (stopped_) return;
    {
      std::lock_guard lock(mu_);
      ++ticks_[std::this_thread::get_id()];
    }
    cv_.notify_all();
    arm();
  }

  std::shared_ptr<HttpEngine> engine_;
  std::atomic<bool> stopped_{false};
  std::mutex mu_;
  std::condition_variable cv_;
  std::map<std::thread::id, int> ticks_;  // guarded by mu_
};

// A thread that leads the loop for a call that is done at once, after it
// has started the ticker's work; joined (with thread starts allowed again
// and the ticker stopped, so that it can leave) as the scope ends.
class LeaderWithOtherWork {
 public:
  LeaderWithOtherWork(std::shared_ptr<HttpEngine> engine, RefusedThreadStarts& refused)
      : engine_(std::move(engine)), refused_(refused), ticker_(std::make_shared<Ticker>(engine_)) {
    thread_ = std::thread([this] {
      engine_->lead_while_waiting(
          [this] {
            engine_->post([this] {
              ticker_->start();
              done_ = true;
            });
          },
          [this] { return done_.load(); });
      returned_ = true;
    });
  }
  ~LeaderWithOtherWork() {
    refused_.lift();
    ticker_->stop();
    if (thread_.joinable()) thread_.join();
  }

  std::thread::id id() const { return thread_.get_id(); }
  Ticker& ticker() { return *ticker_; }
  bool returned() const { return returned_; }
  void join() { thread_.join(); }

 private:
  std::shared_ptr<HttpEngine> engine_;
  RefusedThreadStarts& refused_;
  std::shared_ptr<Ticker> ticker_;
  std::atomic<bool> done_{false};
  std::atomic<bool> returned_{false};
  std::thread thread_;
};

class EngineLead : public ::testing::Test {
 protected:
  // The engine is idle before and after each test: the thread that runs
  // the tests counts as one that posted only while a test runs, and every
  // thread a test starts has ended by its end.
  void SetUp() override { settle(); }
  void TearDown() override { settle(); }
  void settle() {
    engine->stop_counting_this_thread();
    ASSERT_TRUE(engine->wait_until_idle(kEventBound)) << "the engine's loop still runs";
  }

  std::shared_ptr<HttpEngine> engine = HttpEngine::shared();
};

TEST_F(EngineLead, AWaitingThreadRunsTheIdleLoopAndHandsOverWhatIsLeft) {
  const std::thread::id leader = std::this_thread::get_id();
  std::thread::id own_task, other_task;
  std::atomic<bool> own_done{false}, other_done{false};
  std::promise<std::thread::id> timer_ran;
  // Pending until the leading thread has left (it comes back while the
  // other thread's post may still be on its way).
  std::atomic<bool> left{false};
  std::function<void()> timer = [&] {
    if (!left) {
      engine->add_timer(HttpEngine::Clock::now() + 1ms, timer);
      return;
    }
    timer_ran.set_value(std::this_thread::get_id());
  };
  std::thread poster;
  engine->lead_while_waiting(
      [&] {
        engine->post([&] {
          own_task = std::this_thread::get_id();
          EXPECT_TRUE(engine->on_io_thread());
          engine->add_timer(HttpEngine::Clock::now() + 1ms, timer);
          own_done = true;
        });
        poster = std::thread([&] {
          engine->post([&] {
            other_task = std::this_thread::get_id();
            other_done = true;
          });
        });
      },
      [&] { return own_done && other_done; });
  left = true;
  poster.join();
  EXPECT_EQ(own_task, leader);
  EXPECT_EQ(other_task, leader);
  EXPECT_FALSE(engine->on_io_thread());
  const std::thread::id carried_on = timer_ran.get_future().get();
  EXPECT_NE(carried_on, leader);
}

TEST_F(EngineLead, WorkHandedOffTheLeadingThreadRunsOnAThreadOfTheEnginesOwn) {
  bool handed_off = false;
  std::promise<std::thread::id> work_ran;
  std::promise<bool> handed_off_there;
  // The leading call never ends: the thread leaves the loop for the work.
  const bool may_complete = engine->lead_while_waiting(
      [&] {
        engine->post([&] {
          std::function<void()> work = [&] {
            work_ran.set_value(std::this_thread::get_id());
            std::function<void()> nested = [] {};
            handed_off_there.set_value(HttpEngine::post_off_leading_thread(nested));
          };
          handed_off = HttpEngine::post_off_leading_thread(work);
        });
      },
      [] { return false; });
  EXPECT_TRUE(may_complete);
  EXPECT_TRUE(handed_off);
  EXPECT_FALSE(engine->on_io_thread());
  EXPECT_NE(work_ran.get_future().get(), std::this_thread::get_id());
  EXPECT_FALSE(handed_off_there.get_future().get());  // the engine's own thread does its work itself
  std::function<void()> elsewhere = [] {};
  EXPECT_FALSE(HttpEngine::post_off_leading_thread(elsewhere));
  EXPECT_TRUE(static_cast<bool>(elsewhere));  // left to the caller
}

TEST_F(EngineLead, AThreadThatFindsTheLoopRunningOnlyStartsItsCall) {
  // A thread that has posted and stays alive keeps an I/O thread's loop
  // running.
  std::promise<void> posted;
  std::promise<void> stop;
  std::thread keeper([&] {
    engine->post([] {});
    posted.set_value();
    stop.get_future().wait();
  });
  posted.get_future().wait();
  std::promise<std::thread::id> ran;
  bool asked = false;
  engine->lead_while_waiting([&] { engine->post([&] { ran.set_value(std::this_thread::get_id()); }); },
                             [&] {
                               asked = true;
                               return false;
                             });
  EXPECT_FALSE(asked);
  EXPECT_NE(ran.get_future().get(), std::this_thread::get_id());
  stop.set_value();
  keeper.join();
}

TEST_F(EngineLead, WhenNoThreadCanStartWorkHandedOffTheLeadingThreadRunsThere) {
  const RefusedThreadStarts refused;
  std::atomic<bool> ran{false};
  std::thread::id ran_on;
  bool handed_off = false;
  const bool may_complete = engine->lead_while_waiting(
      [&] {
        engine->post([&] {
          std::function<void()> work = [&] {
            ran_on = std::this_thread::get_id();
            ran = true;
          };
          handed_off = HttpEngine::post_off_leading_thread(work);
        });
      },
      [&] { return ran.load(); });
  EXPECT_TRUE(may_complete);
  EXPECT_TRUE(handed_off);
  ASSERT_TRUE(ran);  // late, on another call's thread, rather than never
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST_F(EngineLead, WhenNoThreadCanStartALeadingThreadCarriesOtherWorkOnUntilOneCan) {
  RefusedThreadStarts refused;
  LeaderWithOtherWork leader(engine, refused);
  // The leading call is done, and the other call's work goes on there.
  ASSERT_TRUE(leader.ticker().ran(leader.id(), 3));
  EXPECT_FALSE(leader.returned());
  refused.lift();
  const std::thread::id leading = leader.id();
  leader.join();  // once a thread can start, it carries the work on
  EXPECT_TRUE(leader.ticker().ran(leading, 1, /*elsewhere=*/true));
}

TEST_F(EngineLead, AThreadThatStartsWaitingTakesTheLoopOverFromALeaderThatCannotLeave) {
  RefusedThreadStarts refused;
  LeaderWithOtherWork leader(engine, refused);
  ASSERT_TRUE(leader.ticker().ran(leader.id(), 3));
  std::atomic<bool> second_done{false};
  std::thread second([&] { engine->lead_while_waiting([&] { engine->post([] {}); }, [&] { return second_done.load(); }); });
  leader.join();  // the first leaves, while still no thread can start
  EXPECT_TRUE(leader.ticker().ran(second.get_id(), 3));
  // Done too, the second carries the other work on until that ends.
  second_done = true;
  leader.ticker().stop();
  second.join();
}

TEST_F(EngineLead, APostThatFindsNoLoopAndCanStartNoThreadIsRefused) {
  RefusedThreadStarts refused;
  auto held = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = held;
  bool ran = false;
  EXPECT_FALSE(engine->post([&ran, held = std::move(held)] { ran = true; }));
  EXPECT_TRUE(watch.expired());  // destroyed, not kept for later
  refused.lift();
  std::promise<void> later;
  EXPECT_TRUE(engine->post([&later] { later.set_value(); }));
  later.get_future().get();
  EXPECT_FALSE(ran);
}

TEST_F(EngineLead, ACallThatNoThreadCanRunFailsAtOnceOnTheCallingThread) {
  using testing::ChatStandin;
  using testing::ScriptedReply;
  ChatStandin server(ChatStandin::sequence({ScriptedReply::json(
      200, R"({"id":"r","object":"chat.completion","created":1,"model":"m","choices":[{"index":0,)"
           R"("message":{"role":"assistant","content":"hi"},"finish_reason":"stop"}]})")}));
  for (const char* proxy : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(proxy);
  auto client = ClientBuilder().bearer("test-token").base_url(server.base_url()).build();
  ASSERT_TRUE(client.has_value());
  core::ChatRequest request;
  request.model = "m";
  core::Message hello;
  hello.role = core::Role::User;
  hello.content = "hi";
  request.messages.push_back(hello);
  constexpr std::string_view kFailure = "http: no thread could be started to run the HTTP loop";

  RefusedThreadStarts refused;
  std::promise<ChatResult> completed;
  std::thread::id completed_on;
  client->create_async(request, [&](ChatResult result) {
    completed_on = std::this_thread::get_id();
    completed.set_value(std::move(result));
  });
  auto async_result = completed.get_future();
  ASSERT_EQ(async_result.wait_for(0s), std::future_status::ready);  // before create_async returned
  EXPECT_EQ(completed_on, std::this_thread::get_id());
  const ChatResult failed = async_result.get();
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().display(), kFailure);
  const ChatResult blocking = client->create(request);
  ASSERT_FALSE(blocking.has_value());
  EXPECT_EQ(blocking.error().display(), kFailure);
  auto stream = client->create_stream(request);
  ASSERT_FALSE(stream.has_value());
  EXPECT_EQ(stream.error().display(), kFailure);
  EXPECT_EQ(server.request_count(), 0u);

  refused.lift();
  const ChatResult answered = client->create(request);
  ASSERT_TRUE(answered.has_value()) << answered.error().display();
  EXPECT_EQ(server.request_count(), 1u);
}

}  // namespace
}  // namespace pellrun::client
