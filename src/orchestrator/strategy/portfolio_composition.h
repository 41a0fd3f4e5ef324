// The composition check of a strategy portfolio: whether the accepted
// selections of a frozen profile, taken as one portfolio under its
// semantics, fit the problem's route (signature, risk, capabilities) and
// budget, and how many budget units the portfolio reserves. Pure; the
// registry is only read.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "contracts/strategy_profile.h"
#include "orchestrator/strategy/strategy_config_error.h"
#include "orchestrator/strategy/strategy_registry.h"

namespace pellrun::orchestrator {

using contracts::PortfolioSemantics;

// A checked portfolio: the semantics, a copy of every composed module's
// descriptor in the order of the references, and the units it reserves.
struct PortfolioComposition {
  PortfolioSemantics semantics;
  std::vector<StrategyDescriptor> modules;
  std::uint8_t reserved_budget_units = 0;
  friend bool operator==(const PortfolioComposition&, const PortfolioComposition&) = default;
};

// Checks, in order and stopping at the first failure: the shape (single
// takes exactly one module, quorum between one and all of them, every other
// semantics at least one: InvalidShape); then per reference in list order
// registration (UnknownModule), signature and risk (Inapplicable), required
// capabilities against `available_capabilities` (MissingCapability naming
// the first one missing) and, under parallel or quorum, parallel support
// (NotParallel). The reservation is the first module's units under fallback
// and budget_escalation and the sum of all modules' units otherwise; one
// greater than `available_budget_units` is BudgetExceeded carrying the true
// total (equality passes).
std::expected<PortfolioComposition, StrategyConfigError> check_portfolio_composition(
    const PortfolioSemantics& semantics, std::span<const RegisteredStrategyRef> modules,
    const StrategyRegistry& registry, MathSignature signature, RiskBand risk,
    std::span<const std::string> available_capabilities, std::uint8_t available_budget_units);

}  // namespace pellrun::orchestrator
