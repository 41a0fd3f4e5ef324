/*
 * Checks how evidence references are classified by prefix, collected from tool results and typed
 * inputs, and reduced to a list without repeats. The collection tests build on the prefix table: a
 * text that has no kind there, such as "nope" or "junk", is dropped on the way. Results are
 * compared as ordered lists, so the order of collection is pinned as well as the content.
 */
#include "contracts/evidence_refs.h"

#include <gtest/gtest.h>

#include "document_test_util.h"

namespace pellrun::contracts {
namespace {

using testing::parse_or_die;

// Prefixes match exactly and with case: "mcp:" with nothing after it is already a Tool, while
// "mcp" lacks the colon, "router:/x" lacks the second slash and "MCP:x" differs in case.
TEST(ClassifyEvidenceRefTest, PrefixTable) {
  using K = EvidenceRefV1Kind;
  struct Case {
    std::string_view ref;
    std::optional<K> kind;
  } cases[] = {
      {"mcp:", K::Tool},
      {"mcp:server/tool", K::Tool},
      {"embedded-tool-sha256:abc", K::Tool},
      {"tool-transaction-sha256://00", K::Tool},
      {"verifier-audit:", K::Verifier},
      {"router://", K::Derivation},
      {"router-prior://x", K::Derivation},
      {"graph-node://n1", K::Derivation},
      {"derivation-sha256://d", K::Derivation},
      {"blueprint-binding://b", K::Derivation},
      {"verification://v", K::Derivation},
      {"artifact://a", K::Artifact},
      {"router:/x", std::nullopt},
      {"artifact:/a", std::nullopt},
      {"Verification://v", std::nullopt},
      {"Verifier-audit:x", std::nullopt},
      {"MCP:x", std::nullopt},
      {"mcp", std::nullopt},
      {"", std::nullopt},
      {"citation://c", std::nullopt},
      {"https://example.com", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(classify_evidence_ref(c.ref), c.kind) << c.ref;
}

TEST(CollectEvidenceRefsTest, CommitGate) {
  // Only the boolean false marks a result as uncommitted, so the text "false" in the second value
  // keeps both mcp:b entries, repeats included. A boolean true also needs trusted to be boolean
  // true and typed_result to be present, though it may be null: mcp:c lacks the member, mcp:d has
  // a text for trusted, and mcp:e passes.
  const json::Value values = parse_or_die(R"([
    {"tool_transaction_committed":false,"trusted":true,"typed_result":1,"evidence_refs":["mcp:a"]},
    {"tool_transaction_committed":"false","evidence_refs":["mcp:b",7,"nope","mcp:b"]},
    {"tool_transaction_committed":true,"trusted":true,"evidence_refs":["mcp:c"]},
    {"tool_transaction_committed":true,"trusted":"true","typed_result":null,"evidence_refs":["mcp:d"]},
    {"tool_transaction_committed":true,"trusted":true,"typed_result":null,"evidence_refs":["mcp:e","artifact://f"]},
    {"evidence_refs":"mcp:g"},
    "mcp:h",
    {"evidence_refs":["verifier-audit:i"]}
  ])");
  EXPECT_EQ(collect_committed_tool_evidence_refs(values.as_array()),
            (std::vector<std::string>{"mcp:b", "mcp:b", "mcp:e", "artifact://f", "verifier-audit:i"}));

  // The result follows the sorted member names, not the text: z is written first, yet mcp:a comes
  // out first.
  const json::Value inputs = parse_or_die(R"({"z":{"evidence_refs":["mcp:z"]},"a":{"evidence_refs":["mcp:a"]}})");
  EXPECT_EQ(collect_typed_evidence_refs(inputs.as_object()), (std::vector<std::string>{"mcp:a", "mcp:z"}));
}

TEST(CollectEvidenceRefsTest, UniqueInFirstSeenOrder) {
  // Eight entries go in; "junk" is dropped twice and two repeats are skipped, which leaves the
  // four checked below.
  const std::vector<std::vector<std::string>> lists = {
      {"verifier-audit:1", "junk", "graph-node://n"},
      {"graph-node://n", "verifier-audit:1", "mcp:t"},
      {"junk", "artifact://a"},
  };
  const auto refs = collect_unique_evidence_refs(lists);
  ASSERT_EQ(refs.size(), 4u);
  EXPECT_EQ(refs[0], (EvidenceRefV1{"verifier-audit:1", EvidenceRefV1Kind::Verifier, std::nullopt}));
  EXPECT_EQ(refs[1].evidence_id, "graph-node://n");
  EXPECT_EQ(refs[1].kind, EvidenceRefV1Kind::Derivation);
  EXPECT_EQ(refs[2].evidence_id, "mcp:t");
  EXPECT_EQ(refs[3].kind, EvidenceRefV1Kind::Artifact);
  EXPECT_TRUE(collect_unique_evidence_refs({}).empty());
  const std::vector<std::vector<std::string>> junk = {{"x", "abcd"}};
  EXPECT_TRUE(collect_unique_evidence_refs(junk).empty());

  // Adding the same list twice before take() still yields one reference, so the repeat check spans
  // calls, not just one list.
  EvidenceRefCollector collector;
  const std::vector<std::string> a = {"mcp:1"};
  collector.add(a);
  collector.add(a);
  EXPECT_EQ(collector.take().size(), 1u);
  collector.add(a);  // a taken collector starts over
  EXPECT_EQ(collector.take().size(), 1u);
}

}  // namespace
}  // namespace pellrun::contracts
