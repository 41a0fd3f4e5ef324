// Strategy profile and tuning documents.
//
// StrategyTuning is read from a module's parameter object and written as part
// of a StrategySelection. The profile itself is never stored: its typed text
// (members in declaration order, compact, "fallback" written as null when
// absent) is digested as the profile's hash, so every byte of
// to_text(StrategyProfile) is part of the contract. PortfolioSemantics and
// RegisteredStrategyRef also have value writers for the routing and binding
// records.
//
// Tagged forms ("kind" first in text):
//   StrategyTuning:     default | best_of_n{samples u32}
//                       | r_star{max_nodes u32, max_children_per_expansion u32}
//                       | critic_reflexion{max_refinements u32}
//                       | solver_swarm{required_outcomes usize, required_agreement usize}
//   PortfolioSemantics: single | sequential | fallback | parallel
//                       | quorum{required u64} | budget_escalation
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/record.h"

namespace pellrun::contracts {

// The variants of StrategyTuning, each with its tag and members.
namespace strategy_tuning {

struct Default {
  static constexpr std::string_view kKind = "default";
  static const json::RecordDesc& json_record();
  friend bool operator==(const Default&, const Default&) = default;
};
struct BestOfN {
  static constexpr std::string_view kKind = "best_of_n";
  std::uint32_t samples = 0;
  static const json::RecordDesc& json_record();
  friend bool operator==(const BestOfN&, const BestOfN&) = default;
};
struct RStar {
  static constexpr std::string_view kKind = "r_star";
  std::uint32_t max_nodes = 0;
  std::uint32_t max_children_per_expansion = 0;
  static const json::RecordDesc& json_record();
  friend bool operator==(const RStar&, const RStar&) = default;
};
struct CriticReflexion {
  static constexpr std::string_view kKind = "critic_reflexion";
  std::uint32_t max_refinements = 0;
  static const json::RecordDesc& json_record();
  friend bool operator==(const CriticReflexion&, const CriticReflexion&) = default;
};
struct SolverSwarm {
  static constexpr std::string_view kKind = "solver_swarm";
  std::uint64_t required_outcomes = 0;
  std::uint64_t required_agreement = 0;
  static const json::RecordDesc& json_record();
  friend bool operator==(const SolverSwarm&, const SolverSwarm&) = default;
};

}  // namespace strategy_tuning

// The tuning of one strategy module.
struct StrategyTuning {
  static constexpr json::TaggedForm json_tagged{"StrategyTuning"};

  using Default = strategy_tuning::Default;
  using BestOfN = strategy_tuning::BestOfN;
  using RStar = strategy_tuning::RStar;
  using CriticReflexion = strategy_tuning::CriticReflexion;
  using SolverSwarm = strategy_tuning::SolverSwarm;

  std::variant<Default, BestOfN, RStar, CriticReflexion, SolverSwarm> value;

  friend bool operator==(const StrategyTuning&, const StrategyTuning&) = default;
};

namespace portfolio_semantics {
struct Quorum {
  static constexpr std::string_view kKind = "quorum";
  std::uint64_t required = 0;
  static const json::RecordDesc& json_record();
  friend bool operator==(const Quorum&, const Quorum&) = default;
};
}  // namespace portfolio_semantics

// How the selected strategies of a portfolio combine.
struct PortfolioSemantics {
  static constexpr json::TaggedForm json_tagged{"PortfolioSemantics"};

  // A variant without members: its tag text and its name.
  template <const std::string_view& K, const std::string_view& Name>
  struct Unit {
    static constexpr std::string_view kKind = K;
    static const json::RecordDesc& json_record() {
      const json::RecordDesc& desc = json::made_once([&] {
        return json::variant_record<Unit>("PortfolioSemantics", Name, {});
      });
      return desc;
    }
    friend bool operator==(const Unit&, const Unit&) = default;
  };
  static constexpr std::string_view kSingle = "single";
  static constexpr std::string_view kSequential = "sequential";
  static constexpr std::string_view kFallback = "fallback";
  static constexpr std::string_view kParallel = "parallel";
  static constexpr std::string_view kBudgetEscalation = "budget_escalation";
  static constexpr std::string_view kSingleName = "Single";
  static constexpr std::string_view kSequentialName = "Sequential";
  static constexpr std::string_view kFallbackName = "Fallback";
  static constexpr std::string_view kParallelName = "Parallel";
  static constexpr std::string_view kBudgetEscalationName = "BudgetEscalation";

  using Single = Unit<kSingle, kSingleName>;
  using Sequential = Unit<kSequential, kSequentialName>;
  using Fallback = Unit<kFallback, kFallbackName>;
  using Parallel = Unit<kParallel, kParallelName>;
  using Quorum = portfolio_semantics::Quorum;
  using BudgetEscalation = Unit<kBudgetEscalation, kBudgetEscalationName>;

  std::variant<Single, Sequential, Fallback, Parallel, Quorum, BudgetEscalation> value;

  friend bool operator==(const PortfolioSemantics&, const PortfolioSemantics&) = default;
};

// One registered strategy module by identifier and version text.
struct RegisteredStrategyRef {
  std::string module_id;
  std::string version;

  static const json::RecordDesc& json_record();
  friend bool operator==(const RegisteredStrategyRef&, const RegisteredStrategyRef&) = default;
};

// One selected strategy of a profile.
struct StrategySelection {
  RegisteredStrategyRef strategy;
  bool enabled = false;
  std::uint16_t order = 0;
  std::string profile_ref;
  StrategyTuning tuning;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategySelection&, const StrategySelection&) = default;
};

// The whole strategy profile; `fallback` is written as null when absent.
struct StrategyProfile {
  std::string config_ref;
  PortfolioSemantics semantics;
  std::vector<StrategySelection> selections;
  std::optional<RegisteredStrategyRef> fallback;
  bool allow_experimental = false;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyProfile&, const StrategyProfile&) = default;
};

// Reads a tuning from a JSON object (the tag "kind" selects the variant;
// members of other names are ignored). Errors are the reader's messages.
std::expected<StrategyTuning, json::ReadError> read_strategy_tuning(const json::Value& value);

// The typed compact text of a profile whose digest is the profile's hash.
std::string strategy_profile_text(const StrategyProfile& profile);

}  // namespace pellrun::contracts
