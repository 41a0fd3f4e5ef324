// The blueprint compiler: a validated SolutionBlueprintV1 becomes the
// ExecutableGraph document of reason, tool, verify and synthesize nodes,
// joined by numbered edges, with its entry nodes, the single terminal node
// "synthesize:final" and the graph hash. Pure: equal inputs give
// byte-identical graphs on any thread.
#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>

#include "json/value.h"
#include "reasoning/blueprint/graph_records.h"

namespace pellrun::reasoning {

// Validates the blueprint first (Validation with all findings), then reads
// it; a member not as validation guarantees gives InvalidField with its name.
// The blueprint is not changed; the graph holds copies.
std::expected<json::Value, BlueprintCompileError> compile_blueprint_graph(
    const json::Value& blueprint, std::span<const std::string> capability_names);

// The fewest nodes compile_blueprint_graph makes of the blueprint, whatever
// becomes of its tool intents: a reason and a verify node per element of
// "steps" (none when it is missing or not an array), then "verify:terminal"
// and "synthesize:final". Needs no validation; reads only the step count.
std::size_t minimum_graph_nodes(const json::Value& blueprint) noexcept;

}  // namespace pellrun::reasoning
