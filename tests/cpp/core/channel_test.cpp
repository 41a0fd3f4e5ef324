#include "core/channel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace pellrun::core {
namespace {

using std::chrono::milliseconds;

TEST(ChannelTest, FullLeavesTheValueAndAGoneReceiverDisconnects) {
  auto [sender, receiver] = Channel<std::string>::open(1);
  std::string first = "first";
  std::string second = "second";
  EXPECT_EQ(sender.try_send(first), SendStatus::Sent);
  EXPECT_EQ(sender.try_send(second), SendStatus::Full);
  EXPECT_EQ(second, "second");  // not moved from
  EXPECT_EQ(receiver.size(), 1u);
  EXPECT_EQ(receiver.receive(), std::optional<std::string>("first"));
  receiver.close();
  EXPECT_EQ(sender.try_send(second), SendStatus::Disconnected);
  EXPECT_EQ(sender.send(second), SendStatus::Disconnected);
  EXPECT_EQ(second, "second");
}

TEST(ChannelTest, EndsOfNoChannel) {
  Sender<int> sender;
  Receiver<int> receiver;
  int value = 1;
  EXPECT_EQ(sender.try_send(value), SendStatus::Disconnected);
  EXPECT_EQ(receiver.receive(), std::nullopt);
  EXPECT_TRUE(receiver.senders_gone());
}

// Copies count as senders; moved-from ones do not. The receiver sees the
// end only when the last sender has gone, after everything queued.
TEST(ChannelTest, ClosesForTheReceiverWhenTheLastSenderGoes) {
  auto [sender, receiver] = Channel<int>::open(8);
  Sender<int> copy = sender;
  Sender<int> moved = std::move(sender);
  int value = 7;
  ASSERT_EQ(copy.try_send(value), SendStatus::Sent);
  copy = Sender<int>();  // one sender left: `moved`
  EXPECT_FALSE(receiver.senders_gone());
  moved = Sender<int>();
  EXPECT_TRUE(receiver.senders_gone());
  EXPECT_EQ(receiver.receive(), std::optional<int>(7));
  EXPECT_EQ(receiver.receive(), std::nullopt);
}

// Many threads send through their own copies into a small channel (so they
// wait for room); one receiver takes everything, in each sender's order,
// and sees the end once every sender is done.
TEST(ChannelTest, ManySendersOneReceiver) {
  constexpr int kSenders = 6;
  constexpr int kEach = 2000;
  auto [sender, receiver] = Channel<std::pair<int, int>>::open(4);
  std::vector<std::thread> threads;
  for (int s = 0; s < kSenders; ++s) {
    threads.emplace_back([mine = sender, s] {
      for (int i = 0; i < kEach; ++i) {
        std::pair<int, int> value{s, i};
        ASSERT_EQ(mine.send(value), SendStatus::Sent);
      }
    });
  }
  sender = Sender<std::pair<int, int>>();  // only the threads' copies remain
  std::map<int, int> next;
  int received = 0;
  while (auto value = receiver.receive()) {
    EXPECT_EQ(value->second, next[value->first]) << "sender " << value->first;
    next[value->first] = value->second + 1;
    ++received;
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(received, kSenders * kEach);
}

TEST(ChannelTest, SenderWaitingForRoomWakesWhenTheReceiverCloses) {
  auto [sender, receiver] = Channel<int>::open(1);
  int filler = 0;
  ASSERT_EQ(sender.try_send(filler), SendStatus::Sent);
  std::promise<SendStatus> status;
  std::thread blocked([&sender, &status] {
    int value = 1;
    status.set_value(sender.send(value));  // waits: the channel is full
  });
  receiver.close();
  EXPECT_EQ(status.get_future().get(), SendStatus::Disconnected);
  blocked.join();
}

TEST(ChannelTest, ReceiveAllTakesEverythingAndWakeEndsTheWait) {
  auto [sender, receiver] = Channel<int>::open(8);
  for (int i = 0; i < 3; ++i) {
    int value = i;
    ASSERT_EQ(sender.try_send(value, /*notify=*/false), SendStatus::Sent);
  }
  std::vector<int> out{-1};
  EXPECT_EQ(receiver.receive_all(out, milliseconds(0)), 3u);
  EXPECT_EQ(out, (std::vector<int>{-1, 0, 1, 2}));
  // A wake with nobody waiting ends the next wait at once.
  receiver.wake();
  EXPECT_EQ(receiver.receive_all(out, std::chrono::hours(1)), 0u);
  EXPECT_FALSE(receiver.wait_nonempty(milliseconds(0)));

  std::latch waiting(1);
  std::thread waker([&] {
    waiting.wait();
    receiver.wake();
  });
  waiting.count_down();
  EXPECT_FALSE(receiver.wait_nonempty(std::chrono::hours(1)));  // ended by the wake
  waker.join();
}

TEST(ChannelTest, ReceiverWaitingForAValueWakesWhenTheLastSenderGoes) {
  auto [sender, receiver] = Channel<int>::open(2);
  std::promise<std::optional<int>> got;
  std::thread waiting([&receiver, &got] { got.set_value(receiver.receive()); });
  sender = Sender<int>();
  EXPECT_EQ(got.get_future().get(), std::nullopt);
  waiting.join();
}

}  // namespace
}  // namespace pellrun::core
