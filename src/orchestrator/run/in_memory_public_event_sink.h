// InMemoryPublicEventSink: the public event sink of one solve, a lock-guarded
// list of events in the order recorded. The runtime records into it; the
// solve facade reads it back after the run to build the public trace.
//
// Invariant: the stored sequence numbers increase strictly from first to
// last; the list only grows. Thread safety: record and events may be called
// from any thread; the context check and the redaction run before the lock,
// which is held only for the order check and the append (or the copy), and
// no other lock is taken while it is held.
#pragma once

#include <expected>
#include <mutex>
#include <vector>

#include "orchestrator/run/public_event_sink.h"

namespace pellrun::orchestrator {

class InMemoryPublicEventSink final : public PublicEventSink {
 public:
  InMemoryPublicEventSink() = default;

  // In this order: the context's own error when it is cancelled or past its
  // deadline (nothing recorded); every text of the event redacted (kind,
  // summary, each evidence reference, node id); IdempotencyConflict
  // "embedded_event_sequence_conflict" (message: the refused sequence in
  // decimal) when the sequence is not greater than the last recorded one.
  // The first event is accepted whatever its sequence.
  std::expected<void, core::PortError> record(const core::OperationContext& context,
                                              PublicTraceEvent event) override;

  // A copy of every stored event, in recorded order.
  std::expected<std::vector<PublicTraceEvent>, core::PortError> events() const;

 private:
  mutable std::mutex mutex_;
  std::vector<PublicTraceEvent> events_;  // guarded by mutex_
};

}  // namespace pellrun::orchestrator
