// Declared tool arguments: when the public plan already states a tool's
// arguments, the compiled reason node that prepares them carries a
// "declared_tool_arguments" object mapping each of its slot keys to one
// argument object. Such a node is answered without a model call: the
// declared objects are checked (no answer-like member may hide in them) and
// committed as the artifact "runtime-declared-tool-arguments/v1", bound to
// the request and the node by a derivation reference.
//
// Pure functions; safe on any thread.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/port_error.h"
#include "json/value.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kDeclaredToolArgumentsSummary =
    "Brimsel materialized public blueprint-declared typed ToolPort arguments.";
inline constexpr std::string_view kDefaultDeclaredArgumentSource = "solution_blueprint_public_tool_intents";

struct DeclaredToolArguments {
  std::vector<std::string> derivation_refs;  // one "derivation-sha256://{binding hash}"
  std::string summary;                       // kDeclaredToolArgumentsSummary
  json::Value artifact;                      // the "runtime-declared-tool-arguments/v1" object

  friend bool operator==(const DeclaredToolArguments&, const DeclaredToolArguments&) = default;
};

// Nothing when the node has no "declared_tool_arguments" object or no
// output slot is a slot reference (the node then runs through the model).
// Otherwise every slot reference among `output_slots`, in order, must name
// a member of the declared object holding an object without answer-like
// members; refusals are InvalidInput:
//   "declared_tool_arguments_missing_slot" (ref)
//   "declared_tool_arguments_value_not_object" (ref)
//   "declared_tool_arguments_answer_like_field" ("{ref}:{path}")
// Declared members no slot names are ignored. The source text is the
// node's "declared_tool_arguments_source" when it is a string, else
// kDefaultDeclaredArgumentSource; it takes part in the binding hash.
std::expected<std::optional<DeclaredToolArguments>, core::PortError> materialize_declared_tool_arguments(
    std::string_view request_id, std::string_view node_id, const json::Value& node,
    std::span<const std::string> output_slots);

// The dotted path of the first answer-like member name (see
// reasoning::is_answer_like_key) in a depth-first walk: array elements in
// order (index as the segment), object members in key order, a member's
// name tested before its value is searched. Names are written as they
// stand. Nothing when there is none. Iterative: any depth is safe.
std::optional<std::string> find_answer_like_field(const json::Value& value);

}  // namespace pellrun::orchestrator
