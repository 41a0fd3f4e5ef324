#include "filekv/wal/wal_channel_writer.h"

#include <chrono>

#include "filekv/write_ticket.h"

namespace pellrun::filekv {

namespace {
// How long the idle thread sleeps before it looks at the shutdown flag again
// (release also wakes it at once).
constexpr std::chrono::milliseconds kIdleWait{50};
}  // namespace

WalChannelWriter::WalChannelWriter(std::size_t capacity, Consumer consumer)
    : channel_(std::make_shared<Channel<WalWriteMessage>>(capacity)),
      shutdown_(std::make_shared<std::atomic<bool>>(false)),
      counters_(std::make_shared<WalChannelCounters>()),
      consumer_(std::move(consumer)) {
  thread_ = std::thread([this] { run(); });
}

WalChannelWriter::~WalChannelWriter() {
  shutdown_->store(true, std::memory_order_release);
  channel_->wake();
  std::lock_guard lock(handle_mutex_);
  if (thread_.joinable()) thread_.join();
}

SendStatus WalChannelWriter::try_send(WalWriteMessage& message) {
  SendStatus status = channel_->try_send(message);
  if (status == SendStatus::Sent) counters_->messages_sent.fetch_add(1, std::memory_order_relaxed);
  if (status == SendStatus::Full) counters_->channel_full.fetch_add(1, std::memory_order_relaxed);
  return status;
}

void WalChannelWriter::run() {
  std::vector<WalWriteMessage> batch;
  auto consume = [&] {
    try {
      consumer_(batch);
    } catch (...) {
      // The consumer completes tickets itself; one that threw leaves its
      // writers waiting, so fail every ticket it may not have reached.
      for (auto& m : batch) {
        if (m.ticket != nullptr) m.ticket->fail(StoreError::message("WAL writer failed"));
        m.ticket = nullptr;
      }
    }
    batch.clear();
  };
  for (;;) {
    channel_->receive_all(batch, kIdleWait);
    if (!batch.empty()) {
      consume();
    } else if (shutdown_->load(std::memory_order_acquire)) {
      break;
    }
  }
  channel_->close_receiver();
  channel_->receive_all(batch, std::chrono::milliseconds(0));
  if (!batch.empty()) consume();
}

}  // namespace pellrun::filekv
