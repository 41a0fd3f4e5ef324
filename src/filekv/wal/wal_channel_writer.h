// WalChannelWriter: hands writes to a background thread that logs them.
//
// Writers send {key, value, digest, ticket} without waiting; the thread takes
// everything queued at once and gives it to the consumer (the engine), which
// logs the writes as batch records, applies them and completes each ticket.
// A writer is acknowledged only through its ticket, so nothing is reported
// written before it is logged. Release sets the shutdown flag, wakes and
// joins the thread; the thread consumes what is still queued before it
// returns. Thread-safe for any number of senders.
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
  // Called on the background thread with the messages in arrival order; it
  // must complete every ticket and then set the message's ticket to null.
  using Consumer = std::function<void(std::vector<WalWriteMessage>&)>;

  WalChannelWriter(std::size_t capacity, Consumer consumer);
  ~WalChannelWriter();
  WalChannelWriter(const WalChannelWriter&) = delete;
  WalChannelWriter& operator=(const WalChannelWriter&) = delete;

  // Sent (the message is moved), Full (counted, nothing moved) or
  // Disconnected (the thread is gone).
  SendStatus try_send(WalWriteMessage& message);

  const WalChannelCounters& counters() const { return *counters_; }

 private:
  void run();

  std::shared_ptr<Channel<WalWriteMessage>> channel_;
  std::shared_ptr<std::atomic<bool>> shutdown_;
  std::shared_ptr<WalChannelCounters> counters_;
  Consumer consumer_;
  std::mutex handle_mutex_;
  std::thread thread_;  // guarded by handle_mutex_
};

}  // namespace pellrun::filekv
