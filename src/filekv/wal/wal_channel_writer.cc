#include "filekv/wal/wal_channel_writer.h"

#include <chrono>


namespace pellrun::filekv {

namespace {
// How often the thread looks for undrained messages and the shutdown flag
// (release also wakes it at once).
constexpr std::chrono::milliseconds kIdleWait{5};
}  // namespace

WalChannelWriter::WalChannelWriter(std::size_t capacity, Drainer drainer)
    : channel_(std::make_shared<Channel<WalWriteMessage>>(capacity)),
      shutdown_(std::make_shared<std::atomic<bool>>(false)),
      counters_(std::make_shared<WalChannelCounters>()),
      drainer_(std::move(drainer)) {
  thread_ = std::thread([this] { run(); });
}

WalChannelWriter::~WalChannelWriter() { stop(); }

void WalChannelWriter::stop() {
  shutdown_->store(true, std::memory_order_release);
  channel_->wake();
  std::lock_guard lock(handle_mutex_);
  if (thread_.joinable()) thread_.join();
}

SendStatus WalChannelWriter::try_send(WalWriteMessage& message) {
  SendStatus status = channel_->try_send(message, /*notify=*/false);
  if (status == SendStatus::Sent) counters_->messages_sent.fetch_add(1, std::memory_order_relaxed);
  if (status == SendStatus::Full) counters_->channel_full.fetch_add(1, std::memory_order_relaxed);
  return status;
}

void WalChannelWriter::run() {
  for (;;) {
    const bool queued = channel_->wait_nonempty(kIdleWait);
    if (shutdown_->load(std::memory_order_acquire)) break;
    if (queued) drainer_();
  }
  channel_->close_receiver();
  drainer_();  // what was sent before the receiver closed
}

}  // namespace pellrun::filekv
