/*
 * Tests a list of module references against one route and budget, copying each accepted descriptor
 * into the result so that it no longer depends on the registry. The shape is tested first, then
 * each reference in turn, and the reservation is worked out from the copies once all have passed.
 * Semantics act at three points: the allowed count, the demand for parallel support and the choice
 * of modules whose units are reserved.
 */
#include "orchestrator/strategy/portfolio_composition.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <variant>

namespace pellrun::orchestrator {
namespace {

using Semantics = PortfolioSemantics;

// Success means at least one module under all semantics: single needs exactly one, and an empty
// list fails quorum because required must be at least 1 yet no more than 0. The caller's front()
// relies on this.
std::expected<void, StrategyConfigError> check_shape(const Semantics& semantics, std::size_t count) {
  if (std::holds_alternative<Semantics::Single>(semantics.value)) {
    if (count != 1) return std::unexpected(StrategyConfigError::invalid_shape(StrategyConfigError::kSingleShape));
  } else if (const auto* quorum = std::get_if<Semantics::Quorum>(&semantics.value)) {
    if (quorum->required < 1 || quorum->required > count) {
      return std::unexpected(StrategyConfigError::invalid_shape(StrategyConfigError::kQuorumShape));
    }
  } else if (count == 0) {
    return std::unexpected(StrategyConfigError::invalid_shape(StrategyConfigError::kEmptyShape));
  }
  return {};
}

bool is_parallel_semantics(const Semantics& semantics) {
  return std::holds_alternative<Semantics::Parallel>(semantics.value) ||
         std::holds_alternative<Semantics::Quorum>(semantics.value);
}

bool reserves_first_module_only(const Semantics& semantics) {
  return std::holds_alternative<Semantics::Fallback>(semantics.value) ||
         std::holds_alternative<Semantics::BudgetEscalation>(semantics.value);
}

}  // namespace

std::expected<PortfolioComposition, StrategyConfigError> check_portfolio_composition(
    const PortfolioSemantics& semantics, std::span<const RegisteredStrategyRef> modules,
    const StrategyRegistry& registry, MathSignature signature, RiskBand risk,
    std::span<const std::string> available_capabilities, std::uint8_t available_budget_units) {
  if (auto shape = check_shape(semantics, modules.size()); !shape) return std::unexpected(shape.error());

  // Holds views into the caller's strings, used only during this call.
  const std::set<std::string_view> available(available_capabilities.begin(), available_capabilities.end());
  const bool parallel = is_parallel_semantics(semantics);
  PortfolioComposition out{semantics, {}, 0};
  out.modules.reserve(modules.size());
  // A reference listed twice is not refused here and counts twice in a summed reservation.
  for (const RegisteredStrategyRef& ref : modules) {
    const StrategyDescriptor* d = registry.descriptor(ref.module_id, ref.version);
    if (d == nullptr) return std::unexpected(StrategyConfigError::unknown_module(ref.module_id, ref.version));
    // A risk equal to max_risk passes; an unsupported signature and a risk above the limit return
    // the same error.
    if (std::find(d->signatures.begin(), d->signatures.end(), signature) == d->signatures.end() ||
        risk > d->max_risk) {
      return std::unexpected(StrategyConfigError::inapplicable(d->module_id));
    }
    for (const std::string& capability : d->capabilities) {
      if (!available.contains(capability)) {
        return std::unexpected(StrategyConfigError::missing_capability(d->module_id, capability));
      }
    }
    if (parallel && !d->supports_parallel) return std::unexpected(StrategyConfigError::not_parallel(d->module_id));
    out.modules.push_back(*d);
  }

  // Summed in 64 bits: a long portfolio checked directly may exceed a byte,
  // and the refusal must report the real total. The shape check guarantees
  // at least one module here.
  std::uint64_t reserved = 0;
  // If the modules cost 1, 2 and 4 units, fallback reserves 1 and parallel 7; with 5 available the
  // first passes and the second is refused.
  if (reserves_first_module_only(semantics)) {
    reserved = budget_units(out.modules.front().budget_class);
  } else {
    for (const StrategyDescriptor& d : out.modules) reserved += budget_units(d.budget_class);
  }
  if (reserved > available_budget_units) {
    return std::unexpected(StrategyConfigError::budget_exceeded(reserved, available_budget_units));
  }
  out.reserved_budget_units = static_cast<std::uint8_t>(reserved);  // at most available_budget_units
  return out;
}

}  // namespace pellrun::orchestrator
