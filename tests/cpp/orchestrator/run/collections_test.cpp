/*
 * Checks small collecting functions that turn JSON members, verification records, diagnostics and
 * portfolio data into flat lists. They differ mainly in how they treat bad input: some refuse the
 * whole call with an error, others drop one element or one node and go on. The expected lists also
 * fix the order of results and whether duplicates stay, so most inputs mix good and bad entries.
 */
#include "orchestrator/run/graph_collections.h"

#include <gtest/gtest.h>

#include <map>

#include "json/parser.h"
#include "orchestrator/run/portfolio_collections.h"

namespace pellrun::orchestrator {
namespace {

json::Value parse(std::string_view text) { return json::parse(text).value(); }

TEST(GraphCollections, StringItemsOfAGraphMember) {
  EXPECT_EQ(collect_graph_string_items(parse(R"(["a","b"])").as_array(), "input_refs").value(),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(collect_graph_string_items(json::Array{}, "input_refs").value().empty());
  // One element that is not a string refuses the whole list. The error names the member passed in,
  // not the position of the bad element.
  auto refused = collect_graph_string_items(parse(R"(["a",1,"b"])").as_array(), "output_slots");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "invalid executable graph: output_slots");
}

TEST(GraphCollections, NamedArrayStrings) {
  const json::Value object = parse(R"({"artifact_refs":"x","evidence_refs":["a",1,"b"]})");
  const std::string_view names[] = {"artifact_refs", "evidence_refs"};
  // The member holding plain "x" is skipped because it is not an array, while in the other only
  // the number 1 is dropped.
  EXPECT_EQ(collect_named_array_strings(object.as_object(), names), (std::vector<std::string>{"a", "b"}));
}

TEST(GraphCollections, OutputSlotsSkipMalformedNodes) {
  const json::Value nodes = parse(R"([{"output_slots":["s1","s2"]},{"output_slots":["x",3]},{},{"output_slots":"y"},)"
                                  R"({"output_slots":["s3"]}])");
  // Stricter than the named arrays above: ["x",3] contributes nothing, not even "x", because one
  // bad slot discards that node's list. Other nodes are unaffected.
  EXPECT_EQ(collect_output_slots(nodes.as_array()), (std::vector<std::string>{"s1", "s2", "s3"}));
}

TEST(GraphCollections, EdgeTargets) {
  const json::Value edges = parse(R"([{"from":"a","to":"b"},{"from":"a","to":3},{"from":"c","to":"d"},)"
                                  R"({"from":"a"},{"from":"a","to":"e"},"junk"])");
  // Edges from "c", edges whose target is missing or not a string, and the bare "junk" are passed
  // over, leaving "b" and "e" in input order.
  const auto targets = edge_targets_from(edges.as_array(), "a");
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0], "b");
  EXPECT_EQ(targets[1], "e");
}

TEST(GraphCollections, EncodedMembersInKeyOrder) {
  const auto pairs = encode_member_values(parse(R"({"b":[1,2],"a":{"y":1,"x":2}})").as_object()).value();
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].first, "a");
  // Keys are sorted at both levels: "a" comes before "b", and inside it "x" before "y", although
  // the source text has them the other way round.
  EXPECT_EQ(pairs[0].second.text(), R"({"x":2,"y":1})");
  EXPECT_EQ(pairs[1].second.text(), "[1,2]");
}

TEST(GraphCollections, VerificationRecordQueries) {
  std::vector<VerificationRecord> records(3);
  records[0].node_id = "verify:s1:0";
  records[0].status = "pass";
  records[1].node_id = "verify:terminal";
  records[1].status = "skipped_by_policy";
  records[2].node_id = "verify:terminal";
  records[2].status = "skippedbypolicy";
  // Repeated ids are kept, one per record, so positions in the result still match the records.
  EXPECT_EQ(verification_obligation_ids(records),
            (std::vector<std::string>{"verify:s1:0", "verify:terminal", "verify:terminal"}));
  const auto statuses = verification_statuses_by_obligation(records).value();
  EXPECT_EQ(statuses[0].second, VerificationStatus::Pass);
  EXPECT_EQ(statuses[1].second, VerificationStatus::SkippedByPolicy);
  // The spelling without underscores maps to the same status as the one with them.
  EXPECT_EQ(statuses[2].second, VerificationStatus::SkippedByPolicy);
  // "Passed" is not an accepted spelling of "pass". One unknown status fails the whole conversion,
  // and the message carries the raw text.
  records[1].status = "Passed";
  auto refused = verification_statuses_by_obligation(records);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), "verification_status_unknown");
  EXPECT_EQ(refused.error().message(), "Passed");
}

TEST(GraphCollections, CommittedToolArgumentRefs) {
  const json::Value committed = parse(R"({"tool_arguments:":1,"tool_arguments:sympy_solve:s1:0":{"x":1},"plan:a":2})");
  // Of five references, the bare "tool_arguments" lacks the colon, "missing" has no committed
  // value and "plan:a" has another prefix. An empty part after the colon is allowed. The result
  // follows the order of the references, not of the committed object.
  const auto pairs = committed_tool_argument_refs(
      {"tool_arguments", "tool_arguments:sympy_solve:s1:0", "tool_arguments:missing", "tool_arguments:", "plan:a"},
      committed.as_object());
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].first, "tool_arguments:sympy_solve:s1:0");
  EXPECT_EQ(pairs[0].second, parse(R"({"x":1})"));
  EXPECT_EQ(pairs[1].first, "tool_arguments:");
}

TEST(GraphCollections, ValidationIssues) {
  reasoning::Diagnostics diagnostics;
  diagnostics.push_back({reasoning::BlueprintDiagnosticCode::DanglingDependency, "s2", "depends on s9"});
  diagnostics.push_back({reasoning::BlueprintDiagnosticCode::InvalidShape, std::nullopt, "not an object"});
  // The "@" and the node name appear only when the diagnostic names a node.
  EXPECT_EQ(format_validation_issues(diagnostics),
            (std::vector<std::string>{"DanglingDependency@s2:depends on s9", "InvalidShape:not an object"}));
}

TEST(GraphCollections, NonBlankTexts) {
  // Blank texts are dropped, but the kept ones are not trimmed: " a " keeps its spaces.
  EXPECT_EQ(non_blank_texts({"   ", " a ", "b", ""}), (std::vector<std::string>{" a ", "b"}));
}

TEST(PortfolioCollections, ZeroInDegreeNames) {
  const std::map<std::string, std::size_t> counts = {{"a", 0}, {"b", 2}, {"c", 0}};
  const auto names = zero_in_degree_names(counts);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "a");
  EXPECT_EQ(names[1], "c");
  // The count type is not fixed: a map of int works as well as one of std::size_t.
  EXPECT_TRUE(zero_in_degree_names(std::map<std::string, int>{{"x", 1}}).empty());
}

TEST(PortfolioCollections, InitialBranchEntries) {
  std::vector<PortfolioPlanNode> nodes(2);
  nodes[0].node_id = "portfolio-node-1";
  nodes[1].node_id = "portfolio-node-0";
  // Entries keep the order of the plan nodes instead of sorting by id, so node 1 stays ahead of
  // node 0.
  const auto entries = initial_branch_entries(nodes);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, "portfolio-node-1");
  EXPECT_TRUE(std::holds_alternative<branch_state::Pending>(entries[1].second));
}

TEST(PortfolioCollections, ReferenceSuffixIndex) {
  const std::string_view refs[] = {"x/y/z", "plain", "q/"};
  // Each entry pairs the text after the last slash with its position. "plain" has no slash and
  // yields nothing but still uses up position 1, so "q/" gives an empty suffix at 2.
  EXPECT_EQ(reference_suffix_index(refs, 0),
            (std::vector<std::pair<std::string, std::size_t>>{{"z", 0}, {"", 2}}));
  struct Recipe {
    std::string profile_ref;
  };
  const Recipe recipes[] = {{"registry/alpha/solver"}, {"solver"}};
  // The second argument is added to each position: the first recipe gets 5 + 0 = 5. The second has
  // no slash and is left out.
  EXPECT_EQ(reference_suffix_index(std::span<const Recipe>(recipes), 5,
                                   [](const Recipe& r) -> std::string_view { return r.profile_ref; }),
            (std::vector<std::pair<std::string, std::size_t>>{{"solver", 5}}));
}

}  // namespace
}  // namespace pellrun::orchestrator
