/*
 * Turns the delivery envelope and its nested evidence structs into JSON values. Each json_record
 * pairs member pointers with JSON names in a table, and json::to_value goes from the outermost
 * table into those of the nested structs, so one call on a CanonicalDelivery also covers its
 * runtime, usage, winner and fallback records. The strategy object is made separately:
 * strategy_evidence_value returns it as a finished json::Value, which has to be in the runtime
 * evidence before the envelope is written.
 */
#include "contracts/canonical_delivery.h"

#include "json/record.h"

namespace pellrun::contracts {

namespace {

// Price of a million reserved tokens under the local admission budget.
constexpr std::uint64_t kMicroUsdPerMillionReservedTokens = 10000000;

}  // namespace

// Fills the struct by position, in the order source, version, price. The first two are both
// strings, so swapping them, or reordering the struct's members, would still compile and put the
// texts under the wrong names. The price of 10000000 millionths of a dollar per million tokens
// comes to 10 millionths per token: 2500 reserved tokens correspond to 25000, or 0.025 US dollars.
LocalAdmissionCostModel LocalAdmissionCostModel::default_model() {
  return LocalAdmissionCostModel{"local_admission_budget", "local-reserved-token-ceiling-v1",
                                 kMicroUsdPerMillionReservedTokens};
}

// Returns a reference, so the table has to outlive the call; a table held in an ordinary local
// variable would leave callers with a dangling reference. The other json_record functions follow
// the same pattern.
const json::RecordDesc& CanonicalDeliveryUsage::json_record() {
  using R = CanonicalDeliveryUsage;
  const json::RecordDesc& desc = json::made_once([&] {
    // The three nullable counts are the std::optional members, which keeps an unknown count apart
    // from a real zero: an absent input_tokens is written as null, a present 0 as 0. The quoted
    // names are independent of the C++ names, so renaming a member leaves the JSON unchanged,
    // while editing a string changes what readers of the envelope see.
    return json::record<R>("CanonicalDeliveryUsage", json::Closed, {
        json::field<&R::tokens>("tokens"),
        json::field<&R::input_tokens>("input_tokens").null_when_absent(),
        json::field<&R::output_tokens>("output_tokens").null_when_absent(),
        json::field<&R::provider_tokens>("provider_tokens").null_when_absent(),
        json::field<&R::token_usage_source>("token_usage_source"),
        json::field<&R::tool_calls>("tool_calls"),
        json::field<&R::nodes>("nodes"),
        json::field<&R::wall_time_ms>("wall_time_ms"),
        json::field<&R::cost_micro_usd>("cost_micro_usd"),
        json::field<&R::cost_usage_source>("cost_usage_source"),
        json::field<&R::cost_model_version>("cost_model_version"),
        json::field<&R::model_calls>("model_calls"),
        json::field<&R::verifier_calls>("verifier_calls"),
    });
  });
  return desc;
}

const json::RecordDesc& CanonicalFallbackEvidence::json_record() {
  using R = CanonicalFallbackEvidence;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("CanonicalFallbackEvidence", json::Closed, {
        json::field<&R::used>("used"),
        json::field<&R::escalated>("escalated"),
        json::field<&R::configured_module>("configured_module").null_when_absent(),
        json::field<&R::executed_nodes>("executed_nodes"),
    });
  });
  return desc;
}

const json::RecordDesc& CanonicalWinnerEvidence::json_record() {
  using R = CanonicalWinnerEvidence;
  const json::RecordDesc& desc = json::made_once([&] {
    // Only branch_id can be null. The source, module and status texts are plain strings, so one
    // that was never filled in is written as an empty string and cannot be told from a
    // deliberately empty one.
    return json::record<R>("CanonicalWinnerEvidence", json::Closed, {
        json::field<&R::branch_id>("branch_id").null_when_absent(),
        json::field<&R::source>("source"),
        json::field<&R::module>("module"),
        json::field<&R::status>("status"),
        json::field<&R::evidence_refs>("evidence_refs"),
    });
  });
  return desc;
}

const json::RecordDesc& LocalAdmissionCostModel::json_record() {
  using R = LocalAdmissionCostModel;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("LocalAdmissionCostModel", json::Closed, {
        json::field<&R::source>("source"),
        json::field<&R::version>("version"),
        json::field<&R::micro_usd_per_million_reserved_tokens>("micro_usd_per_million_reserved_tokens"),
    });
  });
  return desc;
}

// Describes one value of the runtime evidence's module_usage map, whose entry names this table as
// the codec for its values. The four counters are written as they stand; no sum or relation
// between them is checked here.
const json::RecordDesc& CanonicalModuleUsage::json_record() {
  using R = CanonicalModuleUsage;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("CanonicalModuleUsage", json::Closed, {
        json::field<&R::candidates>("candidates"),
        json::field<&R::passed>("passed"),
        json::field<&R::non_passing>("non_passing"),
        json::field<&R::selected>("selected"),
    });
  });
  return desc;
}

const json::RecordDesc& CanonicalRuntimeEvidence::json_record() {
  using R = CanonicalRuntimeEvidence;
  const json::RecordDesc& desc = json::made_once([&] {
    // The blueprint_binding, strategy and router_choice members are json::Value trees built
    // beforehand, so their C++ type does not fix their shape and whoever fills them must supply
    // the right object. The module_usage entry spells out its codec: map keys become JSON member
    // names and each value goes through CanonicalModuleUsage's table.
    return json::record<R>("CanonicalRuntimeEvidence", json::Closed, {
        json::field<&R::run_id>("run_id"),
        json::field<&R::trace_id>("trace_id"),
        json::field<&R::profile>("profile"),
        json::field<&R::strategy_config_ref>("strategy_config_ref"),
        json::field<&R::strategy_config_hash>("strategy_config_hash"),
        json::field<&R::source_snapshot_sha256>("source_snapshot_sha256").null_when_absent(),
        json::field<&R::model_revision>("model_revision"),
        json::field<&R::base_prompt_sha256>("base_prompt_sha256"),
        json::field<&R::capability_snapshot_sha256>("capability_snapshot_sha256"),
        json::field<&R::blueprint_binding>("blueprint_binding"),
        json::field<&R::request_budget_limits>("request_budget_limits"),
        json::field<&R::request_budget_usage>("request_budget_usage"),
        json::field<&R::local_cost_model>("local_cost_model"),
        json::field<&R::strategy>("strategy"),
        json::field<&R::module_path>("module_path"),
        json::field<&R::module_usage, json::MapOf<json::Codec<CanonicalModuleUsage>>>("module_usage"),
        json::field<&R::fallback>("fallback"),
        json::field<&R::winner>("winner"),
        json::field<&R::router_choice>("router_choice"),
        json::field<&R::operation_path>("operation_path"),
        json::field<&R::strategy_candidates>("strategy_candidates"),
        json::field<&R::executed_nodes>("executed_nodes"),
        json::field<&R::tool_observations>("tool_observations"),
        json::field<&R::verification_decisions>("verification_decisions"),
        json::field<&R::verifier_audit>("verifier_audit"),
        json::field<&R::stop_reason>("stop_reason"),
        json::field<&R::usage>("usage"),
    });
  });
  return desc;
}

const json::RecordDesc& CanonicalDelivery::json_record() {
  using R = CanonicalDelivery;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("CanonicalDelivery", json::Closed, {
        json::field<&R::internal_result>("internal_result"),
        json::field<&R::public_trace>("public_trace"),
        json::field<&R::runtime>("runtime"),
        json::field<&R::delivery_version>("delivery_version"),
    });
  });
  return desc;
}

// Writes whatever delivery_version holds. A default-constructed envelope has an empty text there,
// so the code that builds the envelope must set kCanonicalDeliveryVersion before calling this.
json::Value canonical_delivery_to_value(const CanonicalDelivery& delivery) { return json::to_value(delivery); }

namespace {

// The five members of the runtime evidence's `strategy` object.
struct StrategyEvidence {
  // The member order matters beyond layout, because strategy_evidence_value initialises this
  // struct by position.
  StrategyPortfolioBinding binding;
  std::string config_hash;
  std::string config_ref;
  StrategyExecutionPolicy execution_policy;
  // An owned optional rather than a pointer, so that the table can write the missing case as null.
  std::optional<PortfolioRouteDecision> portfolio_routing;

  static const json::RecordDesc& json_record() {
    using R = StrategyEvidence;
    const json::RecordDesc& desc = json::made_once([&] {
      return json::record<R>("StrategyEvidence", json::Closed, {
          json::field<&R::binding>("binding"),
          json::field<&R::config_hash>("config_hash"),
          json::field<&R::config_ref>("config_ref"),
          json::field<&R::execution_policy>("execution_policy"),
          json::field<&R::portfolio_routing>("portfolio_routing").null_when_absent(),
      });
    });
    return desc;
  }
};

}  // namespace

json::Value strategy_evidence_value(const StrategyPortfolioBinding& binding, std::string_view config_hash,
                                    std::string_view config_ref, const StrategyExecutionPolicy& execution_policy,
                                    const PortfolioRouteDecision* portfolio_routing) {
  // Copies all the inputs into a local record, so the string views and references need to stay
  // valid only during this call. The hash comes before the reference text, as in the struct; both
  // are strings, so a swap would compile unnoticed. The pointer is tested before it is
  // dereferenced: a null portfolio_routing becomes an empty optional and is then written as null.
  StrategyEvidence evidence{binding, std::string(config_hash), std::string(config_ref), execution_policy,
                            portfolio_routing ? std::optional(*portfolio_routing) : std::nullopt};
  return json::to_value(evidence);
}

}  // namespace pellrun::contracts
