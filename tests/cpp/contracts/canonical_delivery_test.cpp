/*
 * Pins down the JSON that canonical_delivery_to_value builds from sample_delivery(), both as a
 * value and as compact text. Key order is checked in two ways: a recursive walk reads the written
 * text with json::TextReader, and keys_of lists the members of the built value for comparison with
 * fixed lists. The remaining tests look at how absent values, large counters and embedded records
 * come out. Where a test needs other data it changes its own copy of the sample and converts that
 * again, so the tests share no state.
 */
#include "contracts/canonical_delivery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_samples.h"
#include "json/text_reader.h"
#include "json/writer.h"

namespace pellrun::contracts {
namespace {

using testing::parse_or_die;
using testing::sample_delivery;

// Walks compact text and checks that every object's keys come in strictly
// ascending byte order, at every depth. Returns false on any disorder.
bool keys_sorted_in_text(json::TextReader& in) {
  // The next character selects the branch. Objects and arrays are entered and walked recursively;
  // any other value holds no keys and is consumed whole by skip_value, which leaves the reader
  // just after it for the caller's next step.
  const int c = in.peek();
  if (c == '{') {
    if (!in.begin_object()) return false;
    bool first = true;
    std::string previous;
    bool have_previous = false;
    std::string_view key;
    for (;;) {
      // A negative result is a read error and fails the walk, zero means that the object has
      // ended, and any other result means that key has been filled in.
      const int r = in.next_key(first, key);
      if (r < 0) return false;
      if (r == 0) break;
      // The key is copied because the view is filled again on the next round and the nested walk
      // below uses the same reader. The comparison needs the earlier name to survive both.
      std::string name(key);
      // Strictly less also refuses a repeated key: "a" after "a" returns false. std::string
      // compares bytes as unsigned values, so "Alpha" followed by "alpha" is in order.
      if (have_previous && !(previous < name)) return false;
      previous = std::move(name);
      have_previous = true;
      if (!in.read_colon() || !keys_sorted_in_text(in)) return false;
    }
    in.close();
    return true;
  }
  if (c == '[') {
    if (!in.begin_array()) return false;
    bool first = true;
    for (;;) {
      // Elements may come in any order, so nothing is compared here. The loop only descends, which
      // is how an object inside an array gets checked.
      const int r = in.next_element(first);
      if (r < 0) return false;
      if (r == 0) break;
      if (!keys_sorted_in_text(in)) return false;
    }
    in.close();
    return true;
  }
  return in.skip_value();
}

// Returns the names in the order the object stores them, without sorting. Comparing the result
// with a list therefore checks order as well as presence. The value must be an object.
std::vector<std::string> keys_of(const json::Value& v) {
  std::vector<std::string> keys;
  for (const auto& m : v.as_object()) keys.push_back(m.key);
  return keys;
}

TEST(LocalAdmissionCostModelTest, DefaultModel) {
  const LocalAdmissionCostModel m = LocalAdmissionCostModel::default_model();
  EXPECT_EQ(json::to_compact_string(json::to_value(m)),
            R"({"micro_usd_per_million_reserved_tokens":10000000,"source":"local_admission_budget",)"
            R"("version":"local-reserved-token-ceiling-v1"})");
}

TEST(CanonicalDeliveryTest, KeysAreSortedAtEveryDepthOfTheWrittenText) {
  const std::string text = json::to_compact_string(canonical_delivery_to_value(sample_delivery()));
  json::TextReader in(text);
  // finish() is asked only after the walk has succeeded, so both the key order and the end of the
  // text have to be accepted. The text is printed on failure.
  EXPECT_TRUE(keys_sorted_in_text(in) && in.finish()) << text;
  // The disorder sits two levels down, in an object inside an array inside an object. The walk
  // accepts "a", enters the array, reads "b" and then "a", and the false result passes up through
  // both outer calls.
  json::TextReader disordered(R"({"a":[{"b":1,"a":2}]})");
  EXPECT_FALSE(keys_sorted_in_text(disordered));  // the checker itself sees disorder
  for (char c : {' ', '\n', '\t', '\r'}) {
    // No whitespace outside strings: none of the texts here holds any.
    EXPECT_EQ(text.find(c), std::string::npos);
  }
}

TEST(CanonicalDeliveryTest, MemberOrderOfEachRecord) {
  const json::Value v = canonical_delivery_to_value(sample_delivery());
  EXPECT_EQ(keys_of(v), (std::vector<std::string>{"delivery_version", "internal_result", "public_trace", "runtime"}));
  // This refers into v, so v has to stay alive and unchanged while the lookups below use it.
  const json::Value& runtime = *v.find("runtime");
  EXPECT_EQ(keys_of(runtime),
            (std::vector<std::string>{"base_prompt_sha256", "blueprint_binding", "capability_snapshot_sha256",
                                      "executed_nodes", "fallback", "local_cost_model", "model_revision",
                                      "module_path", "module_usage", "operation_path", "profile",
                                      "request_budget_limits", "request_budget_usage", "router_choice", "run_id",
                                      "source_snapshot_sha256", "stop_reason", "strategy", "strategy_candidates",
                                      "strategy_config_hash", "strategy_config_ref", "tool_observations", "trace_id",
                                      "usage", "verification_decisions", "verifier_audit", "winner"}));
  EXPECT_EQ(keys_of(*runtime.find("usage")),
            (std::vector<std::string>{"cost_micro_usd", "cost_model_version", "cost_usage_source", "input_tokens",
                                      "model_calls", "nodes", "output_tokens", "provider_tokens",
                                      "token_usage_source", "tokens", "tool_calls", "verifier_calls",
                                      "wall_time_ms"}));
  EXPECT_EQ(keys_of(*runtime.find("fallback")),
            (std::vector<std::string>{"configured_module", "escalated", "executed_nodes", "used"}));
  EXPECT_EQ(keys_of(*runtime.find("winner")),
            (std::vector<std::string>{"branch_id", "evidence_refs", "module", "source", "status"}));
  // Module names are data, not fixed members, and they follow the same byte order: 'A' is 0x41 and
  // 'a' is 0x61, so "Alpha" comes before "alpha".
  EXPECT_EQ(keys_of(*runtime.find("module_usage")), (std::vector<std::string>{"Alpha", "alpha", "beta"}));
  EXPECT_EQ(keys_of(*runtime.find("module_usage")->find("beta")),
            (std::vector<std::string>{"candidates", "non_passing", "passed", "selected"}));
  EXPECT_EQ(keys_of(*runtime.find("strategy")),
            (std::vector<std::string>{"binding", "config_hash", "config_ref", "execution_policy",
                                      "portfolio_routing"}));
}

TEST(CanonicalDeliveryTest, AbsentValuesAreNullAndNeverLeftOut) {
  const json::Value v = canonical_delivery_to_value(sample_delivery());
  const json::Value& runtime = *v.find("runtime");
  EXPECT_TRUE(runtime.find("source_snapshot_sha256")->is_null());
  const json::Value& usage = *runtime.find("usage");
  // A missing token count is null, not zero, while the total in tokens is still a number and the
  // source is still named.
  for (auto name : {"input_tokens", "output_tokens", "provider_tokens"}) EXPECT_TRUE(usage.find(name)->is_null());
  EXPECT_TRUE(usage.find("tokens")->is_u64());
  EXPECT_EQ(usage.find("token_usage_source")->as_string(), "provider_response");
  EXPECT_TRUE(runtime.find("fallback")->find("configured_module")->is_null());
  EXPECT_TRUE(runtime.find("winner")->find("branch_id")->is_null());
  EXPECT_TRUE(runtime.find("strategy")->find("portfolio_routing")->is_null());
  EXPECT_EQ(json::to_compact_string(*runtime.find("tool_observations")), "[]");
  // executed_nodes occurs twice, each with its own list.
  EXPECT_EQ(json::to_compact_string(*runtime.find("executed_nodes")), R"(["n1","n2"])");
  EXPECT_EQ(json::to_compact_string(*runtime.find("fallback")->find("executed_nodes")), R"(["fallback-node"])");

  // The second half fills in members that were null above and empties a map, to show that the
  // nulls came from the data and not from the writer.
  CanonicalDelivery d = sample_delivery();
  d.runtime.source_snapshot_sha256 = "snap";
  d.runtime.usage.input_tokens = 7;
  d.runtime.usage.token_usage_source = ProviderTokenUsageSource::OfficialClientUnavailable;
  d.runtime.module_usage.clear();
  PortfolioRouteDecision route;
  route.router_id = "router";
  // The route is passed by pointer. With one given, portfolio_routing holds the route's own value,
  // as the last check of this test shows, instead of the null seen in the plain sample.
  d.runtime.strategy = strategy_evidence_value(StrategyPortfolioBinding{}, "h", "r", StrategyExecutionPolicy{}, &route);
  const json::Value w = canonical_delivery_to_value(d);
  const json::Value& rt = *w.find("runtime");
  EXPECT_EQ(rt.find("source_snapshot_sha256")->as_string(), "snap");
  EXPECT_EQ(rt.find("usage")->find("input_tokens")->as_u64(), 7u);
  EXPECT_EQ(rt.find("usage")->find("token_usage_source")->as_string(), "official_client_unavailable");
  EXPECT_EQ(json::to_compact_string(*rt.find("module_usage")), "{}");
  EXPECT_EQ(*rt.find("strategy")->find("portfolio_routing"), json::to_value(route));
}

// 18446744073709551615 is 2^64-1 and 4294967295 is 2^32-1, the largest unsigned values of their
// widths. The saturated limit 9223372036854775807 is 2^63-1.
TEST(CanonicalDeliveryTest, CountersKeepTheirFullWidthAndBudgetsSaturate) {
  const std::string text = json::to_compact_string(canonical_delivery_to_value(sample_delivery()));
  EXPECT_NE(text.find(R"("tokens":18446744073709551615)"), std::string::npos);
  EXPECT_NE(text.find(R"("model_calls":4294967295)"), std::string::npos);  // usage
  // The budget limits are V1 records: 64-bit limits saturate at the signed maximum.
  EXPECT_NE(text.find(R"("max_tokens":9223372036854775807)"), std::string::npos);
  // Parsing the text again shows that the number survives as an integer. Going through a double
  // would round 2^64-1 up to 2^64.
  const json::Value back = parse_or_die(text);
  EXPECT_EQ(back.find("runtime")->find("usage")->find("tokens")->as_u64(), 18446744073709551615ull);
}

// Each embedded part is compared with what the record holds or with what its own to_value gives,
// so the delivery may not reshape it on the way.
TEST(CanonicalDeliveryTest, EmbeddedResultAndEventsAreCopiedUnchanged) {
  const CanonicalDelivery d = sample_delivery();
  const json::Value v = canonical_delivery_to_value(d);
  EXPECT_EQ(*v.find("internal_result"), json::to_value(d.internal_result));
  EXPECT_EQ(v.find("public_trace")->as_array(), d.public_trace);
  EXPECT_EQ(v.find("delivery_version")->as_string(), "canonical-delivery-v1");
  EXPECT_EQ(*v.find("runtime")->find("blueprint_binding"), d.runtime.blueprint_binding);
}

}  // namespace
}  // namespace pellrun::contracts
