#include "orchestrator/verification/layered_verifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "json/parser.h"
#include "orchestrator/verification/layer_audit.h"
#include "verifier_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::context_with;
using testing::FakeVerifierPort;
using testing::json_text;
using testing::RecordingAuditSink;
using S = VerificationStatus;
using L = VerifierLayer;

constexpr std::string_view kNumericPass = R"({"answer":4,"verification_inputs":{"numeric":{"actual":4,"expected":4,"tolerance":0}}})";
constexpr std::string_view kNumericFail = R"({"answer":4,"verification_inputs":{"numeric":{"actual":4,"expected":5,"tolerance":0.5}}})";

VerificationRequest request_for(std::string_view candidate, std::vector<std::string> prior = {}) {
  return VerificationRequest{"ob-1", "What is 2+2?", "GeneralMathQuestion", std::move(prior), json_text(candidate)};
}

// A layered verifier over scripted inner and deterministic layers.
struct Harness {
  explicit Harness(std::expected<VerifierDecision, core::PortError> llm =
                       VerifierDecision{S::Pass, "The sum is right.", {}},
                   std::optional<LayerDecision> deterministic = std::nullopt)
      : inner(std::make_shared<FakeVerifierPort>(std::move(llm))),
        sink(std::make_shared<RecordingAuditSink>()),
        verifier(inner, sink, [deterministic](const VerificationRequest&) { return deterministic; }) {}

  std::expected<LayeredVerification, core::PortError> run(const VerificationRequest& request) {
    return verifier.layered_verify(context_with(), request);
  }

  std::vector<std::string> audited_obligations() const {
    std::vector<std::string> out;
    for (const auto& entry : sink->entries()) out.push_back(entry.request.obligation_id);
    return out;
  }

  std::shared_ptr<FakeVerifierPort> inner;
  std::shared_ptr<RecordingAuditSink> sink;
  LayeredVerifier verifier;
};

std::vector<L> layers_of(const LayeredVerification& v) {
  std::vector<L> out;
  for (const LayerDecision& d : v.layers) out.push_back(d.layer);
  return out;
}

std::string nest(std::string inner, int levels) {
  for (int i = 0; i < levels; ++i) inner = R"({"k":)" + inner + "}";
  return inner;
}

TEST(LayeredVerifierTest, AllLayersInOrderWithOneAuditRecordEach) {
  Harness h;
  const auto v = h.run(request_for(R"({"answer":4})"));
  ASSERT_TRUE(v.has_value()) << v.error().display();
  EXPECT_EQ(layers_of(*v), (std::vector<L>{L::Numeric, L::Sympy, L::Z3, L::Lean4, L::Llm}));
  EXPECT_EQ(h.audited_obligations(), (std::vector<std::string>{"ob-1:layer:numeric", "ob-1:layer:sympy",
                                                               "ob-1:layer:z3", "ob-1:layer:lean4", "ob-1:layer:llm"}));
  for (std::size_t i = 0; i < v->layers.size(); ++i) {
    EXPECT_EQ(v->layers[i].evidence_refs, std::vector<std::string>{"audit:" + std::to_string(i + 1)});
  }
  EXPECT_EQ(v->layers[0].status, S::Unavailable);
  EXPECT_EQ(v->layers[0].summary, "No advisory numeric equality input was provided.");
  EXPECT_EQ(v->layers[1].status, S::Unavailable);
  EXPECT_EQ(v->layers[1].evidence, "sympy_simplify");
  const LayerDecision& llm = v->layers[4];
  EXPECT_TRUE(llm.authoritative);
  EXPECT_EQ(llm.evidence, "halvex-s1.verify");
  EXPECT_EQ(llm.summary, "The sum is right.");
  EXPECT_EQ(v->decision.status, S::Pass);
  EXPECT_EQ(v->decision.summary,
            "Authoritative Halvex-S1 verification: llm=pass; advisory layers: numeric=unavailable, sympy=unavailable, "
            "z3=unavailable, lean4=unavailable.");
  EXPECT_EQ(v->decision.evidence_refs, std::vector<std::string>{"audit:5"});
  EXPECT_EQ(h.inner->operations, std::vector<std::string>{"verifier:llm"});
}

TEST(LayeredVerifierTest, ToolGateShortCutOnNumericPassWithToolEvidence) {
  Harness h;
  const auto v = h.run(request_for(kNumericPass, {"tool:y", "router://r", "mcp:x", "tool:y"}));
  ASSERT_TRUE(v.has_value()) << v.error().display();
  EXPECT_EQ(layers_of(*v), (std::vector<L>{L::Numeric, L::Toolgate}));
  EXPECT_EQ(v->layers[0].status, S::Pass);
  EXPECT_EQ(v->layers[0].evidence, "numeric.abs_diff");
  EXPECT_EQ(v->layers[1].evidence_refs, (std::vector<std::string>{"audit:2", "mcp:x", "tool:y"}));
  EXPECT_EQ(v->decision.status, S::Pass);
  EXPECT_EQ(v->decision.summary, "Authoritative ToolGate verification: toolgate=pass; advisory layers: numeric=pass.");
  EXPECT_TRUE(h.inner->requests.empty());  // the model is never asked
}

TEST(LayeredVerifierTest, NoShortCutWithoutToolEvidenceOrWithoutNumericPass) {
  {
    Harness h;
    const auto v = h.run(request_for(kNumericPass, {"router://r"}));
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(layers_of(*v), (std::vector<L>{L::Numeric, L::Sympy, L::Z3, L::Lean4, L::Llm}));
  }
  {
    Harness h(VerifierDecision{S::Fail, "wrong", {}});
    const auto v = h.run(request_for(kNumericFail, {"tool:y"}));
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->layers[0].status, S::Fail);
    EXPECT_EQ(v->layers[0].summary, "Numeric equality failed the declared tolerance.");
    EXPECT_EQ(layers_of(*v).back(), L::Llm);
    EXPECT_EQ(v->decision.status, S::Fail);
  }
}

TEST(LayeredVerifierTest, DeterministicLayerDecidesBeforeTheModel) {
  Harness h(VerifierDecision{S::Pass, "fine", {}},
            LayerDecision{L::DeterministicPublic, S::Fail, true, "generic.sum", "Generic public check rejected.", {}});
  const auto v = h.run(request_for(R"({"answer":5})"));
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(layers_of(*v), (std::vector<L>{L::Numeric, L::Sympy, L::Z3, L::Lean4, L::DeterministicPublic}));
  EXPECT_EQ(v->decision.status, S::Fail);
  EXPECT_EQ(v->decision.evidence_refs, std::vector<std::string>{"audit:5"});
  EXPECT_TRUE(h.inner->requests.empty());
}

// The standard deterministic layer reads each problem once for the
// verifications that share it, and each problem as its own.
TEST(LayeredVerifierTest, TheStandardDeterministicLayerDecidesEachProblemAsItsOwn) {
  const auto inner = std::make_shared<FakeVerifierPort>(VerifierDecision{S::Fail, "unasked", {}});
  LayeredVerifier verifier(inner, std::make_shared<RecordingAuditSink>());
  struct Row {
    std::string_view problem;
    std::string_view candidate;
    S status;
  };
  const Row rows[] = {
      {"What is 2 + 3*4?", "14", S::Pass}, {"What is 2 + 3*4?", "14", S::Pass}, {"What is 2 + 3*4?", "20", S::Fail},
      {"What is 2 + 3*5?", "17", S::Pass}, {"What is 2 + 3*4?", "17", S::Fail}, {"What is 2 + 3*5?", "14", S::Fail},
  };
  for (const Row& row : rows) {
    const auto v = verifier.layered_verify(
        context_with(), VerificationRequest{"ob-1", std::string(row.problem), "GeneralMathQuestion", {},
                                            json_text(row.candidate)});
    ASSERT_TRUE(v.has_value()) << v.error().display();
    EXPECT_EQ(v->layers.back().layer, L::DeterministicPublic) << row.problem << " " << row.candidate;
    EXPECT_EQ(v->decision.status, row.status) << row.problem << " " << row.candidate;
  }
  EXPECT_TRUE(inner->requests.empty());
}

TEST(LayeredVerifierTest, InputEnvelopeProblemsBecomeTheNumericRecord) {
  struct Case {
    std::string label;
    std::string candidate;
    S numeric_status;
    std::string numeric_summary;
    S formal_status;  // of every formal layer
  };
  const std::string at_limit = R"({"a":")" + std::string(kMaxLayeredCandidateBytes - 8, 'x') + R"("})";
  const std::string over_limit = R"({"a":")" + std::string(kMaxLayeredCandidateBytes - 7, 'x') + R"("})";
  const std::string inputs = R"({"numeric":{"actual":1,"expected":1,"tolerance":0}})";
  const std::vector<Case> cases = {
      {"candidate of 65536 bytes", at_limit, S::Unavailable, "No advisory numeric equality input was provided.",
       S::Unavailable},
      {"candidate of 65537 bytes", over_limit, S::Error,
       "Candidate advisory verifier input was rejected (verifier_input_too_large).", S::Unavailable},
      {"two envelopes", R"({"verification_inputs":{},"x":{"verification_inputs":{}}})", S::Error,
       "Candidate advisory verifier input was rejected (verification_inputs_ambiguous).", S::Unavailable},
      {"envelope inside an envelope counts once", R"({"verification_inputs":{"verification_inputs":{}}})", S::Error,
       // the found envelope itself is refused by the strict reader
       "Candidate advisory verifier input was rejected (verification_inputs_invalid).", S::Unavailable},
      {"envelope at depth 8", nest(R"({"verification_inputs":)" + inputs + "}", 8), S::Pass,
       "Numeric equality held within the declared tolerance.", S::Unavailable},
      {"envelope at depth 9", nest(R"({"verification_inputs":)" + inputs + "}", 9), S::Unavailable,
       "No advisory numeric equality input was provided.", S::Unavailable},
      {"envelope in an array at depth 8", nest(R"([{"verification_inputs":)" + inputs + "}]", 7), S::Pass,
       "Numeric equality held within the declared tolerance.", S::Unavailable},
      {"unknown member", R"({"verification_inputs":{"numeric":{"actual":1,"expected":1,"tolerance":0,"x":1}}})",
       S::Error, "Candidate advisory verifier input was rejected (verification_inputs_invalid).", S::Unavailable},
      {"blank sympy residual", R"({"verification_inputs":{"sympy":{"residual":"  "}}})", S::Error,
       "Candidate advisory verifier input was rejected (verification_expression_invalid).", S::Unavailable},
      {"oversized lean4 code",
       R"({"verification_inputs":{"lean4":{"code":")" + std::string(kMaxVerificationExpressionBytes + 1, 'c') + R"("}}})",
       S::Error, "Candidate advisory verifier input was rejected (verification_expression_invalid).", S::Unavailable},
      {"z3 domain in lower case", R"({"verification_inputs":{"z3":{"claim":"x>0","var":"x","domain":"real"}}})",
       S::Error, "Candidate advisory verifier input was rejected (z3_verification_domain_invalid).", S::Unavailable},
      {"tolerance over a million",
       R"({"verification_inputs":{"numeric":{"actual":1,"expected":1,"tolerance":1000001}}})", S::Error,
       "Advisory numeric verifier failed (numeric_verification_input_invalid).", S::Unavailable},
      {"negative tolerance", R"({"verification_inputs":{"numeric":{"actual":1,"expected":1,"tolerance":-0.5}}})", S::Error,
       "Advisory numeric verifier failed (numeric_verification_input_invalid).", S::Unavailable},
  };
  for (const Case& c : cases) {
    Harness h;
    const auto v = h.run(request_for(c.candidate));
    ASSERT_TRUE(v.has_value()) << c.label << ": " << v.error().display();
    ASSERT_EQ(v->layers.size(), 5u) << c.label;  // the model layer still runs
    EXPECT_EQ(v->layers[0].status, c.numeric_status) << c.label;
    EXPECT_EQ(v->layers[0].summary, c.numeric_summary) << c.label;
    for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(v->layers[i].status, c.formal_status) << c.label;
    EXPECT_EQ(v->decision.status, S::Pass) << c.label;
  }
}

TEST(LayeredVerifierTest, FormalLayersAreRecordedButSkipped) {
  Harness h;
  const auto v = h.run(request_for(
      R"({"verification_inputs":{"lean4":{"code":"theorem t : 1 = 1 := rfl"},"z3":{"claim":"x>0","var":"x"}}})"));
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->layers[1].status, S::Unavailable);      // sympy absent
  EXPECT_EQ(v->layers[2].status, S::SkippedByPolicy);  // z3 with the default domain
  EXPECT_EQ(v->layers[3].status, S::SkippedByPolicy);
  EXPECT_EQ(v->layers[3].evidence, "lean4_check");
  EXPECT_FALSE(v->layers[3].authoritative);
  EXPECT_NE(v->decision.summary.find("lean4=skipped_by_policy"), std::string::npos);
  EXPECT_EQ(v->decision.status, S::Pass);
}

TEST(LayeredVerifierTest, ModelOutcomes) {
  {
    Harness h(VerifierDecision{S::SkippedByPolicy, "  ", {"tool:q"}});
    const auto v = h.run(request_for("1"));
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->layers.back().status, S::Error);
    EXPECT_EQ(v->layers.back().summary, kDefaultLlmLayerSummary);
    EXPECT_EQ(v->decision.status, S::Error);
    EXPECT_EQ(v->decision.evidence_refs, (std::vector<std::string>{"audit:5", "tool:q"}));
  }
  {
    Harness h(std::unexpected(core::PortError(core::PortErrorKind::Transient, "verifier_attempt_timeout", "late")));
    const auto v = h.run(request_for("1"));
    ASSERT_FALSE(v.has_value());
    EXPECT_EQ(v.error().code(), "verifier_attempt_timeout");
    EXPECT_EQ(h.sink->entries().size(), 4u);  // no llm record
  }
}

TEST(LayeredVerifierTest, AuditFailureStopsTheVerification) {
  Harness h;
  h.sink->answer = [](std::size_t n) -> std::expected<std::string, std::string> {
    if (n == 3) return std::unexpected(std::string("full"));
    return "audit:" + std::to_string(n);
  };
  const auto v = h.run(request_for("1"));
  ASSERT_FALSE(v.has_value());
  EXPECT_EQ(v.error().code(), "layered_verifier_audit_failed");
  EXPECT_TRUE(h.inner->requests.empty());
}

TEST(LayeredVerifierTest, CancelledContextWritesNothing) {
  Harness h;
  core::CancellationToken token;
  token.cancel();
  const auto v = h.verifier.layered_verify(context_with(std::nullopt, token), request_for("1"));
  ASSERT_FALSE(v.has_value());
  EXPECT_EQ(v.error().code(), "operation_cancelled");
  EXPECT_TRUE(h.sink->entries().empty());
}

TEST(LayeredVerifierTest, PortReturnsOnlyTheDecision) {
  auto inner = std::make_shared<FakeVerifierPort>(VerifierDecision{S::Fail, "no", {}});
  auto sink = std::make_shared<RecordingAuditSink>();
  const auto port = layered_verifier_port(inner, sink);
  VerificationRequest request = request_for(R"({"answer":"zebra"})");
  request.problem = "Name an animal with stripes.";  // no deterministic check settles this
  const auto decision = port->verify(context_with(), request);
  ASSERT_TRUE(decision.has_value()) << decision.error().debug();
  EXPECT_EQ(decision->status, S::Fail);
  EXPECT_EQ(decision->evidence_refs, std::vector<std::string>{"audit:5"});
}

TEST(LayeredVerifierTest, Helpers) {
  EXPECT_EQ(filter_tool_evidence_refs({"tool:a", "router://x", "mcp:b", "toolgate:c", "Tool:d"}),
            (std::vector<std::string>{"tool:a", "mcp:b", "toolgate:c"}));
  EXPECT_FALSE(is_unsupported_z3_domain("Real"));
  EXPECT_FALSE(is_unsupported_z3_domain("Int"));
  EXPECT_TRUE(is_unsupported_z3_domain("real"));
  EXPECT_TRUE(is_unsupported_z3_domain("Bool"));
  EXPECT_EQ(default_z3_domain(), "Real");
  std::vector<json::Value> found;
  collect_verification_inputs(json::parse(R"([{"verification_inputs":1},{"verification_inputs":2},{"verification_inputs":3}])").value(), 0, found);
  EXPECT_EQ(found.size(), 2u);  // the search stops at two
}

}  // namespace
}  // namespace pellrun::orchestrator
