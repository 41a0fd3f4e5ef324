/*
 * Builds configuration errors and turns them into text. The factories go through one helper that
 * copies the texts given to it, so an error owns its strings, and fields its kind does not use
 * stay empty or zero. Two renderings then switch on the kind: display gives a sentence for
 * messages, debug gives the kind's name with its fields. A new kind needs a factory and a case in
 * both switches, or it renders as an empty string.
 */
#include "orchestrator/strategy/strategy_config_error.h"

#include "core/quoted_text.h"

#include <string>
#include <utility>

#include <fmt/format.h>

namespace pellrun::orchestrator {
namespace {

using Kind = StrategyConfigError::Kind;

// The views may point into short-lived text, so they are copied here, while detail is taken by
// value and moved. Arguments left out give empty strings, which suits the defaulted comparison:
// two errors of one kind built from the same inputs are equal.
StrategyConfigError make(Kind kind, std::string_view module_id = {}, std::string_view version = {},
                         std::string detail = {}) {
  StrategyConfigError e;
  e.kind = kind;
  e.module_id = std::string(module_id);
  e.version = std::string(version);
  e.detail = std::move(detail);
  return e;
}

using core::quoted_text;

}  // namespace

StrategyConfigError StrategyConfigError::duplicate_module(std::string_view module_id, std::string_view version) {
  return make(Kind::DuplicateModule, module_id, version);
}
StrategyConfigError StrategyConfigError::invalid_module_identity(std::string_view module_id,
                                                                 std::string_view version) {
  return make(Kind::InvalidModuleIdentity, module_id, version);
}
StrategyConfigError StrategyConfigError::unknown_module(std::string_view module_id, std::string_view version) {
  return make(Kind::UnknownModule, module_id, version);
}
StrategyConfigError StrategyConfigError::inapplicable(std::string_view module_id) {
  return make(Kind::Inapplicable, module_id);
}
StrategyConfigError StrategyConfigError::missing_capability(std::string_view module_id,
                                                            std::string_view capability) {
  // The capability travels in detail, as the struct has no separate field for it; the empty
  // version is passed just to reach that parameter.
  return make(Kind::MissingCapability, module_id, {}, std::string(capability));
}
StrategyConfigError StrategyConfigError::not_parallel(std::string_view module_id) {
  return make(Kind::NotParallel, module_id);
}
StrategyConfigError StrategyConfigError::invalid_shape(std::string_view text) {
  // The text is not compared with the shape constants, so the caller must pass one of them.
  return make(Kind::InvalidShape, {}, {}, std::string(text));
}
StrategyConfigError StrategyConfigError::budget_exceeded(std::uint64_t required, std::uint8_t available) {
  // The helper covers only the text fields, so the two numbers are set on its result; errors from
  // the other factories keep 0 in both.
  StrategyConfigError e = make(Kind::BudgetExceeded);
  e.required = required;
  e.available = available;
  return e;
}
StrategyConfigError StrategyConfigError::empty_config_identifier() { return make(Kind::EmptyConfigIdentifier); }
StrategyConfigError StrategyConfigError::duplicate_selection() { return make(Kind::DuplicateSelection); }
StrategyConfigError StrategyConfigError::experimental_not_allowed(std::string_view module_id) {
  return make(Kind::ExperimentalNotAllowed, module_id);
}
StrategyConfigError StrategyConfigError::disabled_module(std::string_view module_id) {
  return make(Kind::DisabledModule, module_id);
}
StrategyConfigError StrategyConfigError::invalid_tuning(std::string_view module_id) {
  return make(Kind::InvalidTuning, module_id);
}
// The reason is taken by value and moved on into detail, so a temporary string is not copied.
StrategyConfigError StrategyConfigError::invalid_recipe(std::string_view module_id, std::string reason) {
  return make(Kind::InvalidRecipe, module_id, {}, std::move(reason));
}
StrategyConfigError StrategyConfigError::unregistered_fallback() { return make(Kind::UnregisteredFallback); }

std::string StrategyConfigError::display() const {
  // The switch has no default, so a compiler that checks enumerations can point out a kind left
  // without a text.
  switch (kind) {
    case Kind::DuplicateModule: return fmt::format("duplicate strategy module {}@{}", module_id, version);
    case Kind::InvalidModuleIdentity:
      return fmt::format("invalid strategy module identity {}@{}", module_id, version);
    case Kind::UnknownModule: return fmt::format("unknown strategy module {}@{}", module_id, version);
    case Kind::Inapplicable:
      return fmt::format("strategy module {} does not apply to the requested signature/risk", module_id);
    case Kind::MissingCapability:
      return fmt::format("strategy module {} requires unavailable capability {}", module_id, detail);
    case Kind::NotParallel:
      return fmt::format("strategy module {} does not support parallel composition", module_id);
    case Kind::InvalidShape: return fmt::format("invalid portfolio shape: {}", detail);
    case Kind::BudgetExceeded:
      // fmt prints an 8-bit unsigned value as a number and not as a character, so the available
      // units need no cast.
      return fmt::format("portfolio requires {} budget units but only {} remain", required, available);
    case Kind::EmptyConfigIdentifier:
      return "frozen strategy configuration contains an empty public identifier";
    case Kind::DuplicateSelection: return "frozen strategy configuration contains duplicate selections";
    case Kind::ExperimentalNotAllowed:
      return fmt::format("experimental strategy module {} requires explicit opt-in", module_id);
    case Kind::DisabledModule: return fmt::format("disabled strategy module {} cannot be scheduled", module_id);
    case Kind::InvalidTuning: return fmt::format("invalid typed tuning for strategy module {}", module_id);
    case Kind::InvalidRecipe: return fmt::format("invalid strategy recipe for {}: {}", module_id, detail);
    case Kind::UnregisteredFallback: return "fallback strategy is not registered";
  }
  // Reached only when kind holds a value outside its enumerators, for example after a cast; the
  // text is then empty.
  return {};
}

std::string StrategyConfigError::debug() const {
  // Doubled braces are fmt's escape for literal ones: the name NotParallel with module id x gives
  // NotParallel { module_id: "x" }.
  const auto module = [&](std::string_view name) {
    return fmt::format("{} {{ module_id: {} }}", name, quoted_text(module_id));
  };
  const auto module_version = [&](std::string_view name) {
    return fmt::format("{} {{ module_id: {}, version: {} }}", name, quoted_text(module_id), quoted_text(version));
  };
  switch (kind) {
    case Kind::DuplicateModule: return module_version("DuplicateModule");
    case Kind::InvalidModuleIdentity: return module_version("InvalidModuleIdentity");
    case Kind::UnknownModule: return module_version("UnknownModule");
    case Kind::Inapplicable: return module("Inapplicable");
    case Kind::MissingCapability:
      // The detail field is printed under the meaning it has for the kind, capability here and
      // reason for InvalidRecipe, not under its own name.
      return fmt::format("MissingCapability {{ module_id: {}, capability: {} }}", quoted_text(module_id), quoted_text(detail));
    case Kind::NotParallel: return module("NotParallel");
    // The single value of this kind has no field name, hence parentheses in place of braces.
    case Kind::InvalidShape: return fmt::format("InvalidShape({})", quoted_text(detail));
    case Kind::BudgetExceeded:
      return fmt::format("BudgetExceeded {{ required: {}, available: {} }}", required, available);
    case Kind::EmptyConfigIdentifier: return "EmptyConfigIdentifier";
    case Kind::DuplicateSelection: return "DuplicateSelection";
    case Kind::ExperimentalNotAllowed: return module("ExperimentalNotAllowed");
    case Kind::DisabledModule: return module("DisabledModule");
    case Kind::InvalidTuning: return module("InvalidTuning");
    case Kind::InvalidRecipe:
      return fmt::format("InvalidRecipe {{ module_id: {}, reason: {} }}", quoted_text(module_id), quoted_text(detail));
    case Kind::UnregisteredFallback: return "UnregisteredFallback";
  }
  return {};
}

}  // namespace pellrun::orchestrator
