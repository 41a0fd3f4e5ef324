/*
 * Checks the two steps that turn a strategy configuration into a frozen profile: the composition
 * check, which takes the configuration alone, and the freeze, which also needs the registry and
 * the capabilities on offer. Refusals are table-driven: each row changes a fresh fallback_config
 * and names the expected error, which also fixes the order of the checks. The other tests follow
 * accepted configurations into selections, their order numbers, tunings and the experimental flag,
 * and finally into the profile hash.
 */
#include "orchestrator/strategy/profile_freeze.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "portfolio_config_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using namespace testing;
using Config = contracts::StrategyPortfolioConfigV1;
using Names = std::vector<std::string>;

json::Object params(std::initializer_list<json::Member> members) { return json::Object(members); }

TEST(ProfileFreezeTest, CompositionRefusals) {
  struct Case {
    std::string name;
    std::function<void(Config&)> change;
    std::string code;
    std::string message;
  };
  // Apart from the rows about an unknown module and an unknown dependency, the errors name the
  // configuration, cfg, and not a node. A dependency listed twice is reported as a cycle even
  // though the graph has no loop.
  const std::vector<Case> cases = {
      {"duplicate instance, valid composition",
       [](Config& c) { c.modules.push_back(module_item("a", "theorem-direct")); }, "duplicate_instance_id", "cfg"},
      {"no nodes", [](Config& c) { c.composition.nodes.clear(); }, "strategy_composition_nodes_invalid", "cfg"},
      {"a node id twice", [](Config& c) { c.composition.nodes[1].node_id = "n-a"; },
       "strategy_composition_nodes_invalid", "cfg"},
      {"nodes checked in id order, module before dependencies",
       [](Config& c) {
         // Node b comes first in the list and depends on the absent zz, but in id order node a is
         // reached first, so its module reference is what gets reported.
         c.composition.nodes = {node_item("b", "a", {"zz"}), node_item("a", "unknown")};
       },
       "unknown_module_instance", "unknown"},
      {"unknown dependency names the node", [](Config& c) { c.composition.nodes[1].depends_on = {"zz"}; },
       "unknown_dependency", "n-b"},
      {"a dependency listed twice never becomes ready",
       [](Config& c) { c.composition.nodes[1].depends_on = {"n-a", "n-a"}; }, "strategy_composition_cycle", "cfg"},
      {"two nodes in a cycle",
       [](Config& c) {
         c.composition.nodes[0].depends_on = {"n-b"};
         c.composition.nodes[1].depends_on = {"n-a"};
       },
       "strategy_composition_cycle", "cfg"},
      {"entry node with dependencies",
       [](Config& c) {
         // n-b exists, but an entry has to be able to start at once, and n-b now waits for n-a.
         c.composition.nodes[1].depends_on = {"n-a"};
         c.composition.entry_nodes = {"n-b"};
       },
       "strategy_entry_invalid", "cfg"},
      {"entry id that is no node", [](Config& c) { c.composition.entry_nodes = {"x"}; }, "strategy_entry_invalid",
       "cfg"},
  };
  for (const Case& c : cases) {
    Config config = fallback_config();
    c.change(config);
    auto checked = check_strategy_composition(config);
    // An ASSERT in the test body ends the whole test at the first row that is accepted, because
    // error() may not be read from a result that holds a value.
    ASSERT_FALSE(checked) << c.name;
    EXPECT_EQ(checked.error().kind(), core::PortErrorKind::InvalidInput) << c.name;
    EXPECT_EQ(checked.error().code(), c.code) << c.name;
    EXPECT_EQ(checked.error().message(), c.message) << c.name;
  }
  Config no_entries = fallback_config();
  // An empty entry list is accepted; the ids that are listed have to name nodes without
  // dependencies.
  no_entries.composition.entry_nodes.clear();
  EXPECT_TRUE(check_strategy_composition(no_entries));
}

TEST(ProfileFreezeTest, FrozenProfile) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  const Config config = fallback_config();
  auto profile = freeze_strategy_profile(config, {}, registry);
  ASSERT_TRUE(profile) << profile.error().display();
  // The reference joins id, version and content hash, so two sealed configurations with the same
  // id and version but different content get different references.
  EXPECT_EQ(profile->config_ref, "strategy-config://cfg@1#" + config.config_hash);
  EXPECT_EQ(profile->semantics, contracts::PortfolioSemantics{contracts::PortfolioSemantics::Fallback{}});
  ASSERT_EQ(profile->selections.size(), 2u);
  // Selections keep the order of config.modules, so index 0 is instance a, which runs direct.
  EXPECT_EQ(profile->selections[0].strategy, (contracts::RegisteredStrategyRef{"direct", "1.0.0"}));
  EXPECT_EQ(profile->selections[0].profile_ref, "strategy-profile://cfg/a");
  EXPECT_TRUE(profile->selections[0].enabled);
  EXPECT_EQ(profile->selections[1].order, 1);
  // The fallback composition shows in semantics and does not set this member.
  EXPECT_FALSE(profile->fallback);
  EXPECT_FALSE(profile->allow_experimental);
}

TEST(ProfileFreezeTest, OrdersFollowTheCompositionGraph) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  // Modules [A, B]; node x (no dependencies) runs B, node w depends on x and
  // runs A: x is numbered before w although w sorts first.
  Config config = fallback_config();
  config.composition.mode = CompositionMode::Sequential;
  config.composition.nodes = {node_item("w", "a", {"x"}), node_item("x", "b")};
  config.composition.entry_nodes = {"x"};
  auto profile = freeze_strategy_profile(config, {}, registry);
  ASSERT_TRUE(profile);
  // A selection's index comes from the module list, its order from the graph. Index 0 is instance
  // a, run by w, which has to wait for x, so it gets 1.
  EXPECT_EQ(profile->selections[0].order, 1);
  EXPECT_EQ(profile->selections[1].order, 0);

  // The smallest ready id is taken each time: a 0, b 1, d 2.
  config.modules = {module_item("ia", "direct"), module_item("ib", "plan-execute"), module_item("id", "react-tool")};
  // a and d are ready at the start, and a is taken first. That frees b, which sorts before d, so b
  // gets 1 although d was ready earlier.
  config.composition.nodes = {node_item("a", "ia"), node_item("d", "id"), node_item("b", "ib", {"a"})};
  config.composition.entry_nodes = {};
  profile = freeze_strategy_profile(config, {}, registry);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->selections[0].order, 0);
  EXPECT_EQ(profile->selections[1].order, 1);
  EXPECT_EQ(profile->selections[2].order, 2);
}

TEST(ProfileFreezeTest, ModuleRefusals) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  struct Case {
    std::string name;
    std::function<void(Config&)> change;
    // Capabilities on offer, passed as the second argument of the freeze.
    std::vector<std::string> capabilities;
    // Unavailable marks the two capability rows; the other rows, where the configuration itself is
    // at fault, expect InvalidInput.
    core::PortErrorKind kind;
    std::string code;
    std::string message;
  };
  using K = core::PortErrorKind;
  // Rows that try another module put it in place of instance b under the same id, so node n-b
  // still resolves and the module checks are reached.
  const std::vector<Case> cases = {
      {"instance used by no node", [](Config& c) { c.modules.push_back(module_item("c", "theorem-direct")); }, {},
       K::InvalidInput, "strategy_module_composition_mismatch", "cfg"},
      {"unregistered module", [](Config& c) { c.modules[1].module_version = "9.9.9"; }, {}, K::InvalidInput,
       "strategy_module_unknown", "plan-execute@9.9.9"},
      {"missing from the snapshot",
       [](Config& c) { std::erase_if(c.registry_snapshot.modules, [](auto& m) { return m.module_id == "direct"; }); },
       {}, K::InvalidInput, "strategy_snapshot_module_unavailable", "direct@1.0.0"},
      {"snapshot says otherwise about parallel support",
       [](Config& c) {
         // Flips the flag of direct alone, so the comparison with the registry fails at instance
         // a, the name in the message.
         for (auto& m : c.registry_snapshot.modules) {
           if (m.module_id == "direct") m.supports_parallel = !m.supports_parallel;
         }
       },
       {}, K::InvalidInput, "strategy_lifecycle_snapshot_mismatch", "a"},
      {"capability in the snapshot but not offered",
       [](Config& c) {
         // The snapshot lists the capability for every module, while the row offers none. The next
         // row is the reverse; together they show that a required capability has to be present on
         // both sides.
         c.modules[0].required_capabilities = {"sympy_solve"};
         for (auto& m : c.registry_snapshot.modules) m.capabilities = {"sympy_solve"};
       },
       {}, K::Unavailable, "strategy_capability_unavailable", "a:sympy_solve"},
      {"capability offered but not in the snapshot", [](Config& c) { c.modules[0].required_capabilities = {"x"}; },
       {"x"}, K::Unavailable, "strategy_capability_unavailable", "a:x"},
      {"experimental without opt-in (a string is not true)",
       [](Config& c) { c.modules[1] = module_item("b", "best-of-n", "1.0.0", params({{"experimental_opt_in", "true"}})); },
       {}, K::InvalidInput, "strategy_experimental_opt_in_required", "b"},
      {"disabled module",
       [](Config& c) { c.modules[1] = module_item("b", "tree-of-thoughts", "0.1.0"); }, {}, K::InvalidInput,
       "strategy_module_disabled", "tree-of-thoughts"},
      {"tuning with a missing member",
       [](Config& c) { c.modules[1] = module_item("b", "best-of-n", "1.0.0", params({{"experimental_opt_in", true},
                                                                                    {"kind", "best_of_n"}})); },
       {}, K::InvalidInput, "strategy_tuning_invalid", "best-of-n: missing field `samples`"},
      {"theorem-direct takes only its own kind",
       [](Config& c) { c.modules[1] = module_item("b", "theorem-direct", "1.0.0", params({{"kind", "best_of_n"}})); },
       {}, K::InvalidInput, "strategy_tuning_invalid", "theorem-direct: expected kind theorem_direct"},
      {"quorum without its count, after the module checks",
       [](Config& c) { c.composition.mode = CompositionMode::Quorum; }, {}, K::InvalidInput,
       "strategy_quorum_invalid", "missing quorum"},
      {"negative quorum",
       [](Config& c) {
         c.composition.mode = CompositionMode::Quorum;
         // A negative count gets the same message as an absent one.
         c.composition.quorum = -1;
       },
       {}, K::InvalidInput, "strategy_quorum_invalid", "missing quorum"},
  };
  for (const Case& c : cases) {
    Config config = fallback_config();
    c.change(config);
    auto profile = freeze_strategy_profile(config, c.capabilities, registry);
    ASSERT_FALSE(profile) << c.name;
    EXPECT_EQ(profile.error().kind(), c.kind) << c.name;
    EXPECT_EQ(profile.error().code(), c.code) << c.name;
    EXPECT_EQ(profile.error().message(), c.message) << c.name;
  }
}

TEST(ProfileFreezeTest, AtMost65535CompositionNodes) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  Config config = fallback_config();
  // One instance serves all the nodes, so the module list stays valid while the node count grows.
  config.modules = {module_item("a", "direct")};
  config.composition.mode = CompositionMode::Single;
  // The generated ids do not include n-a, which would otherwise stay listed as an entry that names
  // no node.
  config.composition.entry_nodes.clear();
  config.composition.nodes.clear();
  // 65535 is the largest unsigned 16-bit value and the last count accepted; adding n-last below
  // makes 65536.
  for (int i = 0; i < 65535; ++i) config.composition.nodes.push_back(node_item("n" + std::to_string(i), "a"));
  EXPECT_TRUE(freeze_strategy_profile(config, {}, registry));
  config.composition.nodes.push_back(node_item("n-last", "a"));
  auto profile = freeze_strategy_profile(config, {}, registry);
  ASSERT_FALSE(profile);
  EXPECT_EQ(profile.error().code(), "strategy_composition_too_large");
}

TEST(ProfileFreezeTest, TuningsAndLifecycle) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  Config config = fallback_config();
  config.modules[0].params = params({{"experimental_opt_in", true}});  // a stable module: default tuning
  // samples 8 becomes BestOfN{8}, and the extra member note does not cause a refusal. Without
  // samples the same module is refused, as ModuleRefusals shows.
  config.modules[1] = module_item("b", "best-of-n", "1.0.0",
                                  params({{"experimental_opt_in", true}, {"kind", "best_of_n"}, {"samples", 8},
                                          {"note", "x"}}));
  auto profile = freeze_strategy_profile(config, {}, registry);
  ASSERT_TRUE(profile) << profile.error().display();
  EXPECT_EQ(profile->selections[0].tuning, contracts::StrategyTuning{contracts::StrategyTuning::Default{}});
  EXPECT_EQ(profile->selections[1].tuning, contracts::StrategyTuning{contracts::StrategyTuning::BestOfN{8}});
  // The params above carry opt-ins; FrozenProfile has none and expects false.
  EXPECT_TRUE(profile->allow_experimental);
}

TEST(ProfileFreezeTest, ProfileHash) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  auto profile = freeze_strategy_profile(fallback_config(), {}, registry);
  ASSERT_TRUE(profile);
  const std::string hash = strategy_profile_hash(*profile);
  EXPECT_EQ(hash.size(), 64u);
  EXPECT_EQ(hash, strategy_profile_hash(*profile));
  auto reordered = *profile;
  // Only the order changes, from 0 to 7, so a different hash shows that order numbers are part of
  // what is hashed.
  reordered.selections[0].order = 7;
  EXPECT_NE(strategy_profile_hash(reordered), hash);
}

}  // namespace
}  // namespace pellrun::orchestrator
