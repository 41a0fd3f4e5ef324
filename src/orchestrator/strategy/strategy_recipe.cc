/*
 * Builds the operation graph of a registered strategy module and checks it before handing it out.
 * A selection's tuning is matched to the entry's recipe kind and range-checked, then a builder
 * fills a common frame with nodes, edges and limits. The finished graph must pass the descriptor
 * check and must also classify, from its node types and in places its module id, as the mechanics
 * listed for that module id. Nodes and edges refer to each other by plain string ids, so renaming
 * a node means changing its edges, the entry or terminal list and the fanout body too. The
 * functions share no mutable state.
 */
#include "orchestrator/strategy/strategy_recipe.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/text.h"
#include "orchestrator/strategy/recipe_validation.h"

namespace pellrun::orchestrator {
namespace {

using contracts::ReasonRole;
using contracts::RecipeEdgeCondition;
using contracts::SelectionPolicy;
using contracts::StrategyOperation;
using contracts::StrategyRecipeEdge;
using contracts::StrategyRecipeLimits;
using contracts::StrategyRecipeNode;
using contracts::ToolSelection;
using contracts::VerificationStage;
using Cond = RecipeEdgeCondition;

// Tuning ranges of the builders.
constexpr std::uint32_t kMinRefinements = 1;
constexpr std::uint32_t kMaxRefinements = 4;
// The sample count serves as both width and bound of a best-of-n search, so this range limits the
// two together.
constexpr std::uint32_t kMinSamples = 2;
constexpr std::uint32_t kMaxSamples = 16;
// Two is the least bound that leaves room for one feedback round after the first expansion, since
// the retry count is the bound minus one.
constexpr std::uint32_t kMinSearchNodes = 2;
constexpr std::uint32_t kMaxSearchNodes = 128;
constexpr std::uint32_t kMinChildren = 2;
constexpr std::uint32_t kMaxChildren = 8;
// Applies to both the required outcomes and the required agreement, so a swarm needs at least two
// agreeing results.
constexpr std::uint64_t kMinSwarmCount = 2;
// Branch counts and visit bounds are 32-bit in a recipe.
constexpr std::uint64_t kMaxCount = std::numeric_limits<std::uint32_t>::max();

// The fixed branch width and bound of the two disabled search modules.
constexpr std::uint32_t kTreeWidth = 3;
constexpr std::uint32_t kTreeBound = 12;
constexpr std::uint32_t kGraphWidth = 4;
constexpr std::uint32_t kGraphBound = 16;

// factor * n + constant, saturating at the largest 32-bit count.
std::uint32_t saturating_visits(std::uint64_t factor, std::uint64_t n, std::uint64_t constant) {
  // The sum is formed in 64 bits and clamped before the cast, because casting first would wrap a
  // large count to a small bound. With factor 3 and constant 4, n = 3 gives 13, while n =
  // 1431655764 would give 4294967296 and is cut to 4294967295.
  return static_cast<std::uint32_t>(std::min(factor * n + constant, kMaxCount));  // n < 2^32: no 64-bit overflow
}

StrategyRecipeNode node(std::string_view id, StrategyOperation operation, std::vector<std::string> inputs,
                        std::vector<std::string> outputs) {
  return StrategyRecipeNode{std::string(id), std::move(operation), std::move(inputs), std::move(outputs)};
}

// The traversal cap is what makes the recipes with a cycle finite: a loop can be taken only as
// often as its edges allow.
StrategyRecipeEdge edge(std::string_view from, std::string_view to, Cond condition, std::uint32_t max_traversals) {
  return StrategyRecipeEdge{std::string(from), std::string(to), condition, max_traversals};
}

StrategyOperation reason(ReasonRole role) { return {StrategyOperation::Reason{role}}; }
StrategyOperation verify(VerificationStage stage) { return {StrategyOperation::Verify{stage}}; }
StrategyOperation patch(std::uint32_t attempts) { return {StrategyOperation::Patch{attempts}}; }
StrategyOperation select() { return {StrategyOperation::Select{SelectionPolicy::VerifiedScoreCostStableId}}; }
StrategyOperation synthesize_verified() { return {StrategyOperation::Synthesize{true}}; }

// The recipe frame every builder fills: identity, profile, the single
// terminal node "synthesize".
StrategyRecipe frame(const StrategyDescriptor& d, std::string_view profile_ref, std::string_view entry) {
  // Nodes, edges and limits are left for the builder to fill. The entry id passed in and the fixed
  // "synthesize" must both match node ids that the builder adds afterwards.
  StrategyRecipe r;
  r.contract_version = std::string(contracts::kStrategyRecipeVersion);
  r.strategy = d.ref();
  r.profile_ref = std::string(profile_ref);
  r.entry_nodes = {std::string(entry)};
  r.terminal_nodes = {"synthesize"};
  return r;
}

template <class T>
const T* tuning_as(const StrategyTuning& tuning) {
  // Yields null when the tuning holds another alternative, which callers turn into a refusal. The
  // pointer refers into the tuning argument and must not outlive it.
  return std::get_if<T>(&tuning.value);
}

// Tests which alternative is held, not its values: a typed tuning is refused by the default-only
// builders whatever numbers it carries.
bool is_default(const StrategyTuning& tuning) {
  return std::holds_alternative<StrategyTuning::Default>(tuning.value);
}

// A single straight pass. Verification has an outgoing edge for Pass only, so no edge leads from a
// failed verification to the result.
StrategyRecipe solve_verify_synthesize(const StrategyDescriptor& d, std::string_view profile_ref) {
  StrategyRecipe r = frame(d, profile_ref, "solve");
  r.nodes = {
      node("solve", reason(ReasonRole::Solve), {"problem"}, {"candidate"}),
      node("verify", verify(VerificationStage::Terminal), {"candidate"}, {"verification"}),
      node("synthesize", synthesize_verified(), {"candidate", "verification"}, {"result"}),
  };
  r.edges = {edge("solve", "verify", Cond::Success, 1), edge("verify", "synthesize", Cond::Pass, 1)};
  r.limits = StrategyRecipeLimits{2, 0, 1, 0, 1, 8};
  return r;
}

// Puts a planning step ahead of the straight pass. The execute step reads the blueprint that the
// plan step writes, so the plan edge has to come first; here too only a Pass leads on to
// synthesis.
StrategyRecipe plan_execute(const StrategyDescriptor& d, std::string_view profile_ref) {
  StrategyRecipe r = frame(d, profile_ref, "plan");
  r.nodes = {
      node("plan", reason(ReasonRole::Plan), {"problem"}, {"blueprint", "graph"}),
      node("execute", reason(ReasonRole::Execute), {"problem", "blueprint"}, {"candidate"}),
      node("verify", verify(VerificationStage::Terminal), {"candidate"}, {"verification"}),
      node("synthesize", synthesize_verified(), {"candidate", "verification"}, {"result"}),
  };
  r.edges = {edge("plan", "execute", Cond::Success, 1), edge("execute", "verify", Cond::Success, 1),
             edge("verify", "synthesize", Cond::Pass, 1)};
  r.limits = StrategyRecipeLimits{3, 0, 1, 0, 1, 8};
  return r;
}

// Acts through one tool call, then allows a single repair round. The longest path is act, tool,
// observe, verify, patch, revise, verify, synthesize: eight visits, within the last limit of 10.
// The blueprint is read but written by no node here, so it has to come from outside the recipe.
StrategyRecipe react_tool(const StrategyDescriptor& d, std::string_view profile_ref) {
  StrategyRecipe r = frame(d, profile_ref, "act");
  r.nodes = {
      node("act", reason(ReasonRole::Act), {"problem", "blueprint"}, {"tool_arguments"}),
      node("tool", StrategyOperation{StrategyOperation::Tool{ToolSelection::DeclaredIntent, false}},
           {"tool_arguments"}, {"observation"}),
      node("observe", reason(ReasonRole::Execute), {"problem", "blueprint", "observation"}, {"candidate"}),
      node("verify", verify(VerificationStage::Observation), {"candidate", "observation"}, {"verification"}),
      node("patch", patch(1), {"candidate", "observation", "verification"}, {"feedback"}),
      node("revise", reason(ReasonRole::Revise), {"candidate", "observation", "feedback"}, {"candidate"}),
      node("synthesize", synthesize_verified(), {"candidate", "verification"}, {"result"}),
  };
  // The tool has two edges to observe, so an unavailable tool still leads to a candidate instead
  // of ending the run there. The edge from verify to patch can be taken once, so a second failed
  // verification has no way back into repair.
  r.edges = {
      edge("act", "tool", Cond::Success, 1),        edge("tool", "observe", Cond::Success, 1),
      edge("tool", "observe", Cond::Unavailable, 1), edge("observe", "verify", Cond::Success, 1),
      edge("verify", "synthesize", Cond::Pass, 1),  edge("verify", "patch", Cond::Fail, 1),
      edge("patch", "revise", Cond::Success, 1),    edge("revise", "verify", Cond::Success, 1),
  };
  r.limits = StrategyRecipeLimits{3, 1, 2, 1, 1, 10};
  return r;
}

// Repairs an existing candidate rather than producing one: the entry node is verify, so the first
// candidate must be supplied from outside the recipe. Each of the m rounds runs patch, revise and
// verify again.
StrategyRecipe critic_reflexion(const StrategyDescriptor& d, std::string_view profile_ref, std::uint32_t m) {
  StrategyRecipe r = frame(d, profile_ref, "verify");
  r.nodes = {
      node("verify", verify(VerificationStage::Candidate), {"candidate"}, {"verification"}),
      node("patch", patch(m), {"candidate", "verification"}, {"feedback", "critique"}),
      node("revise", reason(ReasonRole::Revise), {"candidate", "feedback"}, {"candidate"}),
      node("synthesize", synthesize_verified(), {"candidate", "verification"}, {"result", "explanation"}),
  };
  r.edges = {edge("verify", "synthesize", Cond::Pass, 1), edge("verify", "patch", Cond::Fail, m),
             edge("patch", "revise", Cond::Success, m), edge("revise", "verify", Cond::Success, m)};
  // One more verification than refinements is needed, because the incoming candidate is checked
  // before the first repair. For m = 2 the limits are 2, 0, 3, 2, 1 and 12; the longest path makes
  // 8 visits: verify, two rounds of three, synthesize.
  r.limits = StrategyRecipeLimits{m, 0, m + 1, m, 1, saturating_visits(4, m, 4)};
  return r;
}

// Width W (parallel branches) and bound B (expansions) of a search recipe.
struct SearchShape {
  std::uint32_t width;
  std::uint32_t bound;
};

// Turns a tuning into width and bound, or nothing when it is of another kind or out of its
// inclusive range. Best-of-n with 4 samples gives width 4 and bound 4; an rstar tuning with 8
// nodes and 3 children gives width 3 and bound 8.
std::optional<SearchShape> search_shape(RecipeKind kind, std::string_view module_id, const StrategyTuning& tuning) {
  switch (kind) {
    case RecipeKind::BestOfN:
      if (const auto* t = tuning_as<StrategyTuning::BestOfN>(tuning);
          t != nullptr && t->samples >= kMinSamples && t->samples <= kMaxSamples) {
        return SearchShape{t->samples, t->samples};
      }
      return std::nullopt;
    case RecipeKind::RStarSearch:
      if (const auto* t = tuning_as<StrategyTuning::RStar>(tuning);
          t != nullptr && t->max_nodes >= kMinSearchNodes && t->max_nodes <= kMaxSearchNodes &&
          t->max_children_per_expansion >= kMinChildren && t->max_children_per_expansion <= kMaxChildren) {
        return SearchShape{t->max_children_per_expansion, t->max_nodes};
      }
      return std::nullopt;
    // The disabled search modules take the default tuning; the check binds
    // only the modules of those names.
    case RecipeKind::TreeOfThoughts:
      if (module_id == "tree-of-thoughts" && !is_default(tuning)) return std::nullopt;
      return SearchShape{kTreeWidth, kTreeBound};
    case RecipeKind::GraphOfThoughts:
      if (module_id == "graph-of-thoughts" && !is_default(tuning)) return std::nullopt;
      return SearchShape{kGraphWidth, kGraphBound};
    default: return std::nullopt;
  }
}

// Shared by the four search kinds. The feedback loop depends on the module id and not on the
// recipe kind, so an entry under any id other than "rstar-search" gets the straight form, where a
// failed verification has no outgoing edge.
StrategyRecipe search(const StrategyDescriptor& d, std::string_view profile_ref, SearchShape shape) {
  const bool rstar = d.module_id == "rstar-search";
  const std::uint32_t b = shape.bound;
  // The first expansion is not a retry, so a bound of 8 leaves 7 feedback rounds.
  const std::uint32_t attempts = std::max<std::uint32_t>(b - 1, 1);  // b >= 2 for every builder
  std::vector<std::string> fanout_inputs{"problem"};
  // The blueprint is listed only when the descriptor consumes it, because a declared input that no
  // node reads makes the descriptor check refuse the recipe.
  if (std::find(d.consumes.begin(), d.consumes.end(), ArtifactKind::Blueprint) != d.consumes.end()) {
    fanout_inputs.emplace_back("blueprint");
  }
  // Only the patch node writes this artifact, so it does not exist yet on the first pass through
  // the fanout.
  if (rstar) fanout_inputs.emplace_back("optional_search_feedback");

  StrategyRecipe r = frame(d, profile_ref, "fanout");
  r.nodes = {
      node("fanout", StrategyOperation{StrategyOperation::Fanout{shape.width, {"expand", "verify"}}},
           std::move(fanout_inputs), {"branch_contexts"}),
      node("expand", reason(ReasonRole::SearchExpand), {"branch_contexts"}, {"candidates"}),
      node("verify", verify(VerificationStage::Candidate), {"candidates"}, {"verifications"}),
      node("select", select(), {"candidates", "verifications"}, {"winner", "candidate"}),
      node("synthesize", synthesize_verified(), {"winner", "verifications"}, {"result"}),
  };
  r.edges = {edge("fanout", "expand", Cond::Success, b), edge("expand", "verify", Cond::Success, b),
             edge("verify", "select", Cond::Pass, b), edge("select", "synthesize", Cond::Success, 1)};
  // Closes the cycle from a failed verification through patch back to the fanout. The added patch
  // node is also what lets the classifier tell this recipe from best-of-n.
  if (rstar) {
    r.nodes.push_back(node("patch", patch(attempts), {"candidates", "verifications"}, {"optional_search_feedback"}));
    r.edges.push_back(edge("verify", "patch", Cond::Fail, attempts));
    r.edges.push_back(edge("patch", "fanout", Cond::Success, attempts));
  }
  // With width 3 and bound 8 the last limit is 5 * 8 + 4 = 44. The retry limit is zero without the
  // feedback loop.
  r.limits = StrategyRecipeLimits{b, 0, b, rstar ? b - 1 : 0, shape.width, saturating_visits(5, b, 4)};
  return r;
}

// Fans out once to all solvers, then needs enough of them to agree before selection. With 3
// outcomes and 2 agreeing, the quorum node is {3, 2}, the edges inside the branches carry a cap of
// 3 and the visit limit is 13.
StrategyRecipe solver_swarm(const StrategyDescriptor& d, std::string_view profile_ref, std::uint32_t outcomes,
                            std::uint32_t agreement) {
  StrategyRecipe r = frame(d, profile_ref, "fanout");
  r.nodes = {
      node("fanout", StrategyOperation{StrategyOperation::Fanout{outcomes, {"solve", "verify"}}}, {"problem"},
           {"branch_contexts"}),
      node("solve", reason(ReasonRole::Solve), {"branch_contexts"}, {"candidates"}),
      node("verify", verify(VerificationStage::Candidate), {"candidates"}, {"verifications"}),
      node("quorum", StrategyOperation{StrategyOperation::Quorum{outcomes, agreement}}, {"candidates", "verifications"},
           {"quorum"}),
      node("select", select(), {"candidates", "verifications", "quorum"}, {"winner", "candidate"}),
      node("synthesize", synthesize_verified(), {"winner", "verifications"}, {"result"}),
  };
  r.edges = {edge("fanout", "solve", Cond::Success, 1), edge("solve", "verify", Cond::Success, outcomes),
             edge("verify", "quorum", Cond::Pass, outcomes), edge("quorum", "select", Cond::Pass, 1),
             edge("select", "synthesize", Cond::Success, 1)};
  r.limits = StrategyRecipeLimits{outcomes, 0, outcomes, 0, outcomes, saturating_visits(3, outcomes, 4)};
  return r;
}

// The recipe of the entry's kind; nothing when the tuning does not fit.
std::optional<StrategyRecipe> build_for_kind(const StrategyRegistryEntry& entry, std::string_view profile_ref,
                                             const StrategyTuning& tuning) {
  // An empty result covers an unfitting tuning and also a kind that no case handles; the caller
  // reports both as invalid tuning. A new kind therefore needs its own case here.
  const StrategyDescriptor& d = entry.descriptor;
  switch (entry.recipe_kind) {
    case RecipeKind::TheoremDirect:
    case RecipeKind::Direct:
    case RecipeKind::BlueprintOnly:
      if (!is_default(tuning)) return std::nullopt;
      return solve_verify_synthesize(d, profile_ref);
    case RecipeKind::PlanExecute:
      if (!is_default(tuning)) return std::nullopt;
      return plan_execute(d, profile_ref);
    case RecipeKind::ReactTool:
      if (!is_default(tuning)) return std::nullopt;
      return react_tool(d, profile_ref);
    case RecipeKind::CriticReflexion: {
      const auto* t = tuning_as<StrategyTuning::CriticReflexion>(tuning);
      if (t == nullptr || t->max_refinements < kMinRefinements || t->max_refinements > kMaxRefinements) {
        return std::nullopt;
      }
      return critic_reflexion(d, profile_ref, t->max_refinements);
    }
    case RecipeKind::BestOfN:
    case RecipeKind::RStarSearch:
    case RecipeKind::TreeOfThoughts:
    case RecipeKind::GraphOfThoughts: {
      const auto shape = search_shape(entry.recipe_kind, d.module_id, tuning);
      if (!shape) return std::nullopt;
      return search(d, profile_ref, *shape);
    }
    case RecipeKind::SolverSwarm: {
      const auto* t = tuning_as<StrategyTuning::SolverSwarm>(tuning);
      // Agreement may not exceed outcomes, so 3 outcomes with 4 agreeing is refused. As outcomes
      // are capped at the 32-bit maximum, agreement is too, and the casts below lose nothing.
      if (t == nullptr || t->required_outcomes < kMinSwarmCount || t->required_outcomes > kMaxCount ||
          t->required_agreement < kMinSwarmCount || t->required_agreement > t->required_outcomes) {
        return std::nullopt;
      }
      return solver_swarm(d, profile_ref, static_cast<std::uint32_t>(t->required_outcomes),
                          static_cast<std::uint32_t>(t->required_agreement));
    }
  }
  return std::nullopt;
}

std::optional<StrategyMechanics> expected_mechanics(std::string_view module_id) {
  using M = StrategyMechanics;
  // The array size must equal the number of pairs. A larger size would leave entries with an empty
  // id mapped to the first enumerator, and an empty module id would then be found.
  static constexpr std::array<std::pair<std::string_view, M>, 11> kByModule{{
      {"theorem-direct", M::TheoremDirect},   {"direct", M::Direct},
      {"blueprint-only", M::Direct},          {"plan-execute", M::PlanExecute},
      {"react-tool", M::ReactTool},           {"critic-reflexion", M::CriticReflexion},
      {"best-of-n", M::BestOfN},              {"rstar-search", M::RStar},
      {"solver-swarm", M::SolverSwarm},       {"tree-of-thoughts", M::DisabledSearch},
      {"graph-of-thoughts", M::DisabledSearch},
  }};
  for (const auto& [id, mechanics] : kByModule) {
    if (id == module_id) return mechanics;
  }
  return std::nullopt;
}

bool is_disabled_search_module(std::string_view module_id) {
  return module_id == "tree-of-thoughts" || module_id == "graph-of-thoughts";
}

}  // namespace

std::string_view mechanics_name(StrategyMechanics mechanics) noexcept {
  // Indexed by the enumerator's value, so the order must follow the enum declaration. A value past
  // the end gives an empty view.
  static constexpr std::array<std::string_view, 9> kNames{
      "TheoremDirect", "Direct", "PlanExecute", "ReactTool", "CriticReflexion",
      "BestOfN",       "RStar",  "SolverSwarm", "DisabledSearch",
  };
  const auto i = static_cast<std::size_t>(mechanics);
  return i < kNames.size() ? kNames[i] : std::string_view();
}

// Collects which node types occur, then applies the tests from most to least specific. Edges,
// limits and node ids play no part.
StrategyMechanics classify_recipe_mechanics(const StrategyRecipe& recipe) {
  using M = StrategyMechanics;
  bool quorum = false, tool = false, patch_node = false, fanout = false;
  bool revise = false, search_expand = false, plan = false, execute = false;
  for (const StrategyRecipeNode& n : recipe.nodes) {
    const auto& op = n.operation.value;
    quorum = quorum || std::holds_alternative<StrategyOperation::Quorum>(op);
    tool = tool || std::holds_alternative<StrategyOperation::Tool>(op);
    patch_node = patch_node || std::holds_alternative<StrategyOperation::Patch>(op);
    fanout = fanout || std::holds_alternative<StrategyOperation::Fanout>(op);
    if (const auto* r = std::get_if<StrategyOperation::Reason>(&op)) {
      revise = revise || r->role == ReasonRole::Revise;
      search_expand = search_expand || r->role == ReasonRole::SearchExpand;
      plan = plan || r->role == ReasonRole::Plan;
      execute = execute || r->role == ReasonRole::Execute;
    }
  }
  const std::string_view module_id = recipe.strategy.module_id;
  // The order matters because recipes share node types. A swarm also has a fanout, so quorum is
  // tested first; the tool recipe also has patch and revise, so testing those earlier would label
  // it CriticReflexion.
  if (quorum) return M::SolverSwarm;
  if (tool) return M::ReactTool;
  if (patch_node && revise) return M::CriticReflexion;
  if (fanout) {
    // The disabled modules use the same graph as best-of-n, so only the module id separates them.
    if (is_disabled_search_module(module_id)) return M::DisabledSearch;
    return patch_node && search_expand ? M::RStar : M::BestOfN;
  }
  if (plan && execute) return M::PlanExecute;
  // Theorem-direct and direct are built with identical nodes, so the id decides here as well.
  if (module_id == "theorem-direct") return M::TheoremDirect;
  if (is_disabled_search_module(module_id)) return M::DisabledSearch;
  return M::Direct;
}

std::expected<StrategyRecipe, StrategyConfigError> build_builtin_recipe(const StrategyRegistryEntry& entry,
                                                                        std::string_view profile_ref,
                                                                        const StrategyTuning& tuning) {
  const StrategyDescriptor& d = entry.descriptor;
  if (core::is_blank(profile_ref)) return std::unexpected(StrategyConfigError::empty_config_identifier());
  // The tuning is judged while building, so a bad tuning is reported before any fault in the graph
  // itself.
  std::optional<StrategyRecipe> recipe = build_for_kind(entry, profile_ref, tuning);
  if (!recipe) return std::unexpected(StrategyConfigError::invalid_tuning(d.module_id));
  if (auto conforms = check_recipe_against_descriptor(*recipe, d); !conforms) {
    return std::unexpected(conforms.error());
  }
  const auto expected = expected_mechanics(d.module_id);
  if (!expected) return std::unexpected(StrategyConfigError::invalid_recipe(d.module_id, "unknown mechanics identity"));
  const StrategyMechanics classified = classify_recipe_mechanics(*recipe);
  // Catches an entry whose recipe kind does not belong to its module id: a "direct" module
  // registered with the plan-execute kind would classify as PlanExecute and be refused here, if it
  // had passed the descriptor check.
  if (classified != *expected) {
    return std::unexpected(StrategyConfigError::invalid_recipe(
        d.module_id, "recipe mechanics " + std::string(mechanics_name(classified)) + " does not match descriptor"));
  }
  // Moves the graph out of the local optional, which would otherwise be copied with all its nodes
  // and strings.
  return std::move(*recipe);
}

}  // namespace pellrun::orchestrator
