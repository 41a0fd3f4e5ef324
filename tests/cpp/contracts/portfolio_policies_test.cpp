/*
 * Pins how three policy records of a portfolio configuration are read, from an object or from an
 * array by position, and how the admission and state policies are written back. The routing policy
 * skips undeclared members, while the other two refuse them and list the names they accept.
 * Reading stops at the first problem, so a refusal row often holds only the members needed to
 * reach its error. The lists of names are shared constants because they appear inside the expected
 * messages.
 */
#include "contracts/portfolio_policies.h"

#include <gtest/gtest.h>

#include "document_test_util.h"

namespace pellrun::contracts {
namespace {

using testing::read_error;
using testing::read_ok;

using Routing = StrategyPortfolioConfigV1RoutingPolicy;
using Admission = StrategyPortfolioConfigV1ContextAdmissionPolicy;
using State = StrategyPortfolioConfigV1StatePolicy;

constexpr const char* kAdmissionNames =
    "one of `mode`, `assessment_schema`, `route_tree_schema`, `max_route_decisions`, `low_confidence_fallback_mode`";
// The names stand in the order in which the array form takes its elements, as the array in
// RoundTripAndTextOrder shows; it is not the sorted order used for writing.
constexpr const char* kStateNames =
    "one of `contract_version`, `memory_policy`, `history_policy`, `max_memory_chars`, `max_prompt_tokens`";

TEST(RoutingPolicyTest, OpenRecordWithOneMode) {
  // The undeclared "weights" member is skipped, nested contents included.
  EXPECT_EQ(read_ok<Routing>(R"({"mode":"adaptive","weights":{"deep":[1,2]}})").mode,
            StrategyPortfolioConfigV1RoutingPolicyMode::Adaptive);
  // A variant may come as an object with a single null member, or the whole record as an array of
  // one element; both give the same mode as the plain object.
  EXPECT_EQ(read_ok<Routing>(R"({"mode":{"fixed":null}})").mode, StrategyPortfolioConfigV1RoutingPolicyMode::Fixed);
  EXPECT_EQ(read_ok<Routing>(R"(["fixed"])").mode, StrategyPortfolioConfigV1RoutingPolicyMode::Fixed);
  EXPECT_EQ(read_error<Routing>(R"({"mode":"Fixed"})"), "unknown variant `Fixed`, expected `fixed` or `adaptive`");
  EXPECT_EQ(read_error<Routing>(R"({})"), "missing field `mode`");
  // Too few elements and too many give different messages: the first names the struct and its
  // size, the second only says the array should be shorter.
  EXPECT_EQ(read_error<Routing>("[]"),
            "invalid length 0, expected struct StrategyPortfolioConfigV1RoutingPolicy with 1 element");
  EXPECT_EQ(read_error<Routing>(R"(["fixed","adaptive"])"), "invalid length 2, expected fewer elements in array");
  EXPECT_EQ(read_error<Routing>("3"), "invalid type: integer `3`, expected struct StrategyPortfolioConfigV1RoutingPolicy");
}

constexpr const char* kAdmission =
    R"({"mode":"model_route_tree","assessment_schema":"context-need-assessment-v1",)"
    R"("route_tree_schema":"context-route-tree-v1","max_route_decisions":3,)"
    R"("low_confidence_fallback_mode":"proof_context_path"})";

TEST(ContextAdmissionPolicyTest, ReadsAndWritesSortedMembers) {
  const Admission a = read_ok<Admission>(kAdmission);
  EXPECT_EQ(a.mode, StrategyPortfolioConfigV1ContextAdmissionPolicyMode::ModelRouteTree);
  EXPECT_EQ(a.max_route_decisions, 3);
  EXPECT_EQ(a.low_confidence_fallback_mode,
            StrategyPortfolioConfigV1ContextAdmissionPolicyLowConfidenceFallbackMode::ProofContextPath);
  // The writer sorts members by name, so assessment_schema comes first here although the input
  // starts with mode.
  EXPECT_EQ(json::to_compact_string(json::to_value(a)),
            R"({"assessment_schema":"context-need-assessment-v1","low_confidence_fallback_mode":"proof_context_path",)"
            R"("max_route_decisions":3,"mode":"model_route_tree","route_tree_schema":"context-route-tree-v1"})");
}

TEST(ContextAdmissionPolicyTest, IntegerRangeIsTheSignedType) {
  // Zero, a negative number and both ends of the signed 64-bit range must be read. The reader sets
  // no lower limit of its own, so code that needs a positive count has to check for it separately.
  for (const char* n : {"0", "-3", "9223372036854775807", "-9223372036854775808"}) {
    const std::string text = std::string(R"({"mode":"disabled","assessment_schema":"context-need-assessment-v1",)") +
                             R"("route_tree_schema":"context-route-tree-v1","low_confidence_fallback_mode":)" +
                             R"("compressed_history_path","max_route_decisions":)" + n + "}";
    // An empty error text stands for a successful reading, so this asserts that the number was
    // accepted.
    EXPECT_EQ(read_error<Admission>(text), "") << n;
  }
  // A number with a fraction part is refused even when it is whole, as 3.0 is. The other members
  // are absent here too, but the wrong type is met first and is what gets reported.
  EXPECT_EQ(read_error<Admission>(R"({"max_route_decisions":3.0})"), "invalid type: floating point `3.0`, expected i64");
  // This is one above the largest signed 64-bit value. It is still an integer, so the message
  // speaks of an invalid value and not of an invalid type.
  EXPECT_EQ(read_error<Admission>(R"({"max_route_decisions":9223372036854775808})"),
            "invalid value: integer `9223372036854775808`, expected i64");
}

TEST(ContextAdmissionPolicyTest, Refusals) {
  // The first row lacks four members, yet the undeclared one is reported, because absent members
  // are looked for only after the whole object has been read. The second row lacks
  // route_tree_schema and max_route_decisions, and the one that comes first in the record is
  // named. Schema texts are variants with a single accepted spelling, so another version or an
  // upper-case letter is refused during reading.
  const struct {
    const char* text;
    std::string message;
  } cases[] = {
      {R"({"mode":"disabled","extra":1})", std::string("unknown field `extra`, expected ") + kAdmissionNames},
      {R"({"mode":"disabled","assessment_schema":"context-need-assessment-v1","low_confidence_fallback_mode":"proof_context_path"})",
       "missing field `route_tree_schema`"},
      {R"({"assessment_schema":"context-need-assessment-v2"})",
       "unknown variant `context-need-assessment-v2`, expected `context-need-assessment-v1`"},
      {R"({"assessment_schema":"Context-need-assessment-v1"})",
       "unknown variant `Context-need-assessment-v1`, expected `context-need-assessment-v1`"},
      {R"({"low_confidence_fallback_mode":"full_context"})",
       "unknown variant `full_context`, expected `compressed_history_path` or `proof_context_path`"},
      {R"(["disabled"])", "invalid length 1, expected struct StrategyPortfolioConfigV1ContextAdmissionPolicy with 5 elements"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error<Admission>(c.text), c.message) << c.text;
}

TEST(StatePolicyTest, RoundTripAndTextOrder) {
  // The elements are taken by position: contract version, memory policy, history policy, then the
  // two limits. The limit of -1 is kept as it is, so reading applies no range check.
  const State s = read_ok<State>(R"(["algorithm-state-policy-v1","single_run",)"
                                 R"("evidence_preserving_compressed_state_v1",4096,-1])");
  EXPECT_EQ(s.memory_policy, StrategyPortfolioConfigV1StatePolicyMemoryPolicy::SingleRun);
  EXPECT_EQ(s.history_policy, StrategyPortfolioConfigV1StatePolicyHistoryPolicy::EvidencePreservingCompressedStateV1);
  EXPECT_EQ(s.max_prompt_tokens, -1);
  const std::string text = json::to_compact_string(json::to_value(s));
  EXPECT_EQ(text, R"({"contract_version":"algorithm-state-policy-v1","history_policy":)"
                  R"("evidence_preserving_compressed_state_v1","max_memory_chars":4096,"max_prompt_tokens":-1,)"
                  R"("memory_policy":"single_run"})");
  // The text written is an object while the input was an array, so equality here also shows that
  // both forms lead to the same record.
  EXPECT_EQ(read_ok<State>(text), s);
}

TEST(StatePolicyTest, Refusals) {
  // The last row carries six elements for five members; the first five are valid, so only the
  // surplus can cause the error.
  const struct {
    const char* text;
    std::string message;
  } cases[] = {
      {R"({"contract_version":"algorithm-state-policy-v1","memory_policy":"disabled",)"
       R"("history_policy":"raw_public_history","max_memory_chars":1})",
       "missing field `max_prompt_tokens`"},
      {R"({"memory_policy":"disabled","note":"x"})", std::string("unknown field `note`, expected ") + kStateNames},
      {R"({"contract_version":"algorithm-state-policy-v2"})",
       "unknown variant `algorithm-state-policy-v2`, expected `algorithm-state-policy-v1`"},
      {R"(["algorithm-state-policy-v1","disabled","raw_public_history",1,2,3])",
       "invalid length 6, expected fewer elements in array"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error<State>(c.text), c.message) << c.text;
}

}  // namespace
}  // namespace pellrun::contracts
