// Delivery envelope: how one completed solve is handed back to the Python
// caller: the public result, the public trace, the runtime evidence (what
// the run was bound to, what it consumed, which module won and why it
// stopped) and a version text.
//
// These records have one JSON operation, the value writer (json::to_value).
// A JSON value keeps every object's members in ascending byte order of their
// names, so the compact text of the envelope (and the dictionary the caller
// gets from it) has sorted keys at every depth. Every member is always
// written: absent optional texts and counts become null. Unsigned counters
// are written at their full width.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/budget.h"
#include "contracts/competition_result.h"
#include "contracts/routing_decisions.h"
#include "contracts/strategy_binding.h"
#include "json/record.h"

namespace pellrun::contracts {

// The version text of every envelope the delivery code builds.
inline constexpr std::string_view kCanonicalDeliveryVersion = "canonical-delivery-v1";

// Where the token counts of the usage come from.
enum class ProviderTokenUsageSource : std::uint8_t { ProviderResponse, OfficialClientUnavailable };

constexpr auto json_spellings(ProviderTokenUsageSource) {
  using E = ProviderTokenUsageSource;
  return json::spellings<E>(
      {{E::ProviderResponse, "provider_response"}, {E::OfficialClientUnavailable, "official_client_unavailable"}});
}

struct CanonicalDeliveryUsage {
  std::uint64_t tokens = 0;
  std::optional<std::uint64_t> input_tokens;     // null when absent
  std::optional<std::uint64_t> output_tokens;    // null when absent
  std::optional<std::uint64_t> provider_tokens;  // null when absent
  ProviderTokenUsageSource token_usage_source = ProviderTokenUsageSource::ProviderResponse;
  std::uint64_t tool_calls = 0;
  std::uint64_t nodes = 0;
  std::uint64_t wall_time_ms = 0;
  std::uint64_t cost_micro_usd = 0;
  std::string cost_usage_source;
  std::string cost_model_version;
  std::uint32_t model_calls = 0;
  std::uint32_t verifier_calls = 0;

  static const json::RecordDesc& json_record();
  friend bool operator==(const CanonicalDeliveryUsage&, const CanonicalDeliveryUsage&) = default;
};

struct CanonicalFallbackEvidence {
  bool used = false;
  bool escalated = false;
  std::optional<std::string> configured_module;  // null when absent
  std::vector<std::string> executed_nodes;

  static const json::RecordDesc& json_record();
  friend bool operator==(const CanonicalFallbackEvidence&, const CanonicalFallbackEvidence&) = default;
};

struct CanonicalWinnerEvidence {
  std::optional<std::string> branch_id;  // null when absent
  std::string source;
  std::string module;
  std::string status;
  std::vector<std::string> evidence_refs;

  static const json::RecordDesc& json_record();
  friend bool operator==(const CanonicalWinnerEvidence&, const CanonicalWinnerEvidence&) = default;
};

// The price the local admission budget charges for reserved tokens.
struct LocalAdmissionCostModel {
  std::string source;
  std::string version;
  std::uint64_t micro_usd_per_million_reserved_tokens = 0;  // millionths of a US dollar

  // The one model the solve driver uses: "local_admission_budget",
  // "local-reserved-token-ceiling-v1", 10000000. Cannot fail.
  static LocalAdmissionCostModel default_model();

  static const json::RecordDesc& json_record();
  friend bool operator==(const LocalAdmissionCostModel&, const LocalAdmissionCostModel&) = default;
};

// The candidate counters of one strategy module.
struct CanonicalModuleUsage {
  std::uint64_t candidates = 0;
  std::uint64_t passed = 0;
  std::uint64_t non_passing = 0;
  std::uint64_t selected = 0;

  static const json::RecordDesc& json_record();
  friend bool operator==(const CanonicalModuleUsage&, const CanonicalModuleUsage&) = default;
};

struct CanonicalRuntimeEvidence {
  std::string run_id;
  std::string trace_id;
  std::string profile;
  std::string strategy_config_ref;
  std::string strategy_config_hash;
  std::optional<std::string> source_snapshot_sha256;  // null when absent, never left out
  std::string model_revision;
  std::string base_prompt_sha256;
  std::string capability_snapshot_sha256;
  json::Value blueprint_binding;  // the BlueprintBinding as an object
  RequestBudgetLimitsV1 request_budget_limits;
  RequestBudgetUsageV1 request_budget_usage;
  LocalAdmissionCostModel local_cost_model;
  json::Value strategy;  // see strategy_evidence_value
  std::vector<std::string> module_path;
  std::map<std::string, CanonicalModuleUsage> module_usage;  // keys in byte order
  CanonicalFallbackEvidence fallback;
  CanonicalWinnerEvidence winner;
  json::Value router_choice;  // the RouterDecision as an object
  std::vector<std::string> operation_path;
  std::vector<json::Value> strategy_candidates;
  std::vector<std::string> executed_nodes;
  std::vector<json::Value> tool_observations;
  std::vector<json::Value> verification_decisions;
  std::vector<json::Value> verifier_audit;
  std::string stop_reason;
  CanonicalDeliveryUsage usage;

  static const json::RecordDesc& json_record();
  friend bool operator==(const CanonicalRuntimeEvidence&, const CanonicalRuntimeEvidence&) = default;
};

struct CanonicalDelivery {
  CompetitionResultV1 internal_result;
  std::vector<json::Value> public_trace;  // events with seq, prev_hash and event_hash, copied as they are
  CanonicalRuntimeEvidence runtime;
  std::string delivery_version;  // kCanonicalDeliveryVersion

  static const json::RecordDesc& json_record();
  friend bool operator==(const CanonicalDelivery&, const CanonicalDelivery&) = default;
};

// The envelope as one JSON object (the value writer); cannot fail.
json::Value canonical_delivery_to_value(const CanonicalDelivery& delivery);

// The runtime evidence's `strategy` object: `binding`, `config_hash`,
// `config_ref`, `execution_policy` and `portfolio_routing` (null when the run
// had no typed portfolio route decision).
json::Value strategy_evidence_value(const StrategyPortfolioBinding& binding, std::string_view config_hash,
                                    std::string_view config_ref, const StrategyExecutionPolicy& execution_policy,
                                    const PortfolioRouteDecision* portfolio_routing);

}  // namespace pellrun::contracts
