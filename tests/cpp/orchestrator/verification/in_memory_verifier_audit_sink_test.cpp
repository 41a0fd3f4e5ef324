/*
 * Tests the audit sink that keeps its references in memory. Recording a context, request and
 * decision yields a reference made of a running number and one SHA-256 digest for each recorded
 * part, and the sink keeps the references in the order issued. The number sets repeated records
 * apart, while equal input gives equal digests. The last test checks that numbering and storing
 * stay in step when several threads share one sink.
 */
#include "orchestrator/verification/in_memory_verifier_audit_sink.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "core/sha256.h"
#include "orchestrator/verification/layer_audit.h"
#include "orchestrator/verification/public_evidence.h"
#include "verifier_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::context_with;
using testing::json_text;

// The digest test spells these same values out again, so a change here must be repeated there.
VerificationRequest sample_request() {
  return VerificationRequest{"obligation-1", "What is 1+1?", "GeneralMathQuestion", {"tool:x"}, json_text(R"({"answer":2})")};
}

TEST(InMemoryVerifierAuditSinkTest, ReferenceDigestsEveryPart) {
  InMemoryVerifierAuditSink sink;
  const VerifierDecision decision{VerificationStatus::Pass, "Checked.", {"tool:x"}};
  const auto ref = sink.record(context_with(), sample_request(), decision);
  ASSERT_TRUE(ref.has_value());
  using core::sha256_hex;
  const std::string expected = "verifier-audit:memory:1:r=" + sha256_hex("run-1") + ":t=" + sha256_hex("trace-1") +
                               ":o=" + sha256_hex("obligation-1") + ":p=" + sha256_hex("What is 1+1?") +
                               ":s=" + sha256_hex("GeneralMathQuestion") + ":c=" + sha256_hex(R"({"answer":2})") +
                               ":d=" + sha256_hex(R"({"evidence_refs":["tool:x"],"status":"pass","summary":"Checked."})");
  EXPECT_EQ(*ref, expected);
  // The prefix has 22 characters and each of the seven parts has 3 + 64, so 22 + 7 * 67 = 491; the
  // added 1 is the single digit of the sequence number.
  EXPECT_EQ(ref->size(), 491u + 1);
  EXPECT_EQ(sink.issued_references(), std::vector<std::string>{expected});
}

TEST(InMemoryVerifierAuditSinkTest, SequenceAndStatusWords) {
  InMemoryVerifierAuditSink sink;
  const auto context = context_with();
  const VerificationRequest request = sample_request();
  const VerifierDecision pass{VerificationStatus::Pass, "s", {}};
  const VerifierDecision fail{VerificationStatus::Fail, "s", {}};
  const auto first = sink.record(context, request, pass).value();
  const auto second = sink.record(context, request, pass).value();
  const auto third = sink.record(context, request, fail).value();
  EXPECT_TRUE(first.starts_with("verifier-audit:memory:1:"));
  EXPECT_TRUE(second.starts_with("verifier-audit:memory:2:"));
  // Cutting at the first part drops the sequence number, which would otherwise make any two
  // references differ.
  EXPECT_NE(first.substr(first.find(":r=")), third.substr(third.find(":r=")));  // d differs with the status
  EXPECT_EQ(first.substr(first.find(":r=")), second.substr(second.find(":r=")));
  // The status word is the enumerator's name in lower case with no separator between its words.
  EXPECT_EQ(audit_decision_document(VerifierDecision{VerificationStatus::SkippedByPolicy, "s", {}}),
            R"({"evidence_refs":[],"status":"skippedbypolicy","summary":"s"})");
  for (const std::string& ref : {first, second, third}) {
    EXPECT_TRUE(is_public_evidence_ref(ref)) << ref;
    EXPECT_TRUE(is_valid_layer_audit_ref(ref)) << ref;
  }
}

TEST(InMemoryVerifierAuditSinkTest, ConcurrentWritersGetGapFreeSequenceNumbers) {
  InMemoryVerifierAuditSink sink;
  constexpr int kThreads = 8;
  constexpr int kWrites = 50;
  {
    // The inner scope destroys the jthreads at its end, which joins them, so the references are
    // read only after all writes are done.
    std::vector<std::jthread> writers;
    for (int t = 0; t < kThreads; ++t) {
      writers.emplace_back([&sink] {
        const auto context = context_with();
        for (int i = 0; i < kWrites; ++i) {
          ASSERT_TRUE(sink.record(context, sample_request(), VerifierDecision{VerificationStatus::Pass, "s", {}}));
        }
      });
    }
  }
  const auto refs = sink.issued_references();
  ASSERT_EQ(refs.size(), static_cast<std::size_t>(kThreads * kWrites));
  // Index i must hold number i + 1 for all 8 * 50 = 400 entries. This needs the number to be taken
  // and the reference stored as one step; otherwise two threads could store theirs in swapped
  // order.
  for (std::size_t i = 0; i < refs.size(); ++i) {
    EXPECT_TRUE(refs[i].starts_with("verifier-audit:memory:" + std::to_string(i + 1) + ":")) << refs[i];
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
