#include "filekv/wal/wal_channel_writer.h"

#include <gtest/gtest.h>

#include <thread>

#include "filekv/write_ticket.h"

namespace pellrun::filekv {
namespace {

TEST(WalChannelWriter, FullChannelCountsAndKeepsTheMessage) {
  // A drainer that takes nothing leaves the queue full.
  WalChannelWriter writer(1, [] {});
  WalWriteMessage first{"k1", "v1", 1, nullptr};
  WalWriteMessage second{"k2", "v2", 2, nullptr};
  EXPECT_EQ(writer.try_send(first), SendStatus::Sent);
  EXPECT_EQ(writer.try_send(second), SendStatus::Full);
  EXPECT_EQ(second.key, "k2");  // not moved
  EXPECT_EQ(writer.counters().messages_sent.load(), 1u);
  EXPECT_EQ(writer.counters().channel_full.load(), 1u);
}

TEST(WalChannelWriter, ThreadDrainsWhatNobodyElseDidAndStopsPromptly) {
  std::vector<WalWriteMessage> taken;
  WalChannelWriter* self = nullptr;
  std::mutex mutex;
  WalChannelWriter writer(8, [&] {
    std::lock_guard lock(mutex);
    std::vector<WalWriteMessage> batch;
    self->take_all(batch);
    for (auto& m : batch) {
      if (m.ticket) m.ticket->complete();
      taken.push_back(std::move(m));
    }
  });
  self = &writer;
  WriteTicket ticket;
  WalWriteMessage m{"k", "v", 7, &ticket};
  ASSERT_EQ(writer.try_send(m), SendStatus::Sent);
  EXPECT_TRUE(ticket.wait().has_value());  // the thread's periodic look found it
  // The thread looks every few milliseconds even unwoken, so only a stop
  // that waits seconds (for something that does not come) can be told by
  // time; the bound is far above what a loaded machine takes.
  const auto start = std::chrono::steady_clock::now();
  writer.stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  WalWriteMessage late{"late", "v", 0, nullptr};
  EXPECT_EQ(writer.try_send(late), SendStatus::Disconnected);
  std::lock_guard lock(mutex);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].key, "k");
}

}  // namespace
}  // namespace pellrun::filekv
