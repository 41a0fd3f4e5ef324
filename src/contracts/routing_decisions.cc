/*
 * Holds the field tables that turn routing decisions into JSON. Each table binds a C++ member to
 * its key through a member pointer, so renaming a member breaks the build here while the key stays
 * under separate control. The records nest: a portfolio decision lists strategy choices, and a
 * choice lists capability requirements. Each accessor returns a reference to a descriptor obtained
 * through json::made_once, so callers share it and do not own it.
 */
#include "contracts/routing_decisions.h"

namespace pellrun::contracts {

const json::RecordDesc& RouterDecision::json_record() {
  using R = RouterDecision;
  // A member added to the struct must be added here too. Otherwise equality would compare it but
  // the written decision would lack it, with no compile error.
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("RouterDecision", json::Closed, {
        json::field<&R::router_id>("router_id"),
        json::field<&R::router_version>("router_version"),
        json::field<&R::classifier>("classifier"),
        json::field<&R::policy_id>("policy_id"),
        json::field<&R::policy_version>("policy_version"),
        json::field<&R::policy_hash>("policy_hash"),
        json::field<&R::subdomain>("subdomain"),
        json::field<&R::signature>("signature"),
        json::field<&R::difficulty>("difficulty"),
        json::field<&R::risk>("risk"),
        json::field<&R::strategy>("strategy"),
        json::field<&R::tool_need>("tool_need"),
        json::field<&R::tool_route>("tool_route"),
        json::field<&R::verifier_preference>("verifier_preference"),
        json::field<&R::verifier_availability>("verifier_availability"),
        json::field<&R::safety_fallback_reason>("safety_fallback_reason").null_when_absent(),
        json::field<&R::low_confidence_fallback>("low_confidence_fallback"),
    });
  });
  return desc;
}

const json::RecordDesc& CapabilityRequirement::json_record() {
  using R = CapabilityRequirement;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("CapabilityRequirement", json::Closed, {
        json::field<&R::capability>("capability"),
        json::field<&R::minimum_availability>("minimum_availability"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyChoice::json_record() {
  using R = StrategyChoice;
  // The order of the rows does not set the order of the output, because the writer sorts the keys.
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("StrategyChoice", json::Closed, {
        json::field<&R::strategy>("strategy"),
        json::field<&R::profile_ref>("profile_ref"),
        json::field<&R::required_budget_class>("required_budget_class"),
        json::field<&R::required_capabilities>("required_capabilities"),
        json::field<&R::reason_codes>("reason_codes"),
    });
  });
  return desc;
}

const json::RecordDesc& PortfolioRouteDecision::json_record() {
  using R = PortfolioRouteDecision;
  // The optional fallback needs its null_when_absent mark to keep the key present: a reader of the
  // evidence then sees null instead of a missing member when no fallback was chosen.
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("PortfolioRouteDecision", json::Closed, {
        json::field<&R::router_id>("router_id"),
        json::field<&R::router_version>("router_version"),
        json::field<&R::mode>("mode"),
        json::field<&R::source_config_ref>("source_config_ref"),
        json::field<&R::subdomain>("subdomain"),
        json::field<&R::signature>("signature"),
        json::field<&R::difficulty>("difficulty"),
        json::field<&R::risk>("risk"),
        json::field<&R::available_budget_class>("available_budget_class"),
        json::field<&R::verifier_availability>("verifier_availability"),
        json::field<&R::safety_fallback>("safety_fallback"),
        json::field<&R::low_confidence_fallback>("low_confidence_fallback"),
        json::field<&R::semantics>("semantics"),
        json::field<&R::modules>("modules"),
        json::field<&R::fallback>("fallback").null_when_absent(),
        json::field<&R::required_budget_units>("required_budget_units"),
        json::field<&R::reason_codes>("reason_codes"),
    });
  });
  return desc;
}

}  // namespace pellrun::contracts
