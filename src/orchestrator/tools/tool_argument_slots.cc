/*
 * Recognises tool argument slot references and follows one to the argument object it names. A
 * reference is a fixed prefix followed by three colon-separated pieces. The resolver filters the
 * node's input references, insists on exactly one, checks its shape and capability, and only then
 * looks into the committed outputs. The filters and the splitter return views into the caller's
 * text, which must outlive them.
 */
#include "orchestrator/tools/tool_argument_slots.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>

#include "core/text.h"
#include "orchestrator/run/graph_collections.h"

namespace pellrun::orchestrator {

namespace {

// Capability, step id and intent position.
constexpr std::size_t kSlotPieces = 3;

// The message is the capability while no single reference has been chosen, and the reference
// itself afterwards.
core::PortError slot_error(std::string_view code, std::string_view message) {
  return core::PortError(core::PortErrorKind::InvalidInput, code, message);
}

// An unsigned 64-bit decimal: one optional leading '+', then digits only
// (leading zeros allowed), at most 18446744073709551615.
bool is_u64_decimal(std::string_view text) noexcept {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  std::uint64_t value = 0;
  for (char c : text) {
    if (!core::is_ascii_digit(c)) return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests for overflow before multiplying, since unsigned arithmetic would wrap silently. With
    // value 1844674407370955161 a next digit 5 passes, as the bound is the same number; a 6 lowers
    // the bound to 1844674407370955160 and is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

// Expects a reference that already passed is_tool_argument_slot, because the prefix is cut off by
// length without being compared. After the prefix, "search:s1:0" is accepted; "search::0" fails on
// its empty piece and "search:a:b:0" on having four.
bool is_well_formed_slot(std::string_view ref) {
  const std::vector<std::string_view> pieces = split_colon_parts(ref.substr(kToolArgumentsPrefix.size()));
  if (pieces.size() != kSlotPieces) return false;
  for (std::string_view piece : pieces) {
    if (piece.empty()) return false;
  }
  return is_u64_decimal(pieces[2]);
}

}  // namespace

bool is_tool_argument_slot(std::string_view text) noexcept { return text.starts_with(kToolArgumentsPrefix); }

// Items that are not strings or lack the prefix are skipped, not reported. Order and duplicates
// are kept, which the resolver's ambiguity check relies on.
std::vector<std::string_view> filter_tool_argument_input_refs(const json::Array& items) {
  std::vector<std::string_view> refs;
  for (const json::Value& item : items) {
    if (item.is_string() && is_tool_argument_slot(item.as_string())) refs.emplace_back(item.as_string());
  }
  return refs;
}

std::vector<std::string_view> filter_tool_argument_refs(std::span<const std::string> texts) {
  std::vector<std::string_view> refs;
  for (const std::string& text : texts) {
    if (is_tool_argument_slot(text)) refs.emplace_back(text);
  }
  return refs;
}

// Yields one piece more than there are colons, keeping empty ones: "a::b" gives "a", "" and "b",
// and empty text gives one empty piece. The result is therefore never empty, so front() on it is
// valid.
std::vector<std::string_view> split_colon_parts(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) break;
    pieces.push_back(text.substr(0, colon));
    text.remove_prefix(colon + 1);
  }
  pieces.push_back(text);
  return pieces;
}

std::expected<core::ValidatedJson, core::PortError> resolve_tool_argument_slot(const json::Value& node,
                                                                              std::string_view capability,
                                                                              const json::Object& committed) {
  const json::Value* input_refs = node.find("input_refs");
  if (input_refs == nullptr || !input_refs->is_array()) {
    return std::unexpected(slot_error("tool_arguments_input_refs_invalid", "tool node input_refs must be an array"));
  }
  const std::vector<std::string_view> refs = filter_tool_argument_input_refs(input_refs->as_array());
  if (refs.empty()) return std::unexpected(slot_error("tool_arguments_slot_missing", capability));
  // Duplicates count, so the same reference listed twice is ambiguous too.
  if (refs.size() > 1) return std::unexpected(slot_error("tool_arguments_slot_ambiguous", capability));
  const std::string_view ref = refs.front();
  if (!is_well_formed_slot(ref)) return std::unexpected(slot_error("tool_arguments_slot_invalid", ref));
  // Runs after the shape check, so the first piece is known to be non-empty. It stops a node from
  // using arguments prepared for another capability.
  if (split_colon_parts(ref.substr(kToolArgumentsPrefix.size())).front() != capability) {
    return std::unexpected(core::PortError::with_format(core::PortErrorKind::InvalidInput,
                                                        "tool_arguments_capability_mismatch",
                                                        "slot {} does not bind capability {}", ref, capability));
  }
  const json::Value* artifact = committed.find(ref);
  if (artifact == nullptr) return std::unexpected(slot_error("tool_arguments_artifact_missing", ref));
  const json::Value* mapping = artifact->find("tool_arguments");
  if (mapping == nullptr || !mapping->is_object()) {
    return std::unexpected(slot_error("tool_arguments_mapping_missing", ref));
  }
  // The full reference, prefix included, is the key twice: first in the committed outputs, then
  // inside that artifact's `tool_arguments` object.
  const json::Value* arguments = mapping->find(ref);
  if (arguments == nullptr) return std::unexpected(slot_error("tool_arguments_value_missing", ref));
  if (!arguments->is_object()) return std::unexpected(slot_error("tool_arguments_value_not_object", ref));
  return core::encode_json(*arguments);
}

}  // namespace pellrun::orchestrator
