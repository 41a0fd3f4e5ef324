// Binding a validated blueprint to the admitted request: the strict
// validation again, the lifecycle identity (a non-negative revision and the
// request's problem reference), every runtime reference filled in, and the
// immutable BlueprintBinding with the blueprint's identity. Pure.
#pragma once

#include <expected>
#include <span>
#include <string>

#include "contracts/strategy_binding.h"
#include "json/value.h"
#include "reasoning/blueprint/blueprint.h"

namespace pellrun::reasoning {

// The runtime side of a binding; copied exactly, untrimmed.
struct BlueprintBindingRequest {
  std::string problem_ref;
  std::string route_ref;
  std::string profile_ref;
  std::string request_id;
  std::string trace_id;
  std::string capability_snapshot_sha256;
};

// The binding, or exactly one group of findings: the validation's own, a
// single shape or revision finding, or the runtime-reference findings
// (LifecycleIdentityMismatch, no step) in field order.
std::expected<contracts::BlueprintBinding, Diagnostics> bind_request_blueprint(
    const json::Value& blueprint, std::span<const std::string> capability_names,
    const BlueprintBindingRequest& request);

}  // namespace pellrun::reasoning
