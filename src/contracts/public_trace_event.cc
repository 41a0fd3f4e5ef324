/*
 * Describes how a trace event maps to JSON and converts one by value. The field table drives
 * json::to_value, so a struct member missing from it would still count in equality but never reach
 * the output.
 */
#include "contracts/public_trace_event.h"

namespace pellrun::contracts {

const json::RecordDesc& PublicTraceEvent::json_record() {
  using R = PublicTraceEvent;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("PublicTraceEvent", json::Closed, {
        json::field<&R::sequence>("sequence"),
        json::field<&R::kind>("kind"),
        json::field<&R::summary>("summary"),
        json::field<&R::evidence_refs>("evidence_refs"),
        json::field<&R::node_id>("node_id").null_when_absent(),
    });
  });
  return desc;
}

json::Value public_trace_event_to_value(PublicTraceEvent event) {
  // The event is owned here and released when the conversion returns.
  return json::to_value(event);
}

}  // namespace pellrun::contracts
