// A thread that waits for a call it starts runs the engine's loop itself
// when no loop runs: its tasks, and those other threads post meanwhile, run
// on it, and what is still pending when it leaves (a timer here) is carried
// on by an I/O thread. When a loop runs already, the thread only starts
// its call. Work that a callback hands off the leading thread runs on an
// I/O thread of the engine's own, which the leading thread leaves the loop
// to at once. Each test runs in a fresh process, where the engine is idle
// until its first post.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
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

TEST(EngineLead, WorkHandedOffTheLeadingThreadRunsOnAThreadOfTheEnginesOwn) {
  auto engine = HttpEngine::shared();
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
