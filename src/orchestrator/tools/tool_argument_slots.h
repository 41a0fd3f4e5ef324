// Tool-argument slots: how a tool node finds the argument object that the
// reason node before it prepared. The slot key is "tool_arguments:" followed
// by capability, blueprint step id and the tool intent's position, joined by
// ':'; the preparing node commits an object under that key whose
// "tool_arguments" member maps the key to the argument object, and the tool
// node names the key among its input_refs.
//
// Pure functions; no side effects; safe on any thread.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/port_error.h"
#include "core/validated_json.h"
#include "json/value.h"

namespace pellrun::orchestrator {

// True when the text is at least the 15 bytes "tool_arguments:" and begins
// with them (byte for byte, case-sensitive).
bool is_tool_argument_slot(std::string_view text) noexcept;

// The string items of an array that are slot references, in order.
std::vector<std::string_view> filter_tool_argument_input_refs(const json::Array& items);
// The texts that are slot references, in order.
std::vector<std::string_view> filter_tool_argument_refs(std::span<const std::string> texts);

// The pieces of a text split at every ':', empty pieces included (an empty
// text gives one empty piece).
std::vector<std::string_view> split_colon_parts(std::string_view text);

// The argument object of the tool node `node` calling `capability`, as
// compact JSON with members in key order. Every refusal is InvalidInput, in
// this order:
//   "tool_arguments_input_refs_invalid" "tool node input_refs must be an array"
//   "tool_arguments_slot_missing" (capability)      no slot reference
//   "tool_arguments_slot_ambiguous" (capability)    two or more
//   "tool_arguments_slot_invalid" (ref)             not three non-empty pieces
//                                                   after the prefix, or an
//                                                   index that is not an
//                                                   unsigned 64-bit decimal
//   "tool_arguments_capability_mismatch"            "slot {ref} does not bind
//                                                   capability {capability}"
//   "tool_arguments_artifact_missing" (ref)         nothing committed
//   "tool_arguments_mapping_missing" (ref)          no "tool_arguments" object
//   "tool_arguments_value_missing" (ref)            no entry for the ref
//   "tool_arguments_value_not_object" (ref)
// An encoding failure is returned unchanged.
std::expected<core::ValidatedJson, core::PortError> resolve_tool_argument_slot(const json::Value& node,
                                                                              std::string_view capability,
                                                                              const json::Object& committed);

}  // namespace pellrun::orchestrator
