/*
 * Turns a list of module descriptions into a sorted, duplicate-free catalogue and finds modules in
 * it by exact id and version. The table of built-in rows is expanded into entries, which build
 * checks one at a time and inserts at their sorted place; lookups then binary-search with the same
 * comparison, so a change to key_less affects both. Ids and versions are validated before any
 * comparison, so a malformed key never enters the list. The two built-in constructors differ in
 * how they pass on an error: one returns it, the other raises an invariant violation.
 */
#include "orchestrator/strategy/strategy_registry.h"

#include <algorithm>
#include <array>
#include <utility>

#include "orchestrator/strategy/invariant.h"

namespace pellrun::orchestrator {
namespace {

// Orders entries by (module_id, version); std::string_view compares bytes as
// unsigned values, which is the byte order keys are compared in.
bool key_less(const StrategyRegistryEntry& e, std::pair<std::string_view, std::string_view> key) {
  const auto& d = e.descriptor;
  // The pair compares the id first and the version only on equal ids. Versions compare as text,
  // not as numbers, so "10.0.0" sorts before "2.0.0".
  return std::pair<std::string_view, std::string_view>(d.module_id, d.version) < key;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// One line of the built-in table. The names are views, so they must point at string literals;
// builtin_entries copies them into the owning strings of a descriptor.
struct BuiltinRow {
  std::string_view module_id;
  std::string_view version;
  std::vector<ArtifactKind> consumes;
  std::vector<ArtifactKind> produces;
  bool parallel;  // supports_parallel and supports_cancellation alike
  BudgetClass budget_class;
  StrategyStatus status;
  RecipeKind recipe_kind;
};

std::vector<StrategyRegistryEntry> builtin_entries() {
  using A = ArtifactKind;
  using B = BudgetClass;
  using S = StrategyStatus;
  using R = RecipeKind;
  // The rows happen to stand in key order, so build appends each one at the end. Another order
  // would give the same registry, because build finds the sorted place itself.
  const std::vector<BuiltinRow> rows{
      {"best-of-n", "1.0.0", {A::Problem}, {A::Candidate, A::Verification}, true, B::Large, S::Experimental,
       R::BestOfN},
      {"blueprint-only", "1.0.0", {A::Problem, A::Blueprint}, {A::Graph, A::Candidate, A::Verification}, true,
       B::Medium, S::Experimental, R::BlueprintOnly},
      {"critic-reflexion", "1.0.0", {A::Candidate, A::Verification}, {A::Critique, A::Feedback, A::Explanation},
       false, B::Large, S::Experimental, R::CriticReflexion},
      {"direct", "1.0.0", {A::Problem}, {A::Candidate, A::Verification}, true, B::Small, S::Stable, R::Direct},
      {"graph-of-thoughts", "0.1.0", {A::Problem}, {A::Candidate}, true, B::Large, S::Disabled,
       R::GraphOfThoughts},
      {"plan-execute", "1.0.0", {A::Problem, A::Blueprint}, {A::Graph, A::Candidate, A::Verification}, true,
       B::Medium, S::Stable, R::PlanExecute},
      {"react-tool", "1.0.0", {A::Problem, A::Blueprint}, {A::Observation, A::Candidate, A::Verification}, true,
       B::Medium, S::Stable, R::ReactTool},
      {"rstar-search", "1.1.0", {A::Problem, A::Blueprint}, {A::Candidate, A::Verification}, true, B::Large,
       S::Experimental, R::RStarSearch},
      {"solver-swarm", "1.0.0", {A::Problem}, {A::Candidate, A::Verification}, true, B::Large, S::Experimental,
       R::SolverSwarm},
      {"theorem-direct", "1.0.0", {A::Problem}, {A::Candidate, A::Verification}, true, B::Small, S::Stable,
       R::TheoremDirect},
      {"tree-of-thoughts", "0.1.0", {A::Problem}, {A::Candidate}, true, B::Large, S::Disabled, R::TreeOfThoughts},
  };
  // Every built-in module applies to all signatures, requires no capability
  // and accepts every risk.
  using M = MathSignature;
  const std::vector<MathSignature> all_signatures{M::SolvePde,          M::ComplexAnalysis,      M::TopologyQuestion,
                                                  M::CombinatoricsQuestion, M::OptimizationQuestion,
                                                  M::NumericalQuestion, M::GeneralMathQuestion};
  std::vector<StrategyRegistryEntry> out;
  out.reserve(rows.size());
  for (const BuiltinRow& row : rows) {
    StrategyDescriptor d;
    d.module_id = std::string(row.module_id);
    d.version = std::string(row.version);
    d.signatures = all_signatures;
    d.consumes = row.consumes;
    d.produces = row.produces;
    d.supports_parallel = row.parallel;
    d.supports_cancellation = row.parallel;
    d.max_risk = RiskBand::High;
    d.budget_class = row.budget_class;
    d.status = row.status;
    out.push_back(StrategyRegistryEntry{std::move(d), row.recipe_kind});
  }
  return out;
}

}  // namespace

std::string_view artifact_kind_name(ArtifactKind kind) noexcept {
  // Indexed by the enum's numeric value, so the names must stay in the order of the enumerators. A
  // value past the ninth name gives an empty view instead of reading beyond the array.
  static constexpr std::array<std::string_view, 9> kNames{
      "Problem", "Blueprint", "Graph", "Observation", "Verification", "Candidate", "Critique", "Feedback",
      "Explanation",
  };
  const auto i = static_cast<std::size_t>(kind);
  return i < kNames.size() ? kNames[i] : std::string_view();
}

bool is_valid_module_id(std::string_view module_id) noexcept {
  // The emptiness test must come first, because front and back are undefined on an empty view.
  if (module_id.empty() || module_id.front() == '-' || module_id.back() == '-') return false;
  if (module_id.find("--") != std::string_view::npos) return false;
  return std::all_of(module_id.begin(), module_id.end(),
                     [](char c) { return c == '-' || is_ascii_digit(c) || (c >= 'a' && c <= 'z'); });
}

bool is_valid_module_version(std::string_view version) noexcept {
  int parts = 0;
  while (true) {
    const std::size_t dot = version.find('.');
    // Without a dot, the position is npos and substr takes the whole remainder, which makes it the
    // last part.
    const std::string_view part = version.substr(0, dot);
    if (part.empty() || !std::all_of(part.begin(), part.end(), is_ascii_digit)) return false;
    // A lone "0" is allowed, but "01" is not, so one version number has only one spelling and
    // byte-wise key matching is enough.
    if (part.size() > 1 && part.front() == '0') return false;
    if (++parts > 3) return false;
    if (dot == std::string_view::npos) break;
    version.remove_prefix(dot + 1);
  }
  return parts == 3;
}

std::expected<StrategyRegistry, StrategyConfigError> StrategyRegistry::build(
    std::vector<StrategyRegistryEntry> entries) {
  StrategyRegistry registry;
  registry.entries_.reserve(entries.size());
  for (StrategyRegistryEntry& e : entries) {
    const StrategyDescriptor& d = e.descriptor;
    if (!is_valid_module_id(d.module_id) || !is_valid_module_version(d.version)) {
      return std::unexpected(StrategyConfigError::invalid_module_identity(d.module_id, d.version));
    }
    // The key views the strings inside the entry, so it must not be used once the entry has been
    // moved into the list.
    const std::pair<std::string_view, std::string_view> key(d.module_id, d.version);
    // The search gives the first entry not below the key. A duplicate can only sit there, and
    // otherwise it is the position that keeps the list sorted.
    auto at = std::lower_bound(registry.entries_.begin(), registry.entries_.end(), key, key_less);
    if (at != registry.entries_.end() && at->descriptor.module_id == d.module_id && at->descriptor.version == d.version) {
      return std::unexpected(StrategyConfigError::duplicate_module(d.module_id, d.version));
    }
    registry.entries_.insert(at, std::move(e));
  }
  return registry;
}

const StrategyRegistryEntry* StrategyRegistry::entry(std::string_view module_id, std::string_view version) const {
  const std::pair<std::string_view, std::string_view> key(module_id, version);
  auto at = std::lower_bound(entries_.begin(), entries_.end(), key, key_less);
  // The search returns a neighbour when the pair is absent, so both fields are compared again
  // before the entry counts as found.
  if (at == entries_.end() || at->descriptor.module_id != module_id || at->descriptor.version != version) {
    return nullptr;
  }
  return &*at;
}

const StrategyDescriptor* StrategyRegistry::descriptor(std::string_view module_id, std::string_view version) const {
  const StrategyRegistryEntry* e = entry(module_id, version);
  return e ? &e->descriptor : nullptr;
}

std::expected<StrategyRegistry, StrategyConfigError> build_checked_builtin_strategy_registry() {
  return StrategyRegistry::build(builtin_entries());
}

StrategyRegistry build_builtin_strategy_registry() {
  auto registry = build_checked_builtin_strategy_registry();
  // The violation call must not return, since the next statement dereferences the result, which
  // holds no registry on failure.
  if (!registry) strategy_invariant_violation("built-in strategy descriptors are unique");
  return std::move(*registry);
}

}  // namespace pellrun::orchestrator
