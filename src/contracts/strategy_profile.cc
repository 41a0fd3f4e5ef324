/*
 * Supplies the member tables that the shared JSON layer uses to read and write tunings, portfolio
 * semantics and profiles. The profile table reaches others by nesting: its selections hold a
 * strategy reference and a tuning, and the tuning's tag leads to one variant table. Entries stand
 * in the order the text writer emits them, so moving or renaming one that a profile uses changes
 * its text and thus its hash.
 */
#include "contracts/strategy_profile.h"

namespace pellrun::contracts {

// The variants' member tables are open (json::variant_record): the tag and
// members of other names sit in the same object and are ignored.

const json::RecordDesc& strategy_tuning::Default::json_record() {
  const json::RecordDesc& desc = json::made_once([&] {
    return json::variant_record<Default>("StrategyTuning", "Default", {});
  });
  return desc;
}

const json::RecordDesc& strategy_tuning::BestOfN::json_record() {
  using R = BestOfN;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::variant_record<R>("StrategyTuning", "BestOfN", {
        json::field<&R::samples, json::U32>("samples"),
    });
  });
  return desc;
}

const json::RecordDesc& strategy_tuning::RStar::json_record() {
  using R = RStar;
  const json::RecordDesc& desc = json::made_once([&] {
    // After the tag the text follows this order, for example
    // {"kind":"r_star","max_nodes":8,"max_children_per_expansion":2}; swapping the two entries
    // would alter the hash of a profile that uses this variant.
    return json::variant_record<R>("StrategyTuning", "RStar", {
        json::field<&R::max_nodes, json::U32>("max_nodes"),
        json::field<&R::max_children_per_expansion, json::U32>("max_children_per_expansion"),
    });
  });
  return desc;
}

const json::RecordDesc& strategy_tuning::CriticReflexion::json_record() {
  using R = CriticReflexion;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::variant_record<R>("StrategyTuning", "CriticReflexion", {
        json::field<&R::max_refinements, json::U32>("max_refinements"),
    });
  });
  return desc;
}

// The swarm counts are machine-size unsigned integers ("usize").
const json::RecordDesc& strategy_tuning::SolverSwarm::json_record() {
  using R = SolverSwarm;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::variant_record<R>("StrategyTuning", "SolverSwarm", {
        json::field<&R::required_outcomes, json::USize>("required_outcomes"),
        json::field<&R::required_agreement, json::USize>("required_agreement"),
    });
  });
  return desc;
}

const json::RecordDesc& portfolio_semantics::Quorum::json_record() {
  using R = Quorum;
  const json::RecordDesc& desc = json::made_once([&] {
    // Required and unsigned here, whereas the composition's quorum in the portfolio configuration
    // is an optional signed integer, so code converting from that form has to deal with absent and
    // negative values.
    return json::variant_record<R>("PortfolioSemantics", "Quorum", {
        json::field<&R::required, json::U64>("required"),
    });
  });
  return desc;
}

const json::RecordDesc& RegisteredStrategyRef::json_record() {
  using R = RegisteredStrategyRef;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("RegisteredStrategyRef", json::Closed, {
        json::field<&R::module_id>("module_id"),
        json::field<&R::version>("version"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategySelection::json_record() {
  using R = StrategySelection;
  const json::RecordDesc& desc = json::made_once([&] {
    // `order` is carried as a 16-bit number, at most 65535, and does not sort the list: selections
    // with orders 2, 1 are written in that sequence and give a different text from 1, 2.
    return json::record<R>("StrategySelection", json::Closed, {
        json::field<&R::strategy>("strategy"),
        json::field<&R::enabled>("enabled"),
        json::field<&R::order>("order"),
        json::field<&R::profile_ref>("profile_ref"),
        json::field<&R::tuning>("tuning"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyProfile::json_record() {
  using R = StrategyProfile;
  const json::RecordDesc& desc = json::made_once([&] {
    // null_when_absent keeps the key in the text, so a profile without a fallback has
    // "fallback":null between selections and allow_experimental. Without the mark the key would
    // vanish and the hash of such a profile would change.
    return json::record<R>("StrategyProfile", json::Closed, {
        json::field<&R::config_ref>("config_ref"),
        json::field<&R::semantics>("semantics"),
        json::field<&R::selections>("selections"),
        json::field<&R::fallback>("fallback").null_when_absent(),
        json::field<&R::allow_experimental>("allow_experimental"),
    });
  });
  return desc;
}

std::expected<StrategyTuning, json::ReadError> read_strategy_tuning(const json::Value& value) {
  return json::read<StrategyTuning>(value);
}

std::string strategy_profile_text(const StrategyProfile& profile) { return json::to_text(profile); }

}  // namespace pellrun::contracts
