/*
 * Ties a blueprint to one runtime request by checking both sides and then copying their identities
 * into a single record. Failures of the blueprint itself return at once, because the later steps
 * read its members; problems in the request are collected so that the caller sees them together.
 * The record is built only when no finding remains.
 */
#include "reasoning/blueprint/request_binding.h"

#include <utility>

#include "core/text.h"
#include "reasoning/blueprint/blueprint_validator.h"

namespace pellrun::reasoning {

std::expected<contracts::BlueprintBinding, Diagnostics> bind_request_blueprint(
    const json::Value& blueprint, std::span<const std::string> capability_names,
    const BlueprintBindingRequest& request) {
  if (auto valid = validate_blueprint_signature(blueprint, capability_names); !valid) {
    return std::unexpected(std::move(valid.error()));
  }
  const auto* doc = blueprint.if_object();
  if (doc == nullptr) {
    return std::unexpected(Diagnostics{
        {BlueprintDiagnosticCode::InvalidShape, std::nullopt, "SolutionBlueprintV1 must be an object"}});
  }
  // A missing or non-string problem_ref becomes an empty view, which then differs from a non-blank
  // runtime reference and is reported as a mismatch.
  const json::Value* problem_ref = doc->find("problem_ref");
  const std::string_view blueprint_problem =
      problem_ref != nullptr && problem_ref->is_string() ? std::string_view(problem_ref->as_string()) : "";
  const json::Value* revision = doc->find("revision");
  if (revision == nullptr || !revision->is_u64()) {
    return std::unexpected(Diagnostics{BlueprintDiagnostic::lifecycle_identity_mismatch(
        "request-bound blueprint must declare a non-negative revision")});
  }

  Diagnostics out;
  // The blank test comes first so that a blank runtime reference gives one finding, not a mismatch
  // as well.
  if (core::is_blank(request.problem_ref)) {
    out.push_back(BlueprintDiagnostic::lifecycle_identity_mismatch("runtime problem_ref must be non-empty"));
  } else if (request.problem_ref != blueprint_problem) {
    out.push_back(BlueprintDiagnostic::lifecycle_identity_mismatch(
        "blueprint problem_ref does not match the admitted runtime problem"));
  }
  // The array order sets the order of the findings. Pointers avoid copying the strings, and a new
  // runtime reference needs both a row here and an assignment below.
  const std::pair<std::string_view, const std::string*> references[] = {
      {"route_ref", &request.route_ref},
      {"profile_ref", &request.profile_ref},
      {"request_id", &request.request_id},
      {"trace_id", &request.trace_id},
      {"capability_snapshot_sha256", &request.capability_snapshot_sha256},
  };
  for (const auto& [name, value] : references) {
    if (core::is_blank(*value)) {
      out.push_back(
          BlueprintDiagnostic::lifecycle_identity_mismatch("runtime " + std::string(name) + " must be non-empty"));
    }
  }
  if (!out.empty()) return std::unexpected(std::move(out));

  const json::Value* blueprint_id = doc->find("blueprint_id");
  contracts::BlueprintBinding binding;
  // A missing or non-string id is stored as an empty string, not reported here.
  binding.blueprint_id = blueprint_id != nullptr && blueprint_id->is_string() ? blueprint_id->as_string() : "";
  // Relies on the is_u64 test above, which has already returned for a missing or unsuitable
  // revision.
  binding.revision = revision->as_u64();
  binding.blueprint_identity = blueprint_identity(blueprint);
  binding.problem_ref = request.problem_ref;
  binding.route_ref = request.route_ref;
  binding.profile_ref = request.profile_ref;
  binding.request_id = request.request_id;
  binding.trace_id = request.trace_id;
  binding.capability_snapshot_sha256 = request.capability_snapshot_sha256;
  return binding;
}

}  // namespace pellrun::reasoning
