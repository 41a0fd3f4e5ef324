// Collection operations over graph documents, committed outputs and run
// records: each walks one list or object in a fixed order and builds a list
// by one rule; callers turn the lists into the sets and maps they need.
// Pure; they run on the calling thread.
#pragma once

#include <expected>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/port_error.h"
#include "core/validated_json.h"
#include "json/value.h"
#include "orchestrator/run/run_records.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/verification_status.h"
#include "reasoning/blueprint/blueprint.h"

namespace pellrun::orchestrator {

// The marker of a committed tool-argument reference.
inline constexpr std::string_view kToolArgumentsPrefix = "tool_arguments:";

// The string items of a graph member's array, in order; the first item that
// is not a string gives InvalidGraph naming `field`.
std::expected<std::vector<std::string>, SolveError> collect_graph_string_items(const json::Array& items,
                                                                               std::string_view field);

// For each name in order, the string items of the object's array member of
// that name; missing members, non-arrays and non-string items add nothing.
std::vector<std::string> collect_named_array_strings(const json::Object& object,
                                                     std::span<const std::string_view> names);

// The "output_slots" texts of every value in order; a value whose member is
// missing, not an array or holds a non-string adds nothing.
std::vector<std::string> collect_output_slots(std::span<const json::Value> values);

// The "to" texts of the edges whose "from" is `node_id` (both strings),
// borrowed from the edges, in edge order.
std::vector<std::string_view> edge_targets_from(std::span<const json::Value> edges, std::string_view node_id);

// Each member, in key order, paired with its value's compact JSON; the
// first encoding failure (Internal "json_encode_failed") ends the walk.
std::expected<std::vector<std::pair<std::string, core::ValidatedJson>>, core::PortError> encode_member_values(
    const json::Object& object);

// The node ids (obligation ids) of the records, in record order.
std::vector<std::string> verification_obligation_ids(std::span<const VerificationRecord> records);

// Each record's obligation id with its parsed status; the first status word
// parse_verification_status refuses ends the walk with its error.
std::expected<std::vector<std::pair<std::string, VerificationStatus>>, core::PortError>
verification_statuses_by_obligation(std::span<const VerificationRecord> records);

// The references that begin with "tool_arguments:" and name a committed
// output, each with a copy of that output, in reference order.
std::vector<std::pair<std::string, json::Value>> committed_tool_argument_refs(std::vector<std::string> refs,
                                                                              const json::Object& committed);

// One text per diagnostic: "{code}:{message}", or "{code}@{step}:{message}"
// when it names a step; the code by its variant name.
std::vector<std::string> format_validation_issues(const reasoning::Diagnostics& diagnostics);

// The texts of the set, in ascending order, that are not blank; kept
// untrimmed.
std::vector<std::string> non_blank_texts(std::set<std::string> texts);

}  // namespace pellrun::orchestrator
