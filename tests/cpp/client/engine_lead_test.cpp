// A thread that waits for a call it starts runs the engine's loop itself
// when no loop runs: its tasks, and those other threads post meanwhile, run
// on it, and what is still pending when it leaves (a timer here) is carried
// on by an I/O thread. When a loop runs already, the thread only starts
// its call; while another thread leads the loop, it waits for its call
// inside the engine. Work that a callback hands off the leading thread runs
// on an I/O thread of the engine's own, which the leading thread leaves the
// loop to at once.
//
// When no thread can be started (the process's thread limit reached), no
// work waits on a loop that nothing runs and no leading thread waits for
// other calls: it runs the handed-off work itself, returns once its own
// call is done, and hands the loop to a thread that waits for a call of its
// own, or else ends the calls it carried with a clear error; a call that
// finds no loop running fails at once.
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
#include <set>
#include <string>
#include <thread>

#include "client/http/client.h"
#include "client/http/http_engine.h"
#include "support/chat_standin.h"

namespace pellrun::client {
namespace {

using namespace std::chrono_literals;
using testing::ChatStandin;
using testing::Gate;
using testing::RecordedRequest;
using testing::ScriptedReply;

// How long a test waits for an event at most: far beyond any run, so only
// a fault (a loop that nothing runs, a thread held by others' calls) meets
// it.
constexpr auto kEventBound = 30s;

constexpr std::string_view kNoLoopThread = "http: no thread could be started to run the HTTP loop";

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

template <class T>
bool ready_in_time(std::future<T>& future) {
  return future.wait_for(kEventBound) == std::future_status::ready;
}

// A stand-in chat service that answers every call with the call's own
// text, each reply held at a gate of its own until the test opens it
// (every gate opens as the service goes, so a failed test still ends).
class HeldService {
 public:
  HeldService() : server_([this](const RecordedRequest& request, std::size_t) { return reply_to(request); }) {
    for (const char* proxy : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(proxy);
  }
  ~HeldService() { open_all(); }

  Client client() const {
    auto built = ClientBuilder().bearer("test-token").base_url(server_.base_url()).build();
    EXPECT_TRUE(built.has_value());
    return std::move(*built);
  }
  static core::ChatRequest request(const std::string& text) {
    core::ChatRequest request;
    request.model = "m";
    core::Message message;
    message.role = core::Role::User;
    message.content = text;
    request.messages.push_back(message);
    return request;
  }
  // Whether the call with `text` reached the service within kEventBound.
  bool arrived(const std::string& text) {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, kEventBound, [&] { return arrived_.contains(text); });
  }
  void open(const std::string& text) { gate(text)->open(); }
  std::size_t request_count() const { return server_.request_count(); }
  void open_all() {
    std::lock_guard lock(mu_);
    for (auto& [text, gate] : gates_) gate->open();
  }

 private:
  std::shared_ptr<Gate> gate(const std::string& text) {
    std::lock_guard lock(mu_);
    auto& gate = gates_[text];
    if (!gate) gate = std::make_shared<Gate>(kEventBound);
    return gate;
  }
  ScriptedReply reply_to(const RecordedRequest& request) {
    // The one message's text, as the client writes it.
    const std::string marker = R"("content":")";
    const auto from = request.body.find(marker) + marker.size();
    const std::string text = request.body.substr(from, request.body.find('"', from) - from);
    ScriptedReply reply = ScriptedReply::json(
        200, R"({"id":"r","object":"chat.completion","created":1,"model":"m","choices":[{"index":0,)"
             R"("message":{"role":"assistant","content":")" + text + R"("},"finish_reason":"stop"}]})");
    reply.gate_before_head = gate(text);
    {
      std::lock_guard lock(mu_);
      arrived_.insert(text);
    }
    cv_.notify_all();
    return reply;
  }

  std::mutex mu_;
  std::condition_variable cv_;
  std::map<std::string, std::shared_ptr<Gate>> gates_;  // guarded by mu_
  std::set<std::string> arrived_;                       // guarded by mu_
  ChatStandin server_;                                  // last made, first gone
};

// A flag that a posted task sets: shared, as the task may run once the
// test's own frame is gone.
using Flag = std::shared_ptr<std::atomic<bool>>;
Flag make_flag() { return std::make_shared<std::atomic<bool>>(false); }
std::function<void()> setter(const Flag& flag) {
  return [flag] { *flag = true; };
}

// An awaitable call's outcome and the thread its completion ran on.
struct Completion {
  std::promise<std::pair<ChatResult, std::thread::id>> promise;
  std::future<std::pair<ChatResult, std::thread::id>> future = promise.get_future();
  std::function<void(ChatResult)> callback() {
    return [this](ChatResult result) { promise.set_value({std::move(result), std::this_thread::get_id()}); };
  }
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
          EXPECT_TRUE(HttpEngine::on_leading_thread());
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
  EXPECT_FALSE(HttpEngine::on_leading_thread());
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

TEST_F(EngineLead, AThreadThatStartsWaitingWhileAnotherLeadsReturnsOnceItsCallIsDone) {
  HeldService service;
  const Client client = service.client();
  std::promise<void> leading;
  const Flag own_done = make_flag();
  std::thread leader([&] {
    engine->lead_while_waiting([&] { leading.set_value(); }, [&] { return own_done->load(); });
  });
  leading.get_future().wait();
  service.open("answered");
  Completion answered;
  std::atomic<bool> answered_done{false};
  engine->lead_while_waiting(
      [&] {
        client.create_async(HeldService::request("answered"), [&, callback = answered.callback()](ChatResult result) {
          answered_done = true;
          callback(std::move(result));
        });
      },
      [&] { return answered_done.load(); });
  // It returned once its call was done, which the leading thread carried.
  EXPECT_TRUE(answered_done);
  ASSERT_TRUE(ready_in_time(answered.future));
  const auto [result, on] = answered.future.get();
  ASSERT_TRUE(result.has_value()) << result.error().display();
  EXPECT_EQ(result->first_message_text(), "answered");
  EXPECT_EQ(on, leader.get_id());
  engine->post(setter(own_done));
  leader.join();
}

TEST_F(EngineLead, WhenNoThreadCanStartWorkHandedOffTheLeadingThreadRunsThere) {
  const RefusedThreadStarts refused;
  std::atomic<bool> ran{false};
  std::thread::id ran_on;
  bool leading_there = false;
  bool handed_off = false;
  const bool may_complete = engine->lead_while_waiting(
      [&] {
        engine->post([&] {
          std::function<void()> work = [&] {
            ran_on = std::this_thread::get_id();
            leading_there = HttpEngine::on_leading_thread();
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
  EXPECT_TRUE(leading_there);  // so that its host keeps it clear of the caller's state
}

TEST_F(EngineLead, WhenNoThreadCanStartALeadingThreadReturnsOnceItsCallIsDoneAndTheCallsItCarriedFail) {
  HeldService service;
  const Client client = service.client();
  RefusedThreadStarts refused;
  Completion carried;
  const Flag own_done = make_flag();
  std::promise<void> returned;
  std::thread leader([&] {
    engine->lead_while_waiting([&] { client.create_async(HeldService::request("carried"), carried.callback()); },
                               [&] { return own_done->load(); });
    returned.set_value();
  });
  const auto finish = [&] {
    service.open_all();
    refused.lift();
    leader.join();
  };
  ASSERT_TRUE(service.arrived("carried")) << (finish(), "");
  engine->post(setter(own_done));  // the leading thread's own call ends
  auto left = returned.get_future();
  const bool returned_in_time = ready_in_time(left) && ready_in_time(carried.future);
  const std::thread::id leading_thread = leader.get_id();
  finish();
  ASSERT_TRUE(returned_in_time);  // not held by the call it carried, whose reply is held still
  const auto [result, on] = carried.future.get();
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().display(), kNoLoopThread);
  EXPECT_EQ(on, leading_thread);  // ended there, before it left
}

TEST_F(EngineLead, WhenNoThreadCanStartALeadingThreadHandsTheLoopToAThreadWaitingForItsCall) {
  HeldService service;
  const Client client = service.client();
  RefusedThreadStarts refused;
  std::promise<void> leading, leader_returned, waiting, waiter_returned;
  const Flag own_done = make_flag();
  std::thread leader([&] {
    engine->lead_while_waiting([&] { leading.set_value(); }, [&] { return own_done->load(); });
    leader_returned.set_value();
  });
  leading.get_future().wait();
  Completion carried, waited;
  client.create_async(HeldService::request("carried"), carried.callback());
  std::atomic<bool> waited_done{false}, asked{false};
  std::thread waiter([&] {
    engine->lead_while_waiting(
        [&] {
          client.create_async(HeldService::request("waited"), [&, callback = waited.callback()](ChatResult result) {
            waited_done = true;
            callback(std::move(result));
          });
        },
        [&] {
          // First asked as the thread starts waiting in the engine, under
          // its lock: the leading thread's leaving comes after that.
          if (!asked.exchange(true)) waiting.set_value();
          return waited_done.load();
        });
    waiter_returned.set_value();
  });
  const auto finish = [&] {
    service.open_all();
    refused.lift();
    engine->post(setter(own_done));
    leader.join();
    waiter.join();
    carried.future.wait_for(kEventBound);  // its completion uses this frame
  };
  auto waits = waiting.get_future();
  ASSERT_TRUE(ready_in_time(waits) && service.arrived("carried") && service.arrived("waited")) << (finish(), "");
  engine->post(setter(own_done));
  auto led = leader_returned.get_future();
  const bool leader_left = ready_in_time(led);
  // Both replies are still held: the waiting thread carries both calls on.
  service.open("carried");
  const bool carried_in_time = ready_in_time(carried.future);
  service.open("waited");
  auto waited_left = waiter_returned.get_future();
  const bool waiter_left = ready_in_time(waited_left);
  const std::thread::id waiting_thread = waiter.get_id();
  finish();
  EXPECT_TRUE(leader_left);
  ASSERT_TRUE(carried_in_time && waiter_left);
  const auto [carried_result, carried_on] = carried.future.get();
  ASSERT_TRUE(carried_result.has_value()) << carried_result.error().display();
  EXPECT_EQ(carried_result->first_message_text(), "carried");
  EXPECT_EQ(carried_on, waiting_thread);
  const auto [waited_result, waited_on] = waited.future.get();
  ASSERT_TRUE(waited_result.has_value()) << waited_result.error().display();
  EXPECT_EQ(waited_on, waiting_thread);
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
  HeldService service;
  service.open("hi");
  const Client client = service.client();
  const core::ChatRequest request = HeldService::request("hi");

  RefusedThreadStarts refused;
  std::promise<ChatResult> completed;
  std::thread::id completed_on;
  client.create_async(request, [&](ChatResult result) {
    completed_on = std::this_thread::get_id();
    completed.set_value(std::move(result));
  });
  auto async_result = completed.get_future();
  ASSERT_EQ(async_result.wait_for(0s), std::future_status::ready);  // before create_async returned
  EXPECT_EQ(completed_on, std::this_thread::get_id());
  const ChatResult failed = async_result.get();
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().display(), kNoLoopThread);
  const ChatResult blocking = client.create(request);
  ASSERT_FALSE(blocking.has_value());
  EXPECT_EQ(blocking.error().display(), kNoLoopThread);
  auto stream = client.create_stream(request);
  ASSERT_FALSE(stream.has_value());
  EXPECT_EQ(stream.error().display(), kNoLoopThread);
  EXPECT_EQ(service.request_count(), 0u);

  refused.lift();
  const ChatResult answered = client.create(request);
  ASSERT_TRUE(answered.has_value()) << answered.error().display();
  EXPECT_EQ(answered->first_message_text(), "hi");
  EXPECT_EQ(service.request_count(), 1u);
}

}  // namespace
}  // namespace pellrun::client
