// The contract validators of the compile boundary: the check that a bound
// blueprint is a valid solution blueprint (validate_solution_blueprint_contract,
// which the driver runs right before compilation) and the check of a
// compiled graph. Each hands back, or accepts into, a ValidatedContract: the
// document's compact text and the name of the validator that accepted it.
// Pure; safe on any thread.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "core/port_error.h"
#include "core/validated_json.h"
#include "json/parser.h"
#include "json/value.h"
#include "orchestrator/run/compile_port.h"

namespace pellrun::orchestrator {

// The names of the two validators, the only schema hashes produced.
inline constexpr std::string_view kValidatedBlueprintSchema = "algorithm-validated-solution-blueprint-v1";
inline constexpr std::string_view kValidatedGraphSchema = "algorithm-validated-blueprint-graph-v1";

// InvalidInput "invalid_contract_json" with the parser's message.
core::PortError contract_json_error(const json::ParseError& error);

// Parses `blueprint_text` (one JSON value, white space around it allowed;
// else contract_json_error) and runs the strict blueprint validation
// against `capabilities`: findings give InvalidInput
// "invalid_solution_blueprint" "blueprint validation failed with {n}
// diagnostic(s)"; otherwise the blueprint schema name.
std::expected<std::string, core::PortError> solution_blueprint_validator(std::span<const std::string> capabilities,
                                                                         std::string_view blueprint_text);

// Parses `graph_text` like the blueprint validator and requires the members
// "graph_id", "graph_hash", "nodes" and "edges" in this order (presence
// only; a value that is no object misses "graph_id"): InvalidInput
// "invalid_blueprint_graph" "compiled graph missing {member}"; otherwise
// the graph schema name.
std::expected<std::string, core::PortError> blueprint_graph_validator(std::string_view graph_text);

// The blueprint's compact text (parse_json_text; its errors unchanged)
// accepted by solution_blueprint_validator. Checks no context.
std::expected<ValidatedContract, core::PortError> validate_solution_blueprint_contract(
    const json::Value& blueprint, std::span<const std::string> capabilities);

// The contract of `json` accepted by the validator named `schema`.
ValidatedContract validated_contract(core::ValidatedJson json, std::string_view schema);

}  // namespace pellrun::orchestrator
