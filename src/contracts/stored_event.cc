/*
 * Declares the JSON table of a stored event and turns one line of text into an event or a parse
 * error.
 */
#include "contracts/stored_event.h"

namespace pellrun::contracts {

const json::RecordDesc& StoredEvent::json_record() {
  using R = StoredEvent;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("StoredEvent", json::Open, {
        json::field<&R::sequence>("sequence"),
        json::field<&R::event>("event"),
        json::field<&R::prev_hash>("prev_hash"),
        json::field<&R::event_hash>("event_hash"),
    });
  });
  return desc;
}

std::expected<StoredEvent, json::ParseError> read_stored_event(std::string_view line) {
  // A parse failure comes back inside the expected, so test the result before using the event.
  return json::read_text<StoredEvent>(line);
}

}  // namespace pellrun::contracts
