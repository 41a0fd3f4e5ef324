/*
 * Builds the JSON tables for strategy recipes, portfolio bindings, execution policies and
 * blueprint bindings. The tables nest through the member types: a portfolio binding holds recipes,
 * a recipe holds nodes, edges and limits, and a node holds one operation, which takes the table of
 * its active variant. Callers reach a table through its type's json_record() and get a reference,
 * not a copy. The quoted member names are the public JSON keys, so editing one changes the written
 * documents although the C++ code still compiles.
 */
#include "contracts/strategy_binding.h"

namespace pellrun::contracts {

// Operation variants are open tables (json::variant_record): the tag sits
// beside their members.

const json::RecordDesc& strategy_operation::Reason::json_record() {
  using R = Reason;
  // The table is requested inside the function instead of being a namespace-scope object here, so
  // it does not depend on the order in which source files initialize their globals.
  const json::RecordDesc& desc = json::made_once([&] {
    // The two names passed here are the C++ ones; the tag in the document is the kKind text, so a
    // solve step is written {"kind":"reason","role":"solve"}.
    return json::variant_record<R>("StrategyOperation", "Reason", {json::field<&R::role>("role")});
  });
  return desc;
}

const json::RecordDesc& strategy_operation::Tool::json_record() {
  using R = Tool;
  const json::RecordDesc& desc = json::made_once([&] {
    // A required tool step is written
    // {"kind":"tool","required":true,"selection":"declared_intent"}; when required is false the
    // key is still there.
    return json::variant_record<R>("StrategyOperation", "Tool", {
        json::field<&R::selection>("selection"),
        json::field<&R::required>("required"),
    });
  });
  return desc;
}

const json::RecordDesc& strategy_operation::Verify::json_record() {
  using R = Verify;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::variant_record<R>("StrategyOperation", "Verify", {json::field<&R::stage>("stage")});
  });
  return desc;
}

const json::RecordDesc& strategy_operation::Patch::json_record() {
  using R = Patch;
  const json::RecordDesc& desc = json::made_once([&] {
    // The tag has no entry in this list, because the list covers what the struct stores and kKind
    // is a static constant.
    return json::variant_record<R>("StrategyOperation", "Patch", {json::field<&R::max_attempts>("max_attempts")});
  });
  return desc;
}

const json::RecordDesc& strategy_operation::Select::json_record() {
  using R = Select;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::variant_record<R>("StrategyOperation", "Select", {json::field<&R::policy>("policy")});
  });
  return desc;
}

const json::RecordDesc& strategy_operation::Synthesize::json_record() {
  using R = Synthesize;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::variant_record<R>("StrategyOperation", "Synthesize",
                                   {json::field<&R::require_verified>("require_verified")});
  });
  return desc;
}

const json::RecordDesc& strategy_operation::Fanout::json_record() {
  using R = Fanout;
  const json::RecordDesc& desc = json::made_once([&] {
    // The count and the list are written separately: two branches a and b give "branches":2 and
    // "branch_scope":["a","b"].
    return json::variant_record<R>("StrategyOperation", "Fanout", {
        json::field<&R::branches>("branches"),
        json::field<&R::branch_scope>("branch_scope"),
    });
  });
  return desc;
}

const json::RecordDesc& strategy_operation::Quorum::json_record() {
  using R = Quorum;
  const json::RecordDesc& desc = json::made_once([&] {
    // List order does not decide the output order, since the value writer sorts keys: 3 outcomes
    // and an agreement of 2 give {"kind":"quorum","required_agreement":2,"required_outcomes":3}.
    return json::variant_record<R>("StrategyOperation", "Quorum", {
        json::field<&R::required_outcomes>("required_outcomes"),
        json::field<&R::required_agreement>("required_agreement"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyRecipeNode::json_record() {
  using R = StrategyRecipeNode;
  const json::RecordDesc& desc = json::made_once([&] {
    // The operation is an object of its own, so its tag sits one level below node_id, as in
    // "operation":{"kind":"verify","stage":"terminal"}.
    return json::record<R>("StrategyRecipeNode", json::Closed, {
        json::field<&R::node_id>("node_id"),
        json::field<&R::operation>("operation"),
        json::field<&R::inputs>("inputs"),
        json::field<&R::outputs>("outputs"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyRecipeEdge::json_record() {
  using R = StrategyRecipeEdge;
  const json::RecordDesc& desc = json::made_once([&] {
    // A fail edge from a to b with one traversal is written
    // {"condition":"fail","from":"a","max_traversals":1,"to":"b"}.
    return json::record<R>("StrategyRecipeEdge", json::Closed, {
        json::field<&R::from>("from"),
        json::field<&R::to>("to"),
        json::field<&R::condition>("condition"),
        json::field<&R::max_traversals>("max_traversals"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyRecipeLimits::json_record() {
  using R = StrategyRecipeLimits;
  const json::RecordDesc& desc = json::made_once([&] {
    // A limit of 0 is written as 0 and not left out, so a reader of the document can tell it from
    // a missing limit.
    return json::record<R>("StrategyRecipeLimits", json::Closed, {
        json::field<&R::max_reason_operations>("max_reason_operations"),
        json::field<&R::max_tool_operations>("max_tool_operations"),
        json::field<&R::max_verify_operations>("max_verify_operations"),
        json::field<&R::max_patch_operations>("max_patch_operations"),
        json::field<&R::max_parallel_branches>("max_parallel_branches"),
        json::field<&R::max_node_visits>("max_node_visits"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyRecipe::json_record() {
  using R = StrategyRecipe;
  const json::RecordDesc& desc = json::made_once([&] {
    // The limits form a nested object under their own key here, while StrategyExecutionPolicy
    // lists its limits flat among its other members.
    return json::record<R>("StrategyRecipe", json::Closed, {
        json::field<&R::contract_version>("contract_version"),
        json::field<&R::strategy>("strategy"),
        json::field<&R::profile_ref>("profile_ref"),
        json::field<&R::nodes>("nodes"),
        json::field<&R::edges>("edges"),
        json::field<&R::entry_nodes>("entry_nodes"),
        json::field<&R::terminal_nodes>("terminal_nodes"),
        json::field<&R::limits>("limits"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyPortfolioBinding::json_record() {
  using R = StrategyPortfolioBinding;
  const json::RecordDesc& desc = json::made_once([&] {
    // The fallback is the one optional member. Without null_when_absent() it would be left out
    // when empty, as the optional members of RunManifestV1 are, and the record would have five
    // keys instead of six.
    return json::record<R>("StrategyPortfolioBinding", json::Closed, {
        json::field<&R::contract_version>("contract_version"),
        json::field<&R::config_ref>("config_ref"),
        json::field<&R::semantics>("semantics"),
        json::field<&R::reserved_budget_units>("reserved_budget_units"),
        json::field<&R::recipes>("recipes"),
        json::field<&R::fallback>("fallback").null_when_absent(),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyExecutionPolicy::json_record() {
  using R = StrategyExecutionPolicy;
  const json::RecordDesc& desc = json::made_once([&] {
    // The five max_ keys are spelled as in StrategyRecipeLimits, so a policy can be compared with
    // its recipe's limits key by key; keep both tables in step when renaming one.
    return json::record<R>("StrategyExecutionPolicy", json::Closed, {
        json::field<&R::plan_required>("plan_required"),
        json::field<&R::tools_allowed>("tools_allowed"),
        json::field<&R::candidate_branches>("candidate_branches"),
        json::field<&R::execution_fanout_branches>("execution_fanout_branches"),
        json::field<&R::required_outcomes>("required_outcomes"),
        json::field<&R::required_agreement>("required_agreement"),
        json::field<&R::max_reason_operations>("max_reason_operations"),
        json::field<&R::max_tool_operations>("max_tool_operations"),
        json::field<&R::max_verify_operations>("max_verify_operations"),
        json::field<&R::max_patch_operations>("max_patch_operations"),
        json::field<&R::max_node_visits>("max_node_visits"),
        json::field<&R::operation_path>("operation_path"),
    });
  });
  return desc;
}

const json::RecordDesc& BlueprintBinding::json_record() {
  using R = BlueprintBinding;
  const json::RecordDesc& desc = json::made_once([&] {
    // None of the nine members is optional, so a fact that was never filled in shows up as an
    // empty text, or as 0 for revision, and not as a missing key.
    return json::record<R>("BlueprintBinding", json::Closed, {
        json::field<&R::blueprint_id>("blueprint_id"),
        json::field<&R::revision>("revision"),
        json::field<&R::blueprint_identity>("blueprint_identity"),
        json::field<&R::problem_ref>("problem_ref"),
        json::field<&R::route_ref>("route_ref"),
        json::field<&R::profile_ref>("profile_ref"),
        json::field<&R::request_id>("request_id"),
        json::field<&R::trace_id>("trace_id"),
        json::field<&R::capability_snapshot_sha256>("capability_snapshot_sha256"),
    });
  });
  return desc;
}

}  // namespace pellrun::contracts
