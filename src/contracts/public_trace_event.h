// PublicTraceEvent: one event of a run's public trace, converted to a JSON
// object for the delivery envelope (which adds the hash-chain members).
// Write-only: every member is always written; an absent node_id is null.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.h"

namespace pellrun::contracts {

struct PublicTraceEvent {
  std::uint64_t sequence = 0;
  std::string kind;
  std::string summary;
  std::vector<std::string> evidence_refs;
  std::optional<std::string> node_id;  // written as null when absent

  static const json::RecordDesc& json_record();
  friend bool operator==(const PublicTraceEvent&, const PublicTraceEvent&) = default;
};

// Converts the event, taking it over (it is released after the conversion).
json::Value public_trace_event_to_value(PublicTraceEvent event);

}  // namespace pellrun::contracts
