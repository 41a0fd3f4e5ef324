/*
 * Checks that a JSON value becomes a StrategyPortfolioConfigV1 and turns back into JSON with exact
 * results, and that bad input is refused with an exact error text. The tests build their input
 * from plain(), often with one member changed through with(), and pass it to Config::deserialize;
 * accepted input is compared as a struct and again after serialize(). Refusals go through
 * error_of(), which reduces a result to its message. plain() parses its text again on every call,
 * so a test may edit its copy freely without affecting another test.
 */
#include "contracts/strategy_portfolio_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_test_util.h"
#include "portfolio_config_sample.h"

namespace pellrun::contracts {
namespace {

using testing::kPlainConfig;
using testing::parse_or_die;

using Config = StrategyPortfolioConfigV1;

// Tail of the refusal for an unknown top-level member. It lists fourteen names in declaration
// order, the three optional policies included, and the array form in ArrayForms uses the same
// order. Serialized objects come back sorted by key instead, so this list can't be used to predict
// output order.
constexpr const char* kTopLevelNames =
    "one of `schema_version`, `config_id`, `config_version`, `routing_policy`, `context_admission_policy`, "
    "`state_policy`, `modules`, `composition`, `winner_policy`, `cancellation_policy`, `budget`, "
    "`registry_snapshot`, `config_patches`, `config_hash`";

json::Value plain() { return parse_or_die(kPlainConfig); }

// The plain configuration with one top-level member replaced (or removed
// when `member` is null).
json::Value with(std::string_view key, const char* member) {
  // A null pointer and the text "null" mean different things here: the pointer removes the member,
  // while the text stores a JSON null under the key.
  json::Value v = plain();
  if (member == nullptr) {
    v.as_object().erase(key);
  } else {
    // The replacement is JSON text, so a string needs its own quotes, as in R"("v2")". A key that
    // isn't there yet is added, which is how the `extra` case gets its unknown member.
    v.as_object().insert_or_assign(std::string(key), parse_or_die(member));
  }
  return v;
}

// Returns the empty string when the input is accepted. The refusal tables expect non-empty
// messages, so input that is accepted by mistake shows up as a mismatch.
std::string error_of(const json::Value& v) {
  auto r = Config::deserialize(v);
  return r ? std::string() : r.error().text;
}

TEST(StrategyPortfolioConfigTest, PlainConfigurationConvertsBackExactly) {
  auto c = Config::deserialize(plain());
  ASSERT_TRUE(c.has_value()) << c.error().text;
  // A negative grace period is read as it stands: the reader checks that the number fits i64, not
  // that it makes sense as a duration.
  EXPECT_EQ(c->cancellation_policy.grace_period_ms, -5);
  EXPECT_EQ(c->winner_policy.tie_breaker, StrategyPortfolioConfigV1WinnerPolicyTieBreaker::LowestCost);
  EXPECT_EQ(c->composition.mode, StrategyPortfolioConfigV1CompositionMode::BudgetEscalation);
  // The patch value is a required member that may hold null. Null is kept as a value here and
  // written out again, while a patch without `value` is refused in PartRecordRefusals.
  EXPECT_TRUE(c->config_patches[0].value.is_null());
  const json::Value back = c->serialize();
  // Exactly the eleven keys, no null invented, and the input comes back.
  std::vector<std::string> keys;
  // Keys are collected in iteration order, so the comparison pins the sorted order as well as the
  // set. The three policies missing from the plain input must stay missing: 14 declared members
  // less 3 gives 11.
  for (const json::Member& m : back.as_object()) keys.push_back(m.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"budget", "cancellation_policy", "composition", "config_hash", "config_id",
                                            "config_patches", "config_version", "modules", "registry_snapshot",
                                            "schema_version", "winner_policy"}));
  EXPECT_EQ(back, plain());
  // Reading the output a second time must give an equal struct, so nothing the struct holds is
  // lost on the way through JSON.
  EXPECT_EQ(Config::deserialize(back).value(), *c);
}

TEST(StrategyPortfolioConfigTest, PoliciesAndOptionalsComeBackOnlyWhenPresent) {
  json::Value v = plain();
  // The routing policy tolerates the unknown `hint` and drops it, whereas the state policy refuses
  // an unknown member in TopLevelRefusals. The part records don't share one rule for this.
  v.as_object().insert_or_assign("routing_policy", parse_or_die(R"({"mode":"adaptive","hint":1})"));
  // An explicit null for an optional policy is read as absent and is left out on writing, so this
  // input doesn't come back identical.
  v.as_object().insert_or_assign("state_policy", json::Value());
  v.as_object().insert_or_assign("context_admission_policy", json::Value());
  // The reference points into v, so the two edits through it change the input itself. `quorum` is
  // added to the enclosing composition after the last use of node.
  json::Value& node = v.as_object().find("composition")->as_object().find("nodes")->as_array()[0];
  node.as_object().insert_or_assign("fallback_for", json::Value());
  node.as_object().insert_or_assign("escalation_level", json::Value(std::int64_t{-2}));
  // Zero must stay distinct from absent: it is stored as a quorum of 0 and written as "quorum":0,
  // which a test for truth instead of presence would drop.
  v.as_object().find("composition")->as_object().insert_or_assign("quorum", json::Value(0));
  auto c = Config::deserialize(v);
  ASSERT_TRUE(c.has_value()) << c.error().text;
  EXPECT_FALSE(c->state_policy.has_value());
  EXPECT_FALSE(c->composition.nodes[0].fallback_for.has_value());
  EXPECT_EQ(c->composition.quorum, 0);
  const json::Value back = c->serialize();
  EXPECT_EQ(back.find("state_policy"), nullptr);
  EXPECT_EQ(back.find("context_admission_policy"), nullptr);
  EXPECT_EQ(json::to_compact_string(*back.find("routing_policy")), R"({"mode":"adaptive"})");
  // Nested objects are sorted too, so `depends_on` comes first in the node. The null
  // `fallback_for` is gone, while the level of -2 survives with its sign.
  EXPECT_EQ(json::to_compact_string(*back.find("composition")),
            R"({"entry_nodes":["n1"],"mode":"budget_escalation","nodes":[{"depends_on":[],"escalation_level":-2,)"
            R"("module_ref":"a","node_id":"n1","terminal":true}],"quorum":0})");
}

TEST(StrategyPortfolioConfigTest, ExtraMembersOfPartRecordsAreDropped) {
  json::Value v = plain();
  // Edits through o land in v. Seven records get a stray `x`: a module, the composition, the
  // winner and cancellation policies, the registry snapshot, one of its modules and a config
  // patch.
  auto& o = v.as_object();
  o.find("modules")->as_array()[0].as_object().insert_or_assign("x", json::Value(1));
  o.find("composition")->as_object().insert_or_assign("x", json::Value(1));
  o.find("winner_policy")->as_object().insert_or_assign("x", json::Value(1));
  o.find("cancellation_policy")->as_object().insert_or_assign("x", json::Value(1));
  o.find("registry_snapshot")->as_object().insert_or_assign("x", json::Value(1));
  o.find("registry_snapshot")->as_object().find("modules")->as_array()[0].as_object().insert_or_assign("x", 1);
  o.find("config_patches")->as_array()[0].as_object().insert_or_assign("x", json::Value(1));
  auto c = Config::deserialize(v);
  ASSERT_TRUE(c.has_value()) << c.error().text;
  // Equality with the unedited configuration shows two things at once: the stray members were
  // accepted, and none of them reached the output.
  EXPECT_EQ(c->serialize(), plain());
}

TEST(StrategyPortfolioConfigTest, TopLevelRefusals) {
  // The inputs are whole values rather than a key and a text, because some cases need two edits or
  // replace the entire document. Messages are std::string since the first one is joined at run
  // time.
  const struct {
    json::Value input;
    std::string message;
  } cases[] = {
      {with("extra", "1"), std::string("unknown field `extra`, expected ") + kTopLevelNames},
      {parse_or_die("{}"), "missing field `schema_version`"},
      {[] {
         // With two required members gone, the one declared first is reported: `config_id` comes
         // before `composition`.
         json::Value v = with("config_id", nullptr);
         v.as_object().erase("composition");
         return v;
       }(),
       "missing field `config_id`"},
      {with("schema_version", R"("v2")"), "unknown variant `v2`, expected `v1`"},
      {with("config_version", "3"), "invalid type: integer `3`, expected a string"},
      {with("modules", R"({})"), "invalid type: map, expected a sequence"},
      {with("config_patches", nullptr), "missing field `config_patches`"},
      {with("state_policy", R"({"memory_policy":"disabled","x":1})"),
       "unknown field `x`, expected one of `contract_version`, `memory_policy`, `history_policy`, "
       "`max_memory_chars`, `max_prompt_tokens`"},
      {[] {
         // Two members have the wrong type, and the first one met in the input is reported. The
         // object is sorted, so `budget` is read before `winner_policy`, although the declaration
         // has them the other way round. Missing members follow declaration order; bad values
         // follow input order.
         json::Value v = with("budget", "1");
         v.as_object().insert_or_assign("winner_policy", json::Value(2));
         return v;
       }(),
       "invalid type: integer `1`, expected struct StrategyPortfolioConfigV1Budget"},
      {parse_or_die(R"("config")"), "invalid type: string \"config\", expected struct StrategyPortfolioConfigV1"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.input), c.message) << json::to_compact_string(c.input);
}

TEST(StrategyPortfolioConfigTest, PartRecordRefusals) {
  // Enum spellings are exact, so a capital letter or a hyphen is refused. `lowest_cost` and
  // `lowest_cost_verified` belong to different lists and are swapped here to prove it. For i64,
  // 1.0 is an invalid type even though it is whole, while 9223372036854775808, one above the
  // maximum, is an invalid value.
  const struct {
    const char* key;
    const char* member;
    const char* message;
  } cases[] = {
      {"composition", R"({"mode":"Budget_escalation","entry_nodes":[],"nodes":[]})",
       "unknown variant `Budget_escalation`, expected one of `single`, `sequential`, `fallback`, `parallel`, "
       "`quorum`, `budget_escalation`"},
      {"composition", R"({"mode":"budget-escalation","entry_nodes":[],"nodes":[]})",
       "unknown variant `budget-escalation`, expected one of `single`, `sequential`, `fallback`, `parallel`, "
       "`quorum`, `budget_escalation`"},
      {"composition", R"({"mode":4,"entry_nodes":[],"nodes":[]})", "invalid type: integer `4`, expected string or map"},
      {"composition", R"({"mode":"single","entry_nodes":[],"nodes":[{"node_id":"n","module_ref":"a","depends_on":[],"terminal":"true"}]})",
       "invalid type: string \"true\", expected a boolean"},
      {"composition", R"({"mode":"single","entry_nodes":[],"nodes":[{"node_id":"n","module_ref":"a","depends_on":"m","terminal":true}]})",
       "invalid type: string \"m\", expected a sequence"},
      {"composition", R"({"mode":"single","entry_nodes":[],"nodes":[],"quorum":1.0})",
       "invalid type: floating point `1.0`, expected i64"},
      {"winner_policy", R"({"selection":"lowest_cost","tie_breaker":"lowest_cost"})",
       "unknown variant `lowest_cost`, expected one of `first_verified`, `highest_verification_score`, "
       "`quorum_equivalent`, `lowest_cost_verified`, `all_complete`"},
      {"winner_policy", R"({"selection":"first_verified","tie_breaker":"lowest_cost_verified"})",
       "unknown variant `lowest_cost_verified`, expected one of `config_order`, `lowest_cost`, `stable_instance_id`"},
      {"winner_policy", R"(["first_verified"])",
       "invalid length 1, expected struct StrategyPortfolioConfigV1WinnerPolicy with 2 elements"},
      {"cancellation_policy", R"({"mode":"await_all","grace_period_ms":2.5})",
       "invalid type: floating point `2.5`, expected i64"},
      {"cancellation_policy", R"({"mode":"await_all","grace_period_ms":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {"cancellation_policy", R"({"mode":"await_all"})", "missing field `grace_period_ms`"},
      {"modules", R"([{"instance_id":"a","module_id":"m","module_version":"1","params":[],"required_capabilities":[]}])",
       "invalid type: sequence, expected a map"},
      {"modules", R"([["a","m","1",{}]])",
       "invalid length 4, expected struct StrategyPortfolioConfigV1ModuleItem with 5 elements"},
      {"config_patches", R"([{"source":"environment","environment_variable":"X","json_pointer":"/a","applied":true}])",
       "missing field `value`"},
      {"config_patches", R"([{"source":"file","environment_variable":"X","json_pointer":"/a","value":1,"applied":true}])",
       "unknown variant `file`, expected `environment`"},
      {"registry_snapshot", R"({"registry_version":"r","modules":[{"module_id":"m","module_version":"1","capabilities":[],"supports_parallel":1,"supports_cancellation":true}]})",
       "invalid type: integer `1`, expected a boolean"},
  };
  // The message doesn't say where in the document the fault sits, so the key and the member text
  // are printed to identify a failing case.
  for (const auto& c : cases) EXPECT_EQ(error_of(with(c.key, c.member)), c.message) << c.key << " " << c.member;
}

TEST(StrategyPortfolioConfigTest, ArrayForms) {
  // Part records: composition with three elements, node with four.
  json::Value v = with("composition", R"(["parallel",["n1"],[["n1","a",[],true]]])");
  auto c = Config::deserialize(v);
  ASSERT_TRUE(c.has_value()) << c.error().text;
  EXPECT_FALSE(c->composition.quorum.has_value());
  EXPECT_FALSE(c->composition.nodes[0].fallback_for.has_value());
  EXPECT_FALSE(c->composition.nodes[0].escalation_level.has_value());

  // The whole configuration as an array in declaration order.
  const json::Value base = plain();
  const json::Object& o = base.as_object();
  json::Array full;
  for (const char* name : {"schema_version", "config_id", "config_version"}) full.push_back(*o.find(name));
  // An array has no names, so nulls must hold the places of the three optional policies; without
  // them `modules` would be read as the routing policy.
  for (int k = 0; k < 3; ++k) full.push_back(json::Value());
  for (const char* name : {"modules", "composition", "winner_policy", "cancellation_policy", "budget",
                           "registry_snapshot", "config_patches", "config_hash"}) {
    full.push_back(*o.find(name));
  }
  // Three leading members, three nulls and eight more make 14. The length cases below depend on
  // this count.
  ASSERT_EQ(full.size(), 14u);
  auto from_array = Config::deserialize(json::Value(full));
  ASSERT_TRUE(from_array.has_value()) << from_array.error().text;
  EXPECT_EQ(*from_array, Config::deserialize(plain()).value());

  // Copies the first n elements, so n must not exceed the size of full. The longer array below is
  // a separate copy and leaves full unchanged.
  const auto prefix = [&](std::size_t n) { return json::Value(json::Array(full.begin(), full.begin() + n)); };
  const std::string count = "expected struct StrategyPortfolioConfigV1 with 14 elements";
  EXPECT_EQ(error_of(prefix(13)), "invalid length 13, " + count);
  // The reported number is the position of the first required element that can't be read, not the
  // length of the array. With three elements, the policies at positions 3 to 5 default to absent
  // and reading fails at position 6, so lengths 3 and 6 give the same text. With one element it
  // fails at position 1.
  EXPECT_EQ(error_of(prefix(3)), "invalid length 6, " + count);
  EXPECT_EQ(error_of(prefix(6)), "invalid length 6, " + count);
  EXPECT_EQ(error_of(prefix(1)), "invalid length 1, " + count);
  EXPECT_EQ(error_of(json::Value(json::Array{})), "invalid length 0, " + count);
  json::Array longer = full;
  longer.push_back(json::Value(1));
  // Surplus elements are noticed after all 14 have been read, and this message does give the real
  // length, 15.
  EXPECT_EQ(error_of(json::Value(longer)), "invalid length 15, expected fewer elements in array");
}

}  // namespace
}  // namespace pellrun::contracts
