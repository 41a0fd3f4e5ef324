/*
 * Derives everything later stages need to know about the available tools from one reading of the
 * tool port, and prepares the request and planner problem. The port's names are first sorted and
 * made distinct; the router names, the strategy snapshot and the contract digest are then built
 * from that one list, so they cannot disagree about it. Request admission is separate and has to
 * precede planner_problem, which copies the signature without defaulting it.
 */
#include "orchestrator/solve/tool_catalogue.h"

#include <algorithm>

#include "core/sort_unique.h"
#include "core/text.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/solve/stage_failures.h"
#include "reasoning/analysis/domain_router.h"

namespace pellrun::orchestrator {

std::vector<std::string> sorted_unique(std::vector<std::string> names) {
  core::sort_unique(names);
  return names;
}

// Expects names already sorted and distinct: the hash and the count are taken over the list as
// given, so another order or a repeated name would change the digest.
json::Value tool_contract_digest(std::span<const std::string> run_capabilities) {
  json::Array capabilities;
  capabilities.reserve(run_capabilities.size());
  for (const std::string& name : run_capabilities) capabilities.emplace_back(name);
  json::Value array(std::move(capabilities));
  // Must be computed before the array is moved into the digest below.
  std::string hash = canonical_json_sha256(array);

  json::Object digest;
  digest.insert_or_assign("catalog_capabilities", std::move(array));
  digest.insert_or_assign("catalog_capabilities_sha256", std::move(hash));
  digest.insert_or_assign("catalog_capability_count", static_cast<std::uint64_t>(run_capabilities.size()));
  digest.insert_or_assign("planner_rule", kPlannerCapabilityRule);
  digest.insert_or_assign("runtime_rule", kRuntimeCapabilityRule);
  return json::Value(std::move(digest));
}

ToolCatalogue build_tool_catalogue(std::vector<std::string> capability_names) {
  ToolCatalogue catalogue;
  catalogue.run_capabilities = sorted_unique(std::move(capability_names));

  // Copied, not moved, because the plain list is still needed for the snapshot and the digest. A
  // family that shares a capability's name collapses in the final sort: names a, b with families
  // b, c give a, b, c.
  std::vector<std::string> router_names = catalogue.run_capabilities;
  for (std::string& family : reasoning::available_capability_families(catalogue.run_capabilities)) {
    router_names.push_back(std::move(family));
  }
  catalogue.router_availability_names = sorted_unique(std::move(router_names));

  // The model and verifier names are added to the snapshot alone; the digest, and so its hash and
  // count, covers just what the port listed.
  std::vector<std::string> strategy_names = catalogue.run_capabilities;
  strategy_names.emplace_back(kModelCapability);
  strategy_names.emplace_back(kVerifierCapability);
  catalogue.strategy_capability_snapshot = sorted_unique(std::move(strategy_names));

  catalogue.tool_contract_digest = tool_contract_digest(catalogue.run_capabilities);
  return catalogue;
}

// A port failure stops here with its PortError kept. An empty list is not an error at this point
// and gives a catalogue without run capabilities.
std::expected<ToolCatalogue, SolveError> read_tool_catalogue(const RunScope& scope) {
  auto names = scope.runtime.tool_port().capabilities(scope.root);
  if (!names) return std::unexpected(tool_registry_failure(std::move(names).error()));
  return build_tool_catalogue(std::move(*names));
}

// Works on a copy, so the caller's request keeps its blank signature. A signature that is not
// blank passes through unchanged, without being validated.
SolveRequest admit_request(const SolveRequest& request) {
  SolveRequest admitted = request;
  if (core::is_blank(admitted.math_signature)) admitted.math_signature = std::string(kDefaultMathSignature);
  return admitted;
}

std::string problem_ref_of(std::string_view request_id) { return "problem:" + std::string(request_id); }

reasoning::PlannerRequest planner_problem(const SolveRequest& admitted) {
  return reasoning::PlannerRequest{
      .problem_ref = problem_ref_of(admitted.request_id),
      .problem = admitted.problem,
      .math_signature_prior = admitted.math_signature,
  };
}

}  // namespace pellrun::orchestrator
