// Stored event: one line of a run's public event file, read straight from
// the line's text. An open record (undeclared members are skipped with their
// whole value, however deep); its four members are required; a member given
// twice is refused; messages carry line and column.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "json/record.h"

namespace pellrun::contracts {

struct StoredEvent {
  std::uint64_t sequence = 0;
  json::Value event;  // any value, null included
  std::string prev_hash;
  std::string event_hash;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StoredEvent&, const StoredEvent&) = default;
};

// One event from the text of one line (one value, then whitespace only).
std::expected<StoredEvent, json::ParseError> read_stored_event(std::string_view line);

}  // namespace pellrun::contracts
