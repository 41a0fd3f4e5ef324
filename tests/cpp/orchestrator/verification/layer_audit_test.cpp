#include "orchestrator/verification/layer_audit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "verifier_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::context_with;
using testing::deadline_in;
using testing::json_text;
using testing::RecordingAuditSink;
using S = VerificationStatus;
using L = VerifierLayer;

LayerDecision layer(L which, S status, bool authoritative = false, std::vector<std::string> refs = {}) {
  return LayerDecision{which, status, authoritative, std::nullopt, "summary", std::move(refs)};
}

std::vector<LayerDecision> advisory_four() {
  return {layer(L::Numeric, S::Pass), layer(L::Sympy, S::Unavailable), layer(L::Z3, S::Unavailable),
          layer(L::Lean4, S::Unavailable)};
}

VerificationRequest sample_request() {
  return VerificationRequest{"ob-1", "problem", "GeneralMathQuestion", {"tool:x"}, json_text("7")};
}

TEST(LayerAuditTest, RecordWritesUnderTheLayerObligationAndAddsTheReference) {
  RecordingAuditSink sink;
  sink.answer = [](std::size_t) { return std::expected<std::string, std::string>("audit:b\n"); };
  const auto recorded = record_layer_decision(sink, context_with(), sample_request(),
                                              layer(L::Numeric, S::Pass, false, {"tool:z", "audit:b", "tool:a"}));
  ASSERT_TRUE(recorded.has_value()) << recorded.error().display();
  EXPECT_EQ(recorded->evidence_refs, (std::vector<std::string>{"audit:b", "tool:a", "tool:z"}));
  ASSERT_EQ(sink.entries().size(), 1u);
  const auto entry = sink.entries().front();
  EXPECT_EQ(entry.request.obligation_id, "ob-1:layer:numeric");
  EXPECT_EQ(entry.request.problem, "problem");
  EXPECT_EQ(entry.request.evidence_refs, std::vector<std::string>{"tool:x"});
  EXPECT_EQ(entry.decision.status, S::Pass);
  EXPECT_EQ(entry.decision.evidence_refs, (std::vector<std::string>{"tool:z", "audit:b", "tool:a"}));
}

TEST(LayerAuditTest, RecordFailures) {
  struct Case {
    std::string label;
    std::expected<std::string, std::string> answer;
    std::string code;
  };
  const std::vector<Case> cases = {
      {"sink failure", std::unexpected(std::string("disk on fire /home/x")), "layered_verifier_audit_failed"},
      {"empty reference", std::string("  "), "layered_verifier_audit_ref_invalid"},
      {"inner blank", std::string("audit: 1"), "layered_verifier_audit_ref_invalid"},
      {"PRIVATE", std::string("audit:PRIVATE:1"), "layered_verifier_audit_ref_invalid"},
      {"bearer", std::string("audit:Bearer-x"), "layered_verifier_audit_ref_invalid"},
      {"tmp path", std::string("audit:/tmp/x"), "layered_verifier_audit_ref_invalid"},
      {"513 bytes", std::string(513, 'a'), "layered_verifier_audit_ref_invalid"},
  };
  for (const Case& c : cases) {
    RecordingAuditSink sink;
    sink.answer = [&](std::size_t) { return c.answer; };
    const auto recorded = record_layer_decision(sink, context_with(), sample_request(), layer(L::Llm, S::Pass, true));
    ASSERT_FALSE(recorded.has_value()) << c.label;
    EXPECT_EQ(recorded.error().kind(), core::PortErrorKind::Internal) << c.label;
    EXPECT_EQ(recorded.error().code(), c.code) << c.label;
    EXPECT_EQ(recorded.error().message().find("fire"), std::string::npos);
  }
}

TEST(LayerAuditTest, RecordChecksTheContextFirst) {
  RecordingAuditSink sink;
  core::CancellationToken token;
  token.cancel();
  const auto recorded =
      record_layer_decision(sink, context_with(std::nullopt, token), sample_request(), layer(L::Numeric, S::Pass));
  ASSERT_FALSE(recorded.has_value());
  EXPECT_EQ(recorded.error().code(), "operation_cancelled");
  EXPECT_TRUE(sink.entries().empty());
  const auto late =
      record_layer_decision(sink, context_with(deadline_in(-10)), sample_request(), layer(L::Numeric, S::Pass));
  ASSERT_FALSE(late.has_value());
  EXPECT_EQ(late.error().code(), "deadline_exceeded");
}

TEST(LayerAuditTest, AggregationTable) {
  struct Case {
    std::string label;
    std::vector<LayerDecision> records;
    S status;
    std::string summary;
    std::vector<std::string> refs;
  };
  auto with = [](std::vector<LayerDecision> records, std::initializer_list<LayerDecision> more) {
    records.insert(records.end(), more);
    return records;
  };
  const std::vector<Case> cases = {
      {"llm fail decides",
       with(advisory_four(), {layer(L::Llm, S::Fail, true, {"audit:9", "audit:1"})}),
       S::Fail,
       "Authoritative Halvex-S1 verification: llm=fail; advisory layers: numeric=pass, sympy=unavailable, "
       "z3=unavailable, lean4=unavailable.",
       {"audit:1", "audit:9"}},
      {"llm skipped_by_policy is an error",
       {layer(L::Numeric, S::Unavailable), layer(L::Llm, S::SkippedByPolicy, true)},
       S::Error,
       "Authoritative Halvex-S1 verification: llm=skipped_by_policy; advisory layers: numeric=unavailable.",
       {}},
      {"toolgate fail does not decide",
       {layer(L::Numeric, S::Pass), layer(L::Toolgate, S::Fail, true, {"tool:a"})},
       S::Error,
       std::string(kFailClosedSummary),
       {}},
      {"advisory records only fail closed", advisory_four(), S::Error, std::string(kFailClosedSummary), {}},
      {"no records fail closed", {}, S::Error, std::string(kFailClosedSummary), {}},
      {"deterministic fail outranks a later llm pass",
       with(advisory_four(), {layer(L::DeterministicPublic, S::Fail, true, {"audit:5"}),
                              layer(L::Llm, S::Pass, true, {"audit:6"})}),
       S::Fail,
       "Authoritative deterministic public verification: deterministic_public=fail; advisory layers: numeric=pass, "
       "sympy=unavailable, z3=unavailable, lean4=unavailable, llm=pass.",
       {"audit:5"}},
      {"toolgate pass outranks everything",
       {layer(L::Numeric, S::Pass), layer(L::Toolgate, S::Pass, true, {"tool:b", "audit:2", "tool:b"}),
        layer(L::DeterministicPublic, S::Fail, true)},
       S::Pass,
       "Authoritative ToolGate verification: toolgate=pass; advisory layers: numeric=pass, deterministic_public=fail.",
       {"audit:2", "tool:b"}},
      {"non-authoritative llm does not decide",
       {layer(L::Numeric, S::Pass), layer(L::Llm, S::Pass, false)},
       S::Error,
       std::string(kFailClosedSummary),
       {}},
      {"lean4 skipped listed among advisory layers",
       {layer(L::Numeric, S::Unavailable), layer(L::Lean4, S::SkippedByPolicy), layer(L::Llm, S::Pass, true)},
       S::Pass,
       "Authoritative Halvex-S1 verification: llm=pass; advisory layers: numeric=unavailable, lean4=skipped_by_policy.",
       {}},
  };
  for (const Case& c : cases) {
    const VerifierDecision decision = aggregate_layer_decisions(c.records);
    EXPECT_EQ(decision.status, c.status) << c.label;
    EXPECT_EQ(decision.summary, c.summary) << c.label;
    EXPECT_EQ(decision.evidence_refs, c.refs) << c.label;
  }
}

TEST(LayerAuditTest, AdvisoryLists) {
  const std::vector<LayerDecision> records = {layer(L::Numeric, S::Pass), layer(L::Toolgate, S::Pass, true),
                                              layer(L::Llm, S::Error, true)};
  EXPECT_EQ(advisory_layers_except_toolgate(records), (std::vector<std::string>{"numeric=pass", "llm=error"}));
  EXPECT_EQ(advisory_layers_except_deterministic(records),
            (std::vector<std::string>{"numeric=pass", "toolgate=pass", "llm=error"}));
  EXPECT_EQ(advisory_layers_except_llm(records), (std::vector<std::string>{"numeric=pass", "toolgate=pass"}));
  EXPECT_TRUE(collect_layer_evidence_refs(nullptr).empty());
}

TEST(LayerAuditTest, LlmLayerSummary) {
  EXPECT_EQ(llm_layer_summary("   "), kDefaultLlmLayerSummary);
  EXPECT_EQ(llm_layer_summary("  ok  "), "ok");
  std::string long_text;
  for (int i = 0; i < 600; ++i) long_text += "\xC3\xA9";  // 600 two-byte characters
  const std::string cut = llm_layer_summary(long_text);
  EXPECT_EQ(cut.size(), 1024u);  // 512 characters, not bytes
  EXPECT_EQ(llm_layer_summary(std::string(600, 'a')), std::string(512, 'a'));
}

}  // namespace
}  // namespace pellrun::orchestrator
