// StrategyConfigError: the one error of every check on a frozen strategy
// configuration (registry construction, selection resolution, composition,
// recipe building and binding). Each kind has one fixed display text; the
// strategy adapter shows that text as the message of its own error codes.
// Plain value; copy freely.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pellrun::orchestrator {

struct StrategyConfigError {
  enum class Kind : std::uint8_t {
    DuplicateModule,         // module_id, version
    InvalidModuleIdentity,   // module_id, version
    UnknownModule,           // module_id, version
    Inapplicable,            // module_id
    MissingCapability,       // module_id, detail = the capability
    NotParallel,             // module_id
    InvalidShape,            // detail = one of the shape texts below
    BudgetExceeded,          // required, available
    EmptyConfigIdentifier,
    DuplicateSelection,
    ExperimentalNotAllowed,  // module_id
    DisabledModule,          // module_id
    InvalidTuning,           // module_id
    InvalidRecipe,           // module_id, detail = the reason
    UnregisteredFallback,
  };

  // The three texts of InvalidShape.
  static constexpr std::string_view kSingleShape = "single requires exactly one module";
  static constexpr std::string_view kQuorumShape = "quorum must be between one and module count";
  static constexpr std::string_view kEmptyShape = "composition requires at least one module";

  Kind kind = Kind::EmptyConfigIdentifier;
  std::string module_id;
  std::string version;
  std::string detail;
  // Budget units of BudgetExceeded. `required` is wide on purpose: a
  // composition checked directly may sum more units than a byte holds, and
  // the message must name the true total.
  std::uint64_t required = 0;
  std::uint8_t available = 0;

  static StrategyConfigError duplicate_module(std::string_view module_id, std::string_view version);
  static StrategyConfigError invalid_module_identity(std::string_view module_id, std::string_view version);
  static StrategyConfigError unknown_module(std::string_view module_id, std::string_view version);
  static StrategyConfigError inapplicable(std::string_view module_id);
  static StrategyConfigError missing_capability(std::string_view module_id, std::string_view capability);
  static StrategyConfigError not_parallel(std::string_view module_id);
  static StrategyConfigError invalid_shape(std::string_view text);
  static StrategyConfigError budget_exceeded(std::uint64_t required, std::uint8_t available);
  static StrategyConfigError empty_config_identifier();
  static StrategyConfigError duplicate_selection();
  static StrategyConfigError experimental_not_allowed(std::string_view module_id);
  static StrategyConfigError disabled_module(std::string_view module_id);
  static StrategyConfigError invalid_tuning(std::string_view module_id);
  static StrategyConfigError invalid_recipe(std::string_view module_id, std::string reason);
  static StrategyConfigError unregistered_fallback();

  // The fixed text, for example "unknown strategy module rstar-search@1.0.0"
  // or "portfolio requires 5 budget units but only 4 remain".
  std::string display() const;
  // The kind's name and its fields, for example
  // `UnknownModule { module_id: "x", version: "1.0.0" }`,
  // `InvalidShape("single requires exactly one module")`,
  // `BudgetExceeded { required: 5, available: 4 }`, `DuplicateSelection`.
  std::string debug() const;

  friend bool operator==(const StrategyConfigError&, const StrategyConfigError&) = default;
};

}  // namespace pellrun::orchestrator
