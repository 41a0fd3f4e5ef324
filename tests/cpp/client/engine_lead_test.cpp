// A thread that waits for a call it starts runs the engine's loop itself
// when no loop runs: its tasks, and those other threads post meanwhile, run
// on it, and what is still pending when it leaves (a timer here) is carried
// on by an I/O thread. When a loop runs already, the thread only starts
// its call. Each test runs in a fresh process, where the engine is idle
// until its first post.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "client/http/http_engine.h"

namespace pellrun::client {
namespace {

using namespace std::chrono_literals;

TEST(EngineLead, AWaitingThreadRunsTheIdleLoopAndHandsOverWhatIsLeft) {
  auto engine = HttpEngine::shared();
  const std::thread::id leader = std::this_thread::get_id();
  std::thread::id own_task, other_task;
  std::atomic<bool> own_done{false}, other_done{false};
  std::promise<std::thread::id> timer_ran;
  std::thread poster;
  engine->lead_while_waiting(
      [&] {
        engine->post([&] {
          own_task = std::this_thread::get_id();
          EXPECT_TRUE(engine->on_io_thread());
          engine->add_timer(HttpEngine::Clock::now() + 20ms,
                            [&] { timer_ran.set_value(std::this_thread::get_id()); });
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
  poster.join();
  EXPECT_EQ(own_task, leader);
  EXPECT_EQ(other_task, leader);
  EXPECT_FALSE(engine->on_io_thread());
  const std::thread::id carried_on = timer_ran.get_future().get();
  EXPECT_NE(carried_on, leader);
}

TEST(EngineLead, AThreadThatFindsTheLoopRunningOnlyStartsItsCall) {
  auto engine = HttpEngine::shared();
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

}  // namespace
}  // namespace pellrun::client
