// A lineage's typed candidate and its budgeted verification.
#include "orchestrator/portfolio/lineage_verification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpp/orchestrator/portfolio/portfolio_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::decision;
using testing::parse;
using testing::PortfolioFixture;

// Builds a node execution as the lineage would leave it: the outputs come from JSON text, which
// must be an object because as_object() is applied to it, and the evidence refs stay empty unless
// given. Empty evidence matters for tests that count request bytes.
NodeExecution with_outputs(std::string_view outputs_json, std::vector<std::string> evidence = {}) {
  NodeExecution execution;
  execution.outputs = parse(outputs_json).as_object();
  execution.evidence_refs = std::move(evidence);
  return execution;
}

// Checks the error variant, the node id and the status together, so a verifier's own rejection or
// a rejection raised at another node doesn't pass for a missing candidate. get_if gives null for
// other error kinds, hence the leading test of the pointer.
bool is_typed_candidate_missing(const SolveError& error) {
  const auto* rejected = error.get_if<solve_error::VerificationRejected>();
  return rejected && rejected->node_id == "portfolio-candidate" && rejected->status == "typed_candidate_missing";
}

// The table fixes which outputs qualify. The key needs the exact, case-sensitive prefix
// "artifact:", though nothing has to follow the colon, and the value must be an object with a
// usable "candidate". Keys are taken in name order: "artifact:a" gives 1 although "artifact:b" is
// written first. An output that doesn't qualify is skipped rather than ending the search, so {"x":
// 1} under "artifact:a" gives way to "9" under "artifact:b". An object with "value" and
// "evidence_refs" is unwrapped to its value, 7.
TEST(TypedPortfolioCandidate, TakesTheFirstQualifyingOutputByName) {
  struct Case {
    const char* outputs;
    std::optional<std::string> answer;  // compact JSON, or none
  };
  const Case cases[] = {
      {R"({"artifact:b": {"candidate": 2}, "artifact:a": {"candidate": 1}})", "1"},
      {R"({"artifact:a": {"candidate": {"value": 7, "evidence_refs": ["e"]}}})", "7"},
      {R"({"artifact:a": {"candidate": {"x": 1}}, "artifact:b": {"candidate": "9"}})", "\"9\""},
      {R"({"artifact": {"candidate": 1}})", std::nullopt},
      {R"({"artifact:": {"candidate": 1}})", "1"},
      {R"({"artifact:": {"answer": 1}, "artifact:a": {"candidate": 2}})", "2"},
      {R"({"Artifact:a": {"candidate": 1}, "artifacts": {"candidate": 1}})", std::nullopt},
      {R"({"artifact:a": [1], "result:a": {"candidate": 1}})", std::nullopt},
      {R"({"artifact:a": {"answer": 1}})", std::nullopt},
      {R"({})", std::nullopt},
  };
  for (const Case& c : cases) {
    auto candidate = typed_portfolio_candidate(with_outputs(c.outputs));
    if (c.answer) {
      ASSERT_TRUE(candidate.has_value()) << c.outputs;
      // Comparing compact JSON keeps types apart: the string candidate must print as "9" with its
      // quotes, not as the number 9.
      EXPECT_EQ(json::to_compact_string(*candidate), *c.answer) << c.outputs;
    } else {
      ASSERT_FALSE(candidate.has_value()) << c.outputs;
      EXPECT_TRUE(is_typed_candidate_missing(candidate.error())) << candidate.error().display();
    }
  }
}

// The verification port reads port_error on each call, so a test may set it after construction.
// The lambda captures this while the base is still being built and port_error doesn't exist yet;
// the port must therefore not be called before the constructor has finished.
struct VerifyFixture : PortfolioFixture {
  VerifyFixture()
      : PortfolioFixture([](const core::OperationContext&, const ReasonNodeRequest&) { return testing::candidate_reply(0); },
                         [this](const core::OperationContext&, const VerificationRequest&)
                             -> std::expected<VerifierDecision, core::PortError> {
                           if (port_error) return std::unexpected(*port_error);
                           return decision(VerificationStatus::Pass, {"verifier-audit:ok"});
                         }) {}
  std::optional<core::PortError> port_error;
};

// The lineage id appears in two places with different decoration: after "portfolio-candidate:" in
// the obligation id, and before ":candidate-verifier" in the operation id.
TEST(VerifyLineageCandidate, SendsTheBoundedRequestOnTheLineagesOwnOperation) {
  VerifyFixture f;
  auto verdict = verify_lineage_candidate(*f.runtime, f.context, f.request, *f.ledger, "branch-a:lineage:1",
                                          with_outputs(R"({"artifact:s1": {"candidate": 42}})", {"e://1"}));
  ASSERT_TRUE(verdict.has_value()) << verdict.error().display();
  EXPECT_EQ(verdict->status, VerificationStatus::Pass);
  const auto sent = f.verifier->requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].obligation_id, "portfolio-candidate:branch-a:lineage:1");
  EXPECT_EQ(sent[0].problem, f.request.problem);
  EXPECT_EQ(sent[0].math_signature, f.request.math_signature);
  EXPECT_EQ(sent[0].evidence_refs, std::vector<std::string>{"e://1"});
  EXPECT_EQ(sent[0].candidate.text(), "42");
  EXPECT_EQ(f.verifier->operation_ids(), std::vector<std::string>{"branch-a:lineage:1:candidate-verifier"});

  const SearchBudgetUsage used = f.ledger->committed_usage().value();
  const std::uint64_t size = sent[0].obligation_id.size() + f.request.problem.size() +
                             f.request.math_signature.size() + 2 + std::string("e://1").size();
  EXPECT_EQ(used.tokens, size + 1280);
  EXPECT_EQ(used.model_calls, 1u);
  EXPECT_EQ(used.verifier_calls, 1u);
  EXPECT_EQ(f.ledger->open_reservations(), 0u);
}

TEST(VerifyLineageCandidate, ARequestOfExactly16384BytesIsSentAndOneMoreIsRefusedBeforeAnyReservation) {
  // A new fixture for each size starts the ledger at zero, so the committed tokens belong to this
  // one call.
  for (const std::uint64_t extra : {0u, 1u}) {
    VerifyFixture f;
    const std::string lineage = "L";
    // Everything in the request except the problem: 21 bytes of obligation id, the signature and
    // the 2 bytes of "42". No evidence is passed, so it adds nothing. Padding the problem by the
    // remainder lands the total on exactly 16384, or 16385 with extra = 1.
    const std::uint64_t fixed = std::string("portfolio-candidate:L").size() + f.request.math_signature.size() + 2;
    f.request.problem = std::string(16384 - fixed + extra, 'p');
    auto verdict = verify_lineage_candidate(*f.runtime, f.context, f.request, *f.ledger, lineage,
                                            with_outputs(R"({"artifact:s1": {"candidate": 42}})"));
    if (extra == 0) {
      ASSERT_TRUE(verdict.has_value()) << verdict.error().display();
      // 16384 request bytes plus the fixed 1280.
      EXPECT_EQ(f.ledger->committed_usage()->tokens, 17664u);
    } else {
      ASSERT_FALSE(verdict.has_value());
      EXPECT_EQ(verdict.error().kind(), SolveErrorKind::BudgetExhausted);
      EXPECT_TRUE(f.verifier->requests().empty());
      EXPECT_EQ(f.ledger->committed_usage()->tokens, 0u);
      EXPECT_FALSE(f.ledger->exhaustion().has_value());  // refused before the ledger saw it
    }
    EXPECT_EQ(f.ledger->open_reservations(), 0u);
  }
}

// Transient and Unavailable get no special treatment at this level: the port's error is carried
// unchanged inside NodeFailed, under the lineage's id and the component "verifier".
TEST(VerifyLineageCandidate, EveryPortErrorEndsTheLineageAsAVerifierFailure) {
  for (core::PortErrorKind kind : {core::PortErrorKind::Transient, core::PortErrorKind::Unavailable,
                                   core::PortErrorKind::Rejected, core::PortErrorKind::Internal}) {
    VerifyFixture f;
    f.port_error = core::PortError(kind, "verifier_down", "no verdict");
    auto verdict = verify_lineage_candidate(*f.runtime, f.context, f.request, *f.ledger, "L",
                                            with_outputs(R"({"artifact:s1": {"candidate": 42}})"));
    ASSERT_FALSE(verdict.has_value());
    const auto* failed = verdict.error().get_if<solve_error::NodeFailed>();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->node_id, "L");
    EXPECT_EQ(failed->component, "verifier");
    EXPECT_EQ(failed->error, *f.port_error);
  }
}

// The candidate is looked up before the verifier call is paid for, so an execution without an
// "artifact:" output leaves the count of verifier calls at zero.
TEST(VerifyLineageCandidate, WithoutATypedCandidateNothingIsCharged) {
  VerifyFixture f;
  auto verdict =
      verify_lineage_candidate(*f.runtime, f.context, f.request, *f.ledger, "L", with_outputs(R"({"other": 1})"));
  ASSERT_FALSE(verdict.has_value());
  EXPECT_TRUE(is_typed_candidate_missing(verdict.error()));
  EXPECT_EQ(f.ledger->committed_usage()->verifier_calls, 0u);
}

// The candidate is valid and the budget is free, so cancellation is the sole reason for the
// refusal. It must surface as Cancelled, not as BudgetExhausted, and before the verifier is asked.
TEST(VerifyLineageCandidate, ACancelledRunIsRefusedByTheLedger) {
  VerifyFixture f;
  f.runtime->cancellation().cancel();
  auto verdict = verify_lineage_candidate(*f.runtime, f.context, f.request, *f.ledger, "L",
                                          with_outputs(R"({"artifact:s1": {"candidate": 42}})"));
  ASSERT_FALSE(verdict.has_value());
  EXPECT_EQ(verdict.error().kind(), SolveErrorKind::Cancelled);
  EXPECT_TRUE(f.verifier->requests().empty());
}

}  // namespace
}  // namespace pellrun::orchestrator
