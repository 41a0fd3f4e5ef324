// Binding evidence: a portfolio configuration resolved against the strategy
// registry (StrategyPortfolioBinding), its recipes (small graphs of typed
// operations with limits), and the execution limits derived from the
// selected recipe (StrategyExecutionPolicy).
//
// Write-only records: value writers (keys sorted), every member always
// written, an absent `fallback` written as null. StrategyOperation is
// internally tagged: {"kind": <variant>, ...members}.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "contracts/strategy_profile.h"
#include "json/record.h"

namespace pellrun::contracts {

// The contract_version members start empty and do not pick up these constants by default, so the
// code that builds a record has to copy them in.
inline constexpr std::string_view kStrategyPortfolioBindingVersion = "strategy-portfolio-binding-v1";
inline constexpr std::string_view kStrategyRecipeVersion = "strategy-recipe-v1";

// Documents carry the spellings below and not the numeric values, so reordering the enumerators
// does not change written text.
enum class ReasonRole : std::uint8_t { Solve, Plan, Execute, Act, Revise, SearchExpand };
// The unnamed parameter serves only to choose the overload by enum type; its value is not read. A
// new enumerator needs its pair here too, or it has no text to be written as.
constexpr auto json_spellings(ReasonRole) {
  using E = ReasonRole;
  return json::spellings<E>({{E::Solve, "solve"}, {E::Plan, "plan"}, {E::Execute, "execute"}, {E::Act, "act"},
                             {E::Revise, "revise"}, {E::SearchExpand, "search_expand"}});
}

// With a single value the member carries no choice, yet it is still written, so the JSON shape
// stays the same if another selection is added.
enum class ToolSelection : std::uint8_t { DeclaredIntent };
constexpr auto json_spellings(ToolSelection) {
  return json::spellings<ToolSelection>({{ToolSelection::DeclaredIntent, "declared_intent"}});
}

enum class SelectionPolicy : std::uint8_t { VerifiedScoreCostStableId };
// The spelling is a public value that written documents hold; renaming the enumerator leaves them
// unchanged as long as this string is kept.
constexpr auto json_spellings(SelectionPolicy) {
  return json::spellings<SelectionPolicy>({{SelectionPolicy::VerifiedScoreCostStableId, "verified_score_cost_stable_id"}});
}

// Verify starts at Candidate, so a check of another stage has to set it explicitly.
enum class VerificationStage : std::uint8_t { Candidate, Observation, Terminal };
constexpr auto json_spellings(VerificationStage) {
  using E = VerificationStage;
  return json::spellings<E>({{E::Candidate, "candidate"}, {E::Observation, "observation"}, {E::Terminal, "terminal"}});
}

// An edge holds exactly one of these, so two outcomes that lead to the same node, such as fail and
// unavailable, take two edges.
enum class RecipeEdgeCondition : std::uint8_t { Success, Pass, Fail, Unavailable };
constexpr auto json_spellings(RecipeEdgeCondition) {
  using E = RecipeEdgeCondition;
  return json::spellings<E>(
      {{E::Success, "success"}, {E::Pass, "pass"}, {E::Fail, "fail"}, {E::Unavailable, "unavailable"}});
}

// The variants of StrategyOperation, each with its tag and members.
namespace strategy_operation {

struct Reason {
  // Being static, the tag takes no room in the object and no part in ==; the active variant
  // alternative alone tells which kind an operation is.
  static constexpr std::string_view kKind = "reason";
  ReasonRole role = ReasonRole::Solve;
  static const json::RecordDesc& json_record();
  friend bool operator==(const Reason&, const Reason&) = default;
};
struct Tool {
  static constexpr std::string_view kKind = "tool";
  ToolSelection selection = ToolSelection::DeclaredIntent;
  bool required = false;
  static const json::RecordDesc& json_record();
  friend bool operator==(const Tool&, const Tool&) = default;
};
struct Verify {
  static constexpr std::string_view kKind = "verify";
  VerificationStage stage = VerificationStage::Candidate;
  static const json::RecordDesc& json_record();
  friend bool operator==(const Verify&, const Verify&) = default;
};
struct Patch {
  static constexpr std::string_view kKind = "patch";
  // Starts at 0, so a patch step built without setting it carries a figure of 0 and not some
  // implied single attempt.
  std::uint32_t max_attempts = 0;
  static const json::RecordDesc& json_record();
  friend bool operator==(const Patch&, const Patch&) = default;
};
struct Select {
  static constexpr std::string_view kKind = "select";
  SelectionPolicy policy = SelectionPolicy::VerifiedScoreCostStableId;
  static const json::RecordDesc& json_record();
  friend bool operator==(const Select&, const Select&) = default;
};
struct Synthesize {
  static constexpr std::string_view kKind = "synthesize";
  bool require_verified = false;
  static const json::RecordDesc& json_record();
  friend bool operator==(const Synthesize&, const Synthesize&) = default;
};
struct Fanout {
  static constexpr std::string_view kKind = "fanout";
  std::uint32_t branches = 0;
  // The type does not tie this list's length to branches, so code that fills one has to set the
  // other as well.
  std::vector<std::string> branch_scope;
  static const json::RecordDesc& json_record();
  friend bool operator==(const Fanout&, const Fanout&) = default;
};
struct Quorum {
  static constexpr std::string_view kKind = "quorum";
  std::uint32_t required_outcomes = 0;
  // The type does not relate the two figures: 3 outcomes with an agreement of 2 and the reverse
  // can both be stored, so any order between them is up to the code that fills them in.
  std::uint32_t required_agreement = 0;
  static const json::RecordDesc& json_record();
  friend bool operator==(const Quorum&, const Quorum&) = default;
};

}  // namespace strategy_operation

// One typed operation of a recipe node.
struct StrategyOperation {
  // Marks the type as a tagged choice for the JSON layer. That is why it has no json_record() of
  // its own: the members come from the active alternative's table.
  static constexpr json::TaggedForm json_tagged{"StrategyOperation"};

  using Reason = strategy_operation::Reason;
  using Tool = strategy_operation::Tool;
  using Verify = strategy_operation::Verify;
  using Patch = strategy_operation::Patch;
  using Select = strategy_operation::Select;
  using Synthesize = strategy_operation::Synthesize;
  using Fanout = strategy_operation::Fanout;
  using Quorum = strategy_operation::Quorum;

  // A default-constructed variant holds its first alternative, so an operation left unset is a
  // Reason with role Solve and not an empty step. Putting another type first would change that
  // default.
  std::variant<Reason, Tool, Verify, Patch, Select, Synthesize, Fanout, Quorum> value;

  // Equal only when both sides hold the same alternative and its members match; a Patch and a
  // Synthesize differ whatever their members hold.
  friend bool operator==(const StrategyOperation&, const StrategyOperation&) = default;
};

struct StrategyRecipeNode {
  std::string node_id;
  StrategyOperation operation;
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;

  static const json::RecordDesc& json_record();
  // Compares every member, so a new member joins the comparison by itself, while the table in
  // json_record() needs an entry added by hand.
  friend bool operator==(const StrategyRecipeNode&, const StrategyRecipeNode&) = default;
};

// An edge between two recipe nodes; written under "from" and "to".
struct StrategyRecipeEdge {
  // Nodes are named by text and not by index or pointer, so edges survive a reordering or
  // reallocation of the nodes vector. Renaming a node means updating the edges that name it.
  std::string from;
  std::string to;
  RecipeEdgeCondition condition = RecipeEdgeCondition::Success;
  // The default is the plain number 0; the type has no separate mark for an edge without a limit.
  std::uint32_t max_traversals = 0;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyRecipeEdge&, const StrategyRecipeEdge&) = default;
};

struct StrategyRecipeLimits {
  std::uint32_t max_reason_operations = 0;
  std::uint32_t max_tool_operations = 0;
  std::uint32_t max_verify_operations = 0;
  std::uint32_t max_patch_operations = 0;
  std::uint32_t max_parallel_branches = 0;
  std::uint32_t max_node_visits = 0;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyRecipeLimits&, const StrategyRecipeLimits&) = default;
};

struct StrategyRecipe {
  std::string contract_version;  // kStrategyRecipeVersion in every recipe built
  RegisteredStrategyRef strategy;
  std::string profile_ref;
  // Order counts in ==: two recipes with the same nodes in a different order compare unequal. The
  // same goes for the other lists below.
  std::vector<StrategyRecipeNode> nodes;
  std::vector<StrategyRecipeEdge> edges;
  std::vector<std::string> entry_nodes;
  std::vector<std::string> terminal_nodes;
  StrategyRecipeLimits limits;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyRecipe&, const StrategyRecipe&) = default;
};

struct StrategyPortfolioBinding {
  std::string contract_version;  // kStrategyPortfolioBindingVersion in every binding built
  std::string config_ref;
  PortfolioSemantics semantics;
  // Holds 0 to 255. A larger figure wraps when converted, so 256 would be stored as 0; check the
  // range before assigning.
  std::uint8_t reserved_budget_units = 0;
  std::vector<StrategyRecipe> recipes;
  // Holds a strategy reference and not a whole recipe, so the steps of the fallback cannot be read
  // from this member.
  std::optional<RegisteredStrategyRef> fallback;  // null when absent

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyPortfolioBinding&, const StrategyPortfolioBinding&) = default;
};

// Execution limits derived from the selected recipe (twelve members; there
// is no max_parallel_branches here).
struct StrategyExecutionPolicy {
  // Both flags start false and the figures below start at 0, so a policy that was never filled in
  // grants no tools and no operations.
  bool plan_required = false;
  bool tools_allowed = false;
  std::uint32_t candidate_branches = 0;
  // Kept apart from candidate_branches, so a policy with 3 candidate branches and 1 execution
  // branch can say so; neither figure is derived from the other here.
  std::uint32_t execution_fanout_branches = 0;
  std::uint32_t required_outcomes = 0;
  std::uint32_t required_agreement = 0;
  std::uint32_t max_reason_operations = 0;
  std::uint32_t max_tool_operations = 0;
  std::uint32_t max_verify_operations = 0;
  std::uint32_t max_patch_operations = 0;
  std::uint32_t max_node_visits = 0;
  // A vector keeps order and repeats, so a path that passes through the same operation twice can
  // list it twice.
  std::vector<std::string> operation_path;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyExecutionPolicy&, const StrategyExecutionPolicy&) = default;
};

// The binding of a validated solution blueprint to the request's facts.
struct BlueprintBinding {
  std::string blueprint_id;
  // Uses the full 64 bits. A consumer that holds JSON numbers as doubles can round values above
  // 9007199254740992, so compare revisions as integers.
  std::uint64_t revision = 0;
  std::string blueprint_identity;
  std::string problem_ref;
  std::string route_ref;
  std::string profile_ref;
  std::string request_id;
  std::string trace_id;
  std::string capability_snapshot_sha256;

  static const json::RecordDesc& json_record();
  friend bool operator==(const BlueprintBinding&, const BlueprintBinding&) = default;
};

}  // namespace pellrun::contracts
