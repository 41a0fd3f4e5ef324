// The run manifest of a finished run: which run and trace, from which
// commit, source snapshot and platform, with which model label, profile,
// strategy and budgets, which tools and verifier decisions, when it started
// and finished, and the digests of its artifacts. The solve facade builds it
// only when it archives the run to a file trace; nothing reads it back.
//
// A pure function of its inputs and of the two build variables at the time
// of the call (through the lookup); it cannot fail. Safe on any thread.
#pragma once

#include <string>
#include <string_view>

#include "contracts/run_manifest.h"
#include "core/utc_time.h"
#include "json/value.h"
#include "orchestrator/delivery/build_provenance.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/solve/canonical_run_result.h"

namespace pellrun::orchestrator {

// "YYYY-MM-DDTHH:MM:SS[.fff|.ffffff|.fffffffff]+00:00": the fewest of 3, 6
// or 9 fraction digits that hold the time exactly, none for whole seconds.
std::string manifest_time_text(core::UtcTime time);

// The effective configuration block: strategy_config_ref,
// portfolio_routing (null without a typed route decision), request_budget
// {limits, usage} at full unsigned width, local_cost_model, runtime,
// verifier (decision count and statuses in order), strategy_patch_policy
// (patch count) and state_policy.
json::Object manifest_effective_config(const CanonicalRunResult& run);

// The tool versions block: per capability named by the tool transactions,
// {"contract_versions": distinct versions in first-seen order,
// "transactions": one {attempt, call_id, committed, contract_hash, node_id,
// run_id, trace_id, transaction_hash} per transaction, in order}.
json::Object manifest_tool_versions(const CanonicalRunResult& run);

// The manifest of `run`: run_id the request's run id (else its request
// id), trace_id `trace_id`, commit and source snapshot from `lookup`, model
// `model_label`, profile "competition-blueprint-v1", the strategy
// configuration hash, limits and usage (saturated to signed 64 bits), the
// two blocks above, the platform fingerprint, the two times, and the
// artifact digests "executable_graph", "solution_blueprint",
// "state_policy", "strategy_patches" and "strategy_profile"
// ({config_hash, config_ref, routing}).
contracts::RunManifestV1 build_run_manifest(const SolveRequest& request, std::string_view trace_id,
                                            std::string_view model_label, const CanonicalRunResult& run,
                                            core::UtcTime started_at, core::UtcTime finished_at,
                                            const EnvironmentLookup& lookup = process_environment_lookup());

}  // namespace pellrun::orchestrator
