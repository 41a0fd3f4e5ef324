// PublicEventSink: where the runtime records each public fact of a run as a
// PublicTraceEvent. The runtime numbers the events itself; the sink keeps
// them in order and refuses a sequence that does not grow.
//
// Sinks are shared (std::shared_ptr) for the life of one solve and must be
// safe to call from several threads of that solve at once.
#pragma once

#include <expected>

#include "contracts/public_trace_event.h"
#include "core/operation_context.h"
#include "core/port_error.h"

namespace pellrun::orchestrator {

using contracts::PublicTraceEvent;

class PublicEventSink {
 public:
  PublicEventSink() = default;
  PublicEventSink(const PublicEventSink&) = delete;
  PublicEventSink& operator=(const PublicEventSink&) = delete;
  virtual ~PublicEventSink() = default;

  // Keeps the event (consumed) or refuses it with a PortError; a refused
  // event is dropped and changes nothing.
  virtual std::expected<void, core::PortError> record(const core::OperationContext& context,
                                                      PublicTraceEvent event) = 0;
};

}  // namespace pellrun::orchestrator
