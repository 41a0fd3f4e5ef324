/*
 * Pins the exact text and hashes of reasoning graph records, so a change in key order, escaping or
 * id format shows up as a failed comparison. The first three tests form a chain: canonical text is
 * fixed first, then the hash over bytes, then the graph hash that combines both. The rest cover
 * node and edge builders, field reads with their error texts, and dependency lookups.
 */
#include "reasoning/blueprint/graph_records.h"

#include <gtest/gtest.h>

#include "blueprint_fixture.h"
#include "json/writer.h"

namespace pellrun::reasoning {
namespace {

using testing::parse_or_die;

TEST(GraphRecordsTest, CanonicalText) {
  EXPECT_EQ(canonical_json_text(parse_or_die("{\"b\": 1, \"a\": [true, null, \"x\\n\"]}")),
            "{\"a\":[true,null,\"x\\n\"],\"b\":1}");
  EXPECT_EQ(canonical_json_text(json::Value(json::Object{})), "{}");
  EXPECT_EQ(canonical_json_text(json::Value(json::Array{})), "[]");
  EXPECT_EQ(canonical_json_text(parse_or_die(R"(["\u0001\b\t\f\r","é",-3,2.5])")),
            "[\"\\u0001\\b\\t\\f\\r\",\"é\",-3,2.5]");
}

TEST(GraphRecordsTest, FourLaneHash) {
  const std::uint64_t offsets[] = {0xcbf29ce484222325ULL, 0x9e3779b185ebca87ULL, 0x517cc1b727220a95ULL,
                                   0x94d049bb133111ebULL};
  // Four start values give four 64-bit results of 16 hex digits, joined in the order of the
  // offsets into 64 digits.
  EXPECT_EQ(fnv1a_lanes_hex("abc", offsets), "e71fa2190541574bbaf34c6414f93869170e9d0e9de3001bfa9e978d7b9955b5");
  // With no bytes to mix in, the result is the FNV-1a start value itself.
  EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ULL);
}

TEST(GraphRecordsTest, GraphHashIgnoresItsOwnMember) {
  json::Value g = parse_or_die(R"({"nodes":[1],"edges":[],"zeta":{"a":1}})");
  const std::string absent = graph_hash(g);
  g.as_object().insert_or_assign("graph_hash", json::Value(""));
  EXPECT_EQ(graph_hash(g), absent);
  g.as_object().insert_or_assign("graph_hash", json::Value("filled"));
  EXPECT_EQ(graph_hash(g), absent);
  // The digest expected below is taken over text that still contains the graph_hash member, so an
  // absent member hashes as if it were present with this value, not as if it were left out.
  g.as_object().insert_or_assign("graph_hash", json::Value(""));
  const std::uint64_t offsets[] = {0xcbf29ce484222325ULL, 0x9e3779b185ebca87ULL, 0x517cc1b727220a95ULL,
                                   0x94d049bb133111ebULL};
  EXPECT_EQ(absent, fnv1a_lanes_hex(canonical_json_text(g), offsets));
  g.as_object().insert_or_assign("nodes", parse_or_die("[2]"));
  EXPECT_NE(graph_hash(g), absent);
}

TEST(GraphRecordsTest, NodesEdgesAndIds) {
  const json::Value budget = parse_or_die(R"({"max_nodes":8})");
  // The retry count follows from the kind alone, and an unlisted kind such as x gets a single
  // attempt.
  for (auto [kind, attempts] : {std::pair{"tool", 2u}, {"reason", 3u}, {"verify", 3u}, {"synthesize", 1u}, {"x", 1u}}) {
    json::Value node = build_graph_node("n", "s", kind, {"i"}, {"o"}, "c", budget);
    EXPECT_EQ(node.find("retry_policy")->find("max_attempts")->as_u64(), attempts) << kind;
  }
  EXPECT_EQ(json::to_compact_string(build_graph_node("s:reason:0", "s", "reason", {"a", "b"}, {}, "done", budget)),
            R"({"budget":{"max_nodes":8},"completion_condition":"done","disclosure_level":"public",)"
            R"("failure_policy":{"action":"abort"},"input_refs":["a","b"],"kind":"reason","node_id":"s:reason:0",)"
            R"("output_slots":[],"retry_policy":{"max_attempts":3},"source_step_id":"s"})");
  json::Array edges;
  // Both push functions advance this one counter before the id is formed, so starting at 0 the
  // third edge becomes edge-3.
  std::uint64_t counter = 0;
  push_success_edge(edges, counter, "a", "b");
  push_graph_edge(edges, counter, "b", "c", "failure");
  push_success_edge(edges, counter, "c", "d");
  EXPECT_EQ(json::to_compact_string(edges[2]),
            R"({"condition":"upstream completed","edge_id":"edge-3","from":"c","on_status":"success","priority":0,)"
            R"("to":"d"})");
  EXPECT_EQ(edges[1].find("on_status")->as_string(), "failure");
  EXPECT_EQ(graph_node_id("s1", "tool", 10), "s1:tool:10");
  EXPECT_EQ(tool_arguments_slot("sympy_solve", "s1", 0), "tool_arguments:sympy_solve:s1:0");
  EXPECT_EQ(tool_failure_slot("pari_gcd", "s1", 2), "failure:pari_gcd:s1:2");
}

TEST(GraphRecordsTest, FieldReadsAndErrorTexts) {
  const json::Value o = parse_or_die(R"({"step_id":"","n":3,"ok":"x"})");
  EXPECT_EQ(json_nonempty_str_field(o.as_object(), "ok").value(), "x");
  // Empty, wrongly typed and missing fields give the same message, which differs only in the field
  // name.
  for (const char* name : {"step_id", "n", "missing"}) {
    auto r = json_nonempty_str_field(o.as_object(), name);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().display(), std::string("invalid blueprint field after validation: ") + name);
  }
  EXPECT_EQ(BlueprintCompileError::validation({{}, {}, {}}).display(),
            "blueprint validation failed with 3 diagnostic(s)");
  EXPECT_EQ((ObligationLoweringError{ObligationLoweringError::Kind::InvalidField, "claim"}.display()),
            "invalid blueprint field for verification obligations: claim");
  EXPECT_EQ((ObligationLoweringError{ObligationLoweringError::Kind::CapabilityUnavailable, "z3_prove"}.display()),
            "required proof capability is unavailable: z3_prove");
}

TEST(GraphRecordsTest, DependencyMapQueries) {
  const StepDependencyMap map{{"c", {}}, {"b", {"a", "zz", "c"}}, {"a", {}}};
  // The map is written as c, b, a, but results come back in id order. Step b is no root because it
  // has dependencies.
  EXPECT_EQ(root_step_ids(map), (std::vector<std::string_view>{"a", "c"}));
  EXPECT_EQ(known_dependency_ids(map, StepIdSet{"a", "c"}), (std::vector<std::string_view>{"a", "c"}));
}

}  // namespace
}  // namespace pellrun::reasoning
