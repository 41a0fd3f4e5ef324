/*
 * Owns each incoming event by value, rewrites its texts in place and appends it under the lock, so
 * the list receives only texts that went through redaction.
 */
#include "orchestrator/run/in_memory_public_event_sink.h"

#include <string>

#include "core/redaction.h"

namespace pellrun::orchestrator {

std::expected<void, core::PortError> InMemoryPublicEventSink::record(const core::OperationContext& context,
                                                                     PublicTraceEvent event) {
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  event.kind = core::redact_secrets(event.kind);
  event.summary = core::redact_secrets(event.summary);
  for (std::string& ref : event.evidence_refs) ref = core::redact_secrets(ref);
  if (event.node_id) event.node_id = core::redact_secrets(*event.node_id);

  std::lock_guard lock(mutex_);
  // Comparing with the last element is enough because the list is already strictly increasing.
  // After 3 and 7, both 5 and a repeated 7 are refused, while 9 is accepted: gaps are allowed.
  if (!events_.empty() && events_.back().sequence >= event.sequence) {
    return std::unexpected(core::PortError(core::PortErrorKind::IdempotencyConflict,
                                           "embedded_event_sequence_conflict", std::to_string(event.sequence)));
  }
  events_.push_back(std::move(event));
  return {};
}

std::expected<std::vector<PublicTraceEvent>, core::PortError> InMemoryPublicEventSink::events() const {
  std::lock_guard lock(mutex_);
  // The copy is made before the guard releases the mutex, so later appends cannot disturb it.
  return events_;
}

}  // namespace pellrun::orchestrator
