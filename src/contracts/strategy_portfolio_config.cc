/*
 * Describes a strategy portfolio configuration to the JSON layer and converts it to and from a
 * JSON value. Both conversions work through the same tables, so a key is stated once for reading
 * and writing. The top-level record is closed while the other eight are open: undeclared members
 * inside those inner objects are accepted, and they are gone after a read followed by a write. No
 * table asks for null_when_absent(), so an optional member without a value is left out and not
 * written as null.
 */
#include "contracts/strategy_portfolio_config.h"

namespace pellrun::contracts {

const json::RecordDesc& StrategyPortfolioConfigV1ModuleItem::json_record() {
  using R = StrategyPortfolioConfigV1ModuleItem;
  // The lambda uses only the alias R, which is a type, and no local object, so its by-reference
  // capture holds nothing that could dangle.
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("StrategyPortfolioConfigV1ModuleItem", json::Open, {
        json::field<&R::instance_id>("instance_id"),
        json::field<&R::module_id>("module_id"),
        json::field<&R::module_version>("module_version"),
        json::field<&R::params>("params"),
        json::field<&R::required_capabilities>("required_capabilities"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyPortfolioConfigV1CompositionNodeItem::json_record() {
  using R = StrategyPortfolioConfigV1CompositionNodeItem;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("StrategyPortfolioConfigV1CompositionNodeItem", json::Open, {
        json::field<&R::node_id>("node_id"),
        json::field<&R::module_ref>("module_ref"),
        json::field<&R::depends_on>("depends_on"),
        json::field<&R::terminal>("terminal"),
        json::field<&R::fallback_for>("fallback_for"),
        json::field<&R::escalation_level>("escalation_level"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyPortfolioConfigV1Composition::json_record() {
  using R = StrategyPortfolioConfigV1Composition;
  const json::RecordDesc& desc = json::made_once([&] {
    // The quorum sits beside the node list, so it belongs to the composition as a whole and not to
    // a single node.
    return json::record<R>("StrategyPortfolioConfigV1Composition", json::Open, {
        json::field<&R::mode>("mode"),
        json::field<&R::entry_nodes>("entry_nodes"),
        json::field<&R::nodes>("nodes"),
        json::field<&R::quorum>("quorum"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyPortfolioConfigV1WinnerPolicy::json_record() {
  using R = StrategyPortfolioConfigV1WinnerPolicy;
  const json::RecordDesc& desc = json::made_once([&] {
    // Reading {"note":1,"selection":"s","tie_breaker":"t"} succeeds because the record is open,
    // and writing the result gives back only the last two keys.
    return json::record<R>("StrategyPortfolioConfigV1WinnerPolicy", json::Open, {
        json::field<&R::selection>("selection"),
        json::field<&R::tie_breaker>("tie_breaker"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyPortfolioConfigV1CancellationPolicy::json_record() {
  using R = StrategyPortfolioConfigV1CancellationPolicy;
  const json::RecordDesc& desc = json::made_once([&] {
    // The composition has a mode key as well; the two live in separate objects and tables, so
    // changing one leaves the other alone.
    return json::record<R>("StrategyPortfolioConfigV1CancellationPolicy", json::Open, {
        json::field<&R::mode>("mode"),
        json::field<&R::grace_period_ms>("grace_period_ms"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyPortfolioConfigV1RegistrySnapshotModuleItem::json_record() {
  using R = StrategyPortfolioConfigV1RegistrySnapshotModuleItem;
  const json::RecordDesc& desc = json::made_once([&] {
    // The keys module_id and module_version match those of the configured modules, so an entry can
    // be paired with its configuration by them. Rename them in both tables or in neither.
    return json::record<R>("StrategyPortfolioConfigV1RegistrySnapshotModuleItem", json::Open, {
            json::field<&R::module_id>("module_id"),
            json::field<&R::module_version>("module_version"),
            json::field<&R::capabilities>("capabilities"),
            json::field<&R::supports_parallel>("supports_parallel"),
            json::field<&R::supports_cancellation>("supports_cancellation"),
        });
  });
  return desc;
}

const json::RecordDesc& StrategyPortfolioConfigV1RegistrySnapshot::json_record() {
  using R = StrategyPortfolioConfigV1RegistrySnapshot;
  const json::RecordDesc& desc = json::made_once([&] {
    // One registry_version covers the whole snapshot, while the module_version in an entry covers
    // that module alone.
    return json::record<R>("StrategyPortfolioConfigV1RegistrySnapshot", json::Open, {
        json::field<&R::registry_version>("registry_version"),
        json::field<&R::modules>("modules"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyPortfolioConfigV1ConfigPatcheItem::json_record() {
  using R = StrategyPortfolioConfigV1ConfigPatcheItem;
  const json::RecordDesc& desc = json::made_once([&] {
    // The record name repeats the C++ type's spelling. The key of the patch list, config_patches,
    // is set in the outer table and does not depend on it.
    return json::record<R>("StrategyPortfolioConfigV1ConfigPatcheItem", json::Open, {
        json::field<&R::source>("source"),
        json::field<&R::environment_variable>("environment_variable"),
        json::field<&R::json_pointer>("json_pointer"),
        json::field<&R::value>("value"),
        json::field<&R::applied>("applied"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyPortfolioConfigV1::json_record() {
  using R = StrategyPortfolioConfigV1;
  const json::RecordDesc& desc = json::made_once([&] {
    // The config_hash is an ordinary member here: deserialize() hands it over as read and
    // serialize() writes what the object holds. Code that changes another member has to bring the
    // hash up to date itself.
    return json::record<R>("StrategyPortfolioConfigV1", json::Closed, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::config_id>("config_id"),
        json::field<&R::config_version>("config_version"),
        json::field<&R::routing_policy>("routing_policy"),
        json::field<&R::context_admission_policy>("context_admission_policy"),
        json::field<&R::state_policy>("state_policy"),
        json::field<&R::modules>("modules"),
        json::field<&R::composition>("composition"),
        json::field<&R::winner_policy>("winner_policy"),
        json::field<&R::cancellation_policy>("cancellation_policy"),
        json::field<&R::budget>("budget"),
        json::field<&R::registry_snapshot>("registry_snapshot"),
        json::field<&R::config_patches>("config_patches"),
        json::field<&R::config_hash>("config_hash"),
    });
  });
  return desc;
}

std::expected<StrategyPortfolioConfigV1, json::ReadError> StrategyPortfolioConfigV1::deserialize(
    const json::Value& value) {
  // Works on an already parsed value, so errors in the JSON text belong to an earlier step; a
  // value that does not fit the tables comes back as a ReadError.
  return json::read<StrategyPortfolioConfigV1>(value);
}

// Builds a new JSON value and leaves the object unchanged; turning that value into text is a
// separate step for the caller.
json::Value StrategyPortfolioConfigV1::serialize() const { return json::to_value(*this); }

}  // namespace pellrun::contracts
