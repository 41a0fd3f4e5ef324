// The tool catalogue: the second stage of a run. It asks the tool port once
// for its capability names and derives every capability list the later
// stages use, the admitted request, the planner's problem record and the
// bounded tool contract digest that the planner prompt carries. Nothing is
// emitted; the run stays in Received.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/port_error.h"
#include "json/value.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/solve/run_entry.h"
#include "reasoning/planning/planner_prompt.h"

namespace pellrun::orchestrator {

// The capability names every model-driven run may use besides its tools.
inline constexpr std::string_view kModelCapability = "model.chat";
inline constexpr std::string_view kVerifierCapability = "verifier.process";

// The signature a request without one is planned under.
inline constexpr std::string_view kDefaultMathSignature = "general";

inline constexpr std::string_view kPlannerCapabilityRule =
    "Select capability names only from the planner capability list. Do not invent arguments in the blueprint "
    "unless they are explicitly derived from the public problem.";
inline constexpr std::string_view kRuntimeCapabilityRule =
    "Brimsel resolves the exact per-tool schema hash after blueprint validation and before every ToolPort "
    "dispatch.";

// Every list is sorted by bytes with duplicates removed.
struct ToolCatalogue {
  // The tool port's capability names.
  std::vector<std::string> run_capabilities;
  // The run capabilities plus the capability families they serve (the
  // domain router pairs each with availability exact).
  std::vector<std::string> router_availability_names;
  // The run capabilities plus "model.chat" and "verifier.process" (what
  // strategy selection sees).
  std::vector<std::string> strategy_capability_snapshot;
  // tool_contract_digest of the run capabilities.
  json::Value tool_contract_digest;
};

// The names sorted by bytes, duplicates removed.
std::vector<std::string> sorted_unique(std::vector<std::string> names);

// The five-member digest object {catalog_capabilities,
// catalog_capabilities_sha256 (canonical_json_sha256 of that array),
// catalog_capability_count, planner_rule, runtime_rule} of sorted, unique
// capability names.
json::Value tool_contract_digest(std::span<const std::string> run_capabilities);

// The lists and the digest from the names a tool port returned.
ToolCatalogue build_tool_catalogue(std::vector<std::string> capability_names);

// Asks the runtime's tool port for its capabilities with the root context
// and builds the catalogue. A PortError stops the run as NodeFailed
// {"planner", "tool_registry", error}.
std::expected<ToolCatalogue, SolveError> read_tool_catalogue(const RunScope& scope);

// A working copy of the request whose math signature is "general" when it
// is blank (Unicode White_Space); otherwise the signature stays untrimmed.
SolveRequest admit_request(const SolveRequest& request);

// "problem:{request_id}".
std::string problem_ref_of(std::string_view request_id);

// The planner's view of the admitted request: {problem_ref, problem, math
// signature}.
reasoning::PlannerRequest planner_problem(const SolveRequest& admitted);

}  // namespace pellrun::orchestrator
