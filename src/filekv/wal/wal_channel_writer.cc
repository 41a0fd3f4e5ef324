#include "filekv/wal/wal_channel_writer.h"

#include <chrono>

namespace pellrun::filekv {

namespace {
// How often the thread looks for messages nobody drained (writers send
// without waking it, as they drain themselves); a stop wakes it at once.
constexpr std::chrono::milliseconds kIdleWait{5};
}  // namespace

WalChannelWriter::WalChannelWriter(std::size_t capacity, Drainer drainer)
    : WalChannelWriter(core::Channel<WalWriteMessage>::open(capacity), std::move(drainer)) {}

WalChannelWriter::WalChannelWriter(core::Channel<WalWriteMessage> channel, Drainer drainer)
    : sender_(std::move(channel.sender)),
      receiver_(std::move(channel.receiver)),
      drainer_(std::move(drainer)),
      worker_([this](std::stop_token stop) { run(stop); }) {}

WalChannelWriter::~WalChannelWriter() { stop(); }

SendStatus WalChannelWriter::try_send(WalWriteMessage& message) {
  SendStatus status = sender_.try_send(message, /*notify=*/false);
  if (status == SendStatus::Sent) counters_.messages_sent.fetch_add(1, std::memory_order_relaxed);
  if (status == SendStatus::Full) counters_.channel_full.fetch_add(1, std::memory_order_relaxed);
  return status;
}

void WalChannelWriter::run(const std::stop_token& stop) {
  const std::stop_callback wake(stop, [this] { receiver_.wake(); });
  while (!stop.stop_requested()) {
    const bool queued = receiver_.wait_nonempty(kIdleWait);
    if (stop.stop_requested()) break;
    if (queued) drainer_();
  }
  receiver_.close();
  drainer_();  // what was sent before the receiver closed
}

}  // namespace pellrun::filekv
