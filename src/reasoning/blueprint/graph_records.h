// The building blocks of the executable graph: node and edge records, their
// identifier templates, member reads of blueprint objects, the canonical text
// of a JSON value and the four-lane FNV-1a graph hash over it, the errors of
// the compiler and of the proof-obligation lowering, and two queries on a
// step-dependency map. Pure value code; safe on any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "reasoning/blueprint/blueprint.h"

namespace pellrun::reasoning {

// Step id -> the step ids it depends on, in byte order of the step ids.
using StepDependencyMap = std::map<std::string, std::vector<std::string>, std::less<>>;
using StepIdSet = std::set<std::string, std::less<>>;

// The compiler's error.
struct BlueprintCompileError {
  enum class Kind : std::uint8_t { Validation, InvalidField };
  Kind kind = Kind::InvalidField;
  Diagnostics diagnostics;  // Validation only
  std::string field;        // InvalidField only

  static BlueprintCompileError validation(Diagnostics diagnostics);
  static BlueprintCompileError invalid_field(std::string field);
  // "blueprint validation failed with {} diagnostic(s)" or
  // "invalid blueprint field after validation: {}".
  std::string display() const;
  friend bool operator==(const BlueprintCompileError&, const BlueprintCompileError&) = default;
};

// The proof-obligation lowering's error.
struct ObligationLoweringError {
  enum class Kind : std::uint8_t { InvalidField, CapabilityUnavailable };
  Kind kind = Kind::InvalidField;
  std::string payload;  // a member name, or a capability name

  // "invalid blueprint field for verification obligations: {}" or
  // "required proof capability is unavailable: {}".
  std::string display() const;
  friend bool operator==(const ObligationLoweringError&, const ObligationLoweringError&) = default;
};

// "{step}:{kind}:{index}".
std::string graph_node_id(std::string_view step_id, std::string_view kind, std::uint64_t index);
// "tool_arguments:{capability}:{step}:{index}".
std::string tool_arguments_slot(std::string_view capability, std::string_view step_id, std::uint64_t index);
// "failure:{capability}:{step}:{index}".
std::string tool_failure_slot(std::string_view capability, std::string_view step_id, std::uint64_t index);

// The node record: node_id, source_step_id, kind, input_refs, output_slots,
// completion_condition, budget (copied), retry_policy {max_attempts: 2 for
// "tool", 3 for "reason" and "verify", else 1}, failure_policy {action:
// "abort"}, disclosure_level "public".
json::Value build_graph_node(std::string_view node_id, std::string_view source_step_id, std::string_view kind,
                             std::vector<std::string> input_refs, std::vector<std::string> output_slots,
                             std::string_view completion_condition, const json::Value& budget);

// Increments `counter`, then appends {edge_id "edge-{counter}", from, to,
// condition "upstream completed", on_status, priority 0}.
void push_graph_edge(json::Array& edges, std::uint64_t& counter, std::string_view from, std::string_view to,
                     std::string_view on_status);
void push_success_edge(json::Array& edges, std::uint64_t& counter, std::string_view from, std::string_view to);

// The member's text when it exists, is a string and is not empty; otherwise
// InvalidField carrying the member name.
std::expected<std::string_view, BlueprintCompileError> json_nonempty_str_field(const json::Object& object,
                                                                                std::string_view name);

// Compact JSON text with object members in byte order of their names.
std::string canonical_json_text(const json::Value& value);

// FNV-1a 64 of `text` from each offset in turn, each as 16 lower-case hex
// digits, concatenated.
std::string fnv1a_lanes_hex(std::string_view text, std::span<const std::uint64_t> offsets);
// FNV-1a 64 from the standard offset basis.
std::uint64_t fnv1a64(std::string_view text) noexcept;

// The graph hash: 64 hex digits over the canonical text of a copy whose
// "graph_hash" member is the empty string (added when absent; a non-object
// is hashed as it is). The document itself is not changed.
std::string graph_hash(const json::Value& graph);

// Step ids whose dependency list is empty, in ascending id order.
std::vector<std::string_view> root_step_ids(const StepDependencyMap& steps);
// Every dependency id (lists in ascending step order, each list in order)
// that is a member of `ids`.
std::vector<std::string_view> known_dependency_ids(const StepDependencyMap& steps, const StepIdSet& ids);

}  // namespace pellrun::reasoning
