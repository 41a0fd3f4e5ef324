/*
 * Checks how public trace events, strategy feedback patches and state policy records are written.
 * Events and records are compared through sorted compact values, whereas a feedback patch is
 * compared as typed text, whose bytes and member order are fixed. Encoding a patch can fail, and
 * then returns an error instead of text. Counts are tried at zero and beyond 32 bits.
 */
#include "contracts/feedback_patch.h"
#include "contracts/public_trace_event.h"
#include "contracts/state_policy_records.h"

#include <gtest/gtest.h>

#include "document_samples.h"
#include "json/parser.h"
#include "json/writer.h"

namespace pellrun::contracts {
namespace {

using testing::sample_patch;

std::string compact(const json::Value& v) { return json::to_compact_string(v); }

TEST(PublicTraceEventTest, AbsentNodeIsNullAndKeysAreSorted) {
  PublicTraceEvent e{.sequence = 3, .kind = "node_started", .summary = "s", .evidence_refs = {}, .node_id = {}};
  // Goes through the named function, while the second comparison below uses json::to_value, so
  // both ways of making the value are held to the same layout.
  EXPECT_EQ(compact(public_trace_event_to_value(e)),
            R"({"evidence_refs":[],"kind":"node_started","node_id":null,"sequence":3,"summary":"s"})");
  e.node_id = "n1";
  e.evidence_refs = {"a", "b"};
  e.sequence = 18446744073709551615u;
  EXPECT_EQ(compact(json::to_value(e)),
            R"({"evidence_refs":["a","b"],"kind":"node_started","node_id":"n1","sequence":18446744073709551615,"summary":"s"})");
}

TEST(StrategyFeedbackPatchTest, TypedTextIsDeclarationOrderByteForByte) {
  // In the raw literal, \" and \n are a backslash and a letter or quote: the writer has to escape
  // the quotation marks and the line break held in the summary.
  EXPECT_EQ(feedback_patch_text(sample_patch()),
            R"({"schema_version":"strategy-feedback-patch-v1","patch_id":"p-1","target_node_id":"solve",)"
            R"("base_revision":4,"revision":5,"feedback_status":"fail","feedback_source":"verifier",)"
            R"("operation":"revise_candidate","public_summary":"residual \"x\"\n","evidence_refs":[],)"
            R"("candidate_hash":"abc"})");
}

TEST(StrategyFeedbackPatchTest, EncodedTextIsTheTypedText) {
  // Encoding must add or reorder nothing; its text equals what feedback_patch_text gives for the
  // same patch.
  auto encoded = encode_feedback_patch(sample_patch());
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(encoded->text(), feedback_patch_text(sample_patch()));
  // A summary that is not UTF-8 is not passed off as validated text.
  StrategyFeedbackPatch bad = sample_patch();
  // The byte 0xFF cannot occur anywhere in UTF-8, so this one-byte summary is certain to be
  // malformed.
  bad.public_summary = std::string("\xff");
  auto refused = encode_feedback_patch(bad);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().code(), "json_encode_failed");
  EXPECT_EQ(refused.error().kind(), core::PortErrorKind::Internal);
}

// Counters and lists nobody has set still appear, as 0, "" and [], so a reader can rely on all 15
// keys being there.
TEST(StatePolicyRecordsTest, ZeroRunRecordWritesZerosAndEmptyArrays) {
  StatePolicyRunRecord r;
  r.contract_version = "algorithm-state-policy-v1";
  r.memory_policy = "single_run";
  r.history_policy = "raw_public_history";
  r.isolation_scope = "run";
  EXPECT_EQ(compact(json::to_value(r)),
            R"({"admitted_lemmas":0,"contract_version":"algorithm-state-policy-v1","evidence_refs":[],)"
            R"("history_policy":"raw_public_history","invalidated_lemma_refs":[],"invalidated_lemmas":0,)"
            R"("invalidation_checks":0,"isolation_scope":"run","last_prompt_state_hash":"",)"
            R"("last_prompt_tokens":0,"last_source_trace_digest":"","last_source_trace_events":0,)"
            R"("memory_policy":"single_run","peak_recalled_lemmas":0,"prepare_calls":0})");
}

TEST(StatePolicyRecordsTest, PromptRecordKeepsFullWidthCounts) {
  StatePolicyPromptRecord r;
  // This is 4294967303; a count cut to 32 bits would come out as 7 and fail the comparison below.
  r.estimated_prompt_tokens = 4294967296u + 7;
  r.source_trace_events = 18446744073709551615u;
  r.evidence_refs = {"verifier-audit:1"};
  const json::Value v = json::to_value(r);
  ASSERT_TRUE(v.is_object());
  EXPECT_EQ(v.as_object().size(), 9u);
  EXPECT_EQ(*v.find("estimated_prompt_tokens"), json::Value(std::uint64_t{4294967303}));
  EXPECT_EQ(*v.find("source_trace_events"), json::Value(std::uint64_t{18446744073709551615u}));
  EXPECT_EQ(compact(*v.find("evidence_refs")), R"(["verifier-audit:1"])");
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix. It shows declaration order: contract_version comes first.
  EXPECT_EQ(json::to_text(r).rfind(R"({"contract_version":"","memory_public_context":"")", 0), 0u);
}

}  // namespace
}  // namespace pellrun::contracts
