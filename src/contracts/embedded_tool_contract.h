// Embedded tool contracts: the catalogue that a caller's tool callback
// returns, read straight from its JSON text. The readers check the shape
// only (member names, kinds, integer widths, presence, closed records); what
// a contract means is checked by the embedded tool port afterwards.
//
// Reading straight from text refuses a member given twice ("duplicate field
// `x`"), refuses an array form with more elements than members ("trailing
// comma" / "trailing characters"), and every message carries its line and
// column. All three records are closed and every member is required. Nothing
// is kept from a failed reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/port_error.h"
#include "core/validated_json.h"
#include "json/record.h"

namespace pellrun::contracts {

struct PublishedComplexityPolicy {
  std::string class_;  // JSON member "class"
  std::string handler_bound;
  std::size_t max_input_bytes = 0;
  std::size_t max_json_depth = 0;
  std::size_t max_json_nodes = 0;
  std::size_t max_output_bytes = 0;

  static const json::RecordDesc& json_record();
  friend bool operator==(const PublishedComplexityPolicy&, const PublishedComplexityPolicy&) = default;
};

struct PublishedDeadlinePolicy {
  std::string mode;
  std::uint64_t soft_deadline_ms = 0;
  bool hard_kill = false;

  static const json::RecordDesc& json_record();
  friend bool operator==(const PublishedDeadlinePolicy&, const PublishedDeadlinePolicy&) = default;
};

struct PublishedEmbeddedToolContract {
  std::string schema_version;
  std::string tool_id;
  std::string capability;
  std::string version;
  json::Value args_schema;
  json::Value result_schema;
  std::vector<std::string> preconditions;   // condition texts
  std::vector<std::string> postconditions;
  bool deterministic = false;
  bool idempotent = false;
  std::string side_effect_class;
  std::string trust_source;
  std::uint64_t timeout_ms = 0;
  std::vector<std::string> error_codes;
  std::string safety_class;
  PublishedComplexityPolicy complexity_policy;
  PublishedDeadlinePolicy deadline_policy;

  static const json::RecordDesc& json_record();
  // One contract from text holding exactly one contract (object or array
  // form) and whitespace.
  static std::expected<PublishedEmbeddedToolContract, json::ParseError> deserialize(std::string_view text);
  friend bool operator==(const PublishedEmbeddedToolContract&, const PublishedEmbeddedToolContract&) = default;
};

// The catalogue text: one JSON array of contracts and whitespace only, read
// in order; a top-level value that is not an array is "invalid type: ...,
// expected a sequence". The nesting limit counts from the outer array.
std::expected<std::vector<PublishedEmbeddedToolContract>, json::ParseError> read_embedded_tool_catalogue(
    std::string_view text);

// Catalogue form of decoding a ValidatedJson: the contracts, or Internal
// "validated_json_decode_failed" whose message is the reader's positioned
// message (redacted as every PortError message is).
std::expected<std::vector<PublishedEmbeddedToolContract>, core::PortError> decode_validated_catalogue(
    const core::ValidatedJson& catalogue);

}  // namespace pellrun::contracts
