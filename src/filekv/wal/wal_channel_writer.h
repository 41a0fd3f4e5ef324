// WalChannelWriter: hands writes to a background thread that logs them.
//
// Writers send {key, value, digest, ticket} without waiting. The drainer
// (the engine) takes everything queued under its commit lock, logs the writes
// as batch records, applies them and completes each ticket. Writers run the
// drainer themselves right after sending (so concurrent writes share one
// record and one sync, with no thread hand-off); the background thread looks
// every few milliseconds for messages nobody drained and drains what is
// still queued at shutdown. A writer is acknowledged only through its
// ticket, so nothing is reported written before it is logged. Release
// requests the thread's stop, which wakes it, and joins it. Thread-safe for
// any number of senders.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/channel.h"
#include "core/scoped_worker.h"

namespace pellrun::filekv {

using core::SendStatus;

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

  // Stops the thread (which wakes at once) and joins it; the thread closes
  // the channel and drains what is queued before it returns. Idempotent and
  // thread-safe.
  void stop() { worker_.stop(); }

  // Moves every queued message into `out` in arrival order, without waiting.
  void take_all(std::vector<WalWriteMessage>& out) { receiver_.receive_all(out, std::chrono::milliseconds(0)); }
  std::size_t queued() const { return receiver_.size(); }

  const WalChannelCounters& counters() const { return counters_; }

 private:
  WalChannelWriter(core::Channel<WalWriteMessage> channel, Drainer drainer);
  void run(const std::stop_token& stop);

  core::Sender<WalWriteMessage> sender_;
  core::Receiver<WalWriteMessage> receiver_;
  WalChannelCounters counters_;
  Drainer drainer_;
  core::ScopedWorker worker_;  // last: its thread uses the members above
};

}  // namespace pellrun::filekv
