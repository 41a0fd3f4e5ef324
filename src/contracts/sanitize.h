// The redaction round trip that every document leaving the runtime takes:
// value writer, JSON redaction, reader. What comes back holds no credential
// or private path in any text member, and still reads as the document; a
// document that does not read back (say a report whose confidence is not
// finite) is the caller's error, carried as the reader's message.
#pragma once

#include <expected>
#include <span>
#include <string_view>

#include "core/redaction.h"
#include "json/record.h"

namespace pellrun::contracts {

template <class T>
std::expected<T, json::ReadError> redaction_round_trip(const T& document,
                                                       std::span<const std::string_view> extra_secrets = {}) {
  return json::read<T>(core::redact_json_value(json::to_value(document), extra_secrets));
}

}  // namespace pellrun::contracts
