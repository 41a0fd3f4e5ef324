// WalChannelWriter: hands writes to a background thread that logs them.
//
// Writers send {key, value, digest, ticket} without waiting. The drainer
// (the engine) takes everything queued under its commit lock, logs the writes
// as batch records, applies them and completes each ticket. Writers run the
// drainer themselves right after sending (so concurrent writes share one
// record and one sync, with no thread hand-off); the background thread looks
// every few milliseconds for messages nobody drained and drains what is
// still queued at shutdown. A writer is acknowledged only through its
// ticket, so nothing is reported written before it is logged. Release sets
// the shutdown flag, wakes and joins the thread. Thread-safe for any number
// of senders.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "filekv/channel.h"

namespace pellrun::filekv {

class WriteTicket;

struct WalWriteMessage {
  std::string key;
  std::string value;
  std::uint64_t digest = 0;  // XXH3-64 of the value
  WriteTicket* ticket = nullptr;
};

struct WalChannelCounters {
  std::atomic<std::uint64_t> messages_sent{0};
  std::atomic<std::uint64_t> channel_full{0};
};

class WalChannelWriter {
 public:
  // Takes the queued messages (take_all) and completes every ticket it took.
  // Must outlive this writer.
  using Drainer = std::function<void()>;

  WalChannelWriter(std::size_t capacity, Drainer drainer);
  // Stops and joins the thread (see stop()).
  ~WalChannelWriter();
  WalChannelWriter(const WalChannelWriter&) = delete;
  WalChannelWriter& operator=(const WalChannelWriter&) = delete;

  // Sent (the message is moved), Full (counted, nothing moved) or
  // Disconnected (the thread is gone). Sending does not wake the thread.
  SendStatus try_send(WalWriteMessage& message);

  // Sets the shutdown flag, wakes the thread and joins it; the thread drains
  // what is queued before it returns. Idempotent.
  void stop();

  // Moves every queued message into `out` in arrival order, without waiting.
  void take_all(std::vector<WalWriteMessage>& out) { channel_->receive_all(out, std::chrono::milliseconds(0)); }
  std::size_t queued() const { return channel_->size(); }

  const WalChannelCounters& counters() const { return *counters_; }

 private:
  void run();

  std::shared_ptr<Channel<WalWriteMessage>> channel_;
  std::shared_ptr<std::atomic<bool>> shutdown_;
  std::shared_ptr<WalChannelCounters> counters_;
  Drainer drainer_;
  std::mutex handle_mutex_;
  std::thread thread_;  // guarded by handle_mutex_
};

}  // namespace pellrun::filekv
