/*
 * These tests pin the rules that keep a synthesis envelope tied to the answer a terminal verifier
 * has passed, which is 7 in nearly every case. Validation accepts an envelope only if its answer
 * is equivalent to that candidate, rebinding then writes the candidate's exact form over the
 * equivalent answer, and repair rebuilds an envelope that carries no answer from the verified
 * commit. The hash and the candidate id are what repair relies on to tell an intact commit from an
 * altered one. Rebind and repair edit the envelope in place, so their failure cases also check
 * that it is left as it was.
 */
#include "orchestrator/answers/synthesis_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "answers_fixtures.h"
#include "json/parser.h"

namespace pellrun::orchestrator {
namespace {

using core::PortError;
using core::PortErrorKind;
using testing::intact_commit;

json::Value parse(std::string_view text) { return json::parse(text).value(); }

// The literal digests fix the exact bytes that are hashed: sorted keys, no spaces, and the number
// 7 written bare. The schema_version entry is part of the record although no argument carries it,
// so changing that constant changes the hash as well.
TEST(VerifierTransactionHash, MatchesTheCanonicalRecordDigest) {
  // sha256 of {"candidate":7,"evidence_refs":["verifier-audit:abc"],"node_id":"verify-final","run_id":"run-1",
  // "schema_version":"verifier-transaction-v1","status":"pass","summary":"ok","terminal":true,"trace_id":"trace-1"}
  const std::vector<std::string> refs = {"verifier-audit:abc"};
  // The arguments do not follow the key order of the record: run, trace and node come first, and
  // the candidate comes after the evidence.
  EXPECT_EQ(verifier_transaction_hash("run-1", "trace-1", "verify-final", "pass", "ok", refs, json::Value(7), true),
            "48c86fc16e288f14dbbc74660bf5e8f3dc8ff049a64940e06e61220955a1e1af");
  // sha256 of "7"
  EXPECT_EQ(candidate_id_for(json::Value(7)),
            "candidate-sha256://7902699be42c8a8e46fbbb4501726517e86b22c56a189f7625a6da49081b2451");
}

TEST(ValidateTerminalSynthesis, ChecksInOrder) {
  const json::Value candidate(7);
  // A row with a code must fail with it; a row without one must yield the two texts. An absent
  // explanation is filled from the summary, as the " s " row shows, while an explicit null or a
  // blank string is refused. Blank means nothing but whitespace, yet accepted texts keep their
  // outer spaces.
  struct Row {
    std::string envelope;
    std::optional<std::string> code;  // nothing: valid
    std::string summary = {};
    std::string explanation = {};
  } rows[] = {
      {"7", "terminal_synthesis_object_missing"},
      {R"({"reasoning_summary":"s"})", "terminal_synthesis_answer_missing"},
      {R"({"answer":8})", "terminal_candidate_synthesis_mismatch"},  // the answer is checked before the summary
      {R"({"answer":7})", "terminal_synthesis_reasoning_summary_missing"},
      {R"({"answer":7,"reasoning_summary":"  "})", "terminal_synthesis_reasoning_summary_missing"},
      {R"({"answer":7,"reasoning_summary":7})", "terminal_synthesis_reasoning_summary_missing"},
      {R"({"answer":7,"reasoning_summary":"s","educational_explanation":"   "})",
       "terminal_synthesis_educational_explanation_invalid"},
      {R"({"answer":7,"reasoning_summary":"s","educational_explanation":null})",
       "terminal_synthesis_educational_explanation_invalid"},
      {R"({"answer":" 7.0 ","reasoning_summary":" s "})", std::nullopt, " s ", " s "},
      {R"({"answer":{"value":7},"reasoning_summary":"s","educational_explanation":"e"})", std::nullopt, "s", "e"},
  };
  for (const Row& row : rows) {
    const auto checked = validate_terminal_synthesis(parse(row.envelope), candidate);
    if (row.code) {
      // The fatal assertion leaves the test before error() could be read from a successful result.
      ASSERT_FALSE(checked.has_value()) << row.envelope;
      EXPECT_EQ(checked.error().kind(), PortErrorKind::Rejected) << row.envelope;
      EXPECT_EQ(checked.error().code(), *row.code) << row.envelope;
    } else {
      ASSERT_TRUE(checked.has_value()) << row.envelope;
      EXPECT_EQ(*checked, (SynthesisTexts{row.summary, row.explanation})) << row.envelope;
    }
  }
  EXPECT_EQ(validate_terminal_synthesis(parse(R"({"answer":8})"), candidate).error().message(),
            "synthesis answer differs from the immutable terminal candidate");
}

// Equivalence is looser than JSON equality: the string "7.0" matches the number 7. Afterwards the
// envelope holds the number itself, and its other fields are untouched.
TEST(RebindEquivalentAnswer, CopiesTheCandidateOverAnEquivalentAnswer) {
  json::Value envelope = parse(R"({"answer":"7.0","reasoning_summary":"s"})");
  ASSERT_TRUE(rebind_equivalent_answer(envelope, json::Value(7)).has_value());
  EXPECT_EQ(envelope, parse(R"({"answer":7,"reasoning_summary":"s"})"));

  // A different value, an object without a "value" key, a missing answer and a non-object all give
  // the same error kind, so a caller cannot tell them apart by kind.
  for (const char* text : {R"({"answer":8})", R"({"answer":{"x":7}})", R"({"reasoning_summary":"s"})", "7"}) {
    json::Value other = parse(text);
    // The call takes the envelope by reference, so a copy made beforehand is needed to show that a
    // refusal changed nothing.
    const json::Value before = other;
    const auto rebound = rebind_equivalent_answer(other, json::Value(7));
    ASSERT_FALSE(rebound.has_value()) << text;
    EXPECT_EQ(rebound.error().kind(), SolveErrorKind::SynthesisCandidateMismatch) << text;
    EXPECT_EQ(other, before) << text;
  }
}

TEST(RepairSynthesisEnvelope, OnlyFromAnIntactCommit) {
  // The whole envelope is replaced, not patched: the input summary "s" does not survive, and both
  // texts are fixed wording that says the answer was copied.
  const json::Value repaired = parse(
      R"({"schema_version":"v1","status":"completed","answer":7,"reasoning_summary":"The public synthesis envelope )"
      R"(was repaired after model formatting drift by copying the exact terminally verified candidate; no )"
      R"(mathematical answer was generated or replaced.","educational_explanation":"Only the output envelope was )"
      R"(normalized. The answer and supporting evidence remain those of the committed terminal verifier decision."})");
  for (const char* text : {R"("7")", R"({"reasoning_summary":"s"})", "null"}) {
    json::Value envelope = parse(text);
    ASSERT_TRUE(repair_synthesis_envelope(envelope, intact_commit()).has_value()) << text;
    EXPECT_EQ(envelope, repaired) << text;
  }
  // An intact commit is not enough to overwrite an answer. An envelope that already says 8
  // disagrees with the candidate, so it is refused and kept.
  json::Value answered = parse(R"({"answer":8})");
  EXPECT_EQ(repair_synthesis_envelope(answered, intact_commit()).error().kind(),
            SolveErrorKind::SynthesisCandidateMismatch);
  EXPECT_EQ(answered, parse(R"({"answer":8})"));

  // Each entry alters a fresh intact commit in one respect. Repair must refuse it even though the
  // envelope itself could be repaired.
  const std::pair<const char*, std::function<void(TerminalCandidateCommit&)>> breaks[] = {
      {"status", [](TerminalCandidateCommit& c) { c.verification.status = "fail"; }},
      {"not terminal", [](TerminalCandidateCommit& c) { c.verification.terminal = false; }},
      {"no evidence", [](TerminalCandidateCommit& c) { c.verification.evidence_refs.clear(); }},
      {"run", [](TerminalCandidateCommit& c) { c.run_id = "run-2"; }},
      {"trace", [](TerminalCandidateCommit& c) { c.trace_id = "trace-2"; }},
      {"candidate id", [](TerminalCandidateCommit& c) { c.candidate_id = candidate_id_for(json::Value(8)); }},
      {"transaction hash", [](TerminalCandidateCommit& c) { c.verification.transaction_hash = std::string(64, '0'); }},
      {"summary after hashing", [](TerminalCandidateCommit& c) { c.verification.summary = "changed"; }},
      {"candidate differs", [](TerminalCandidateCommit& c) {
         // The hash is recomputed after the change, so it matches its record again and the refusal
         // has to come from the candidate no longer agreeing with the rest of the commit.
         c.verification.candidate = json::Value(8);
         c.verification.transaction_hash = verifier_transaction_hash(c.verification);
       }},
  };
  for (const auto& [name, breaking] : breaks) {
    TerminalCandidateCommit commit = intact_commit();
    breaking(commit);
    json::Value envelope = parse(R"({"reasoning_summary":"s"})");
    const auto result = repair_synthesis_envelope(envelope, commit);
    ASSERT_FALSE(result.has_value()) << name;
    // get_if gives null when the error holds another alternative, so the pointer is asserted
    // before its fields are read.
    const auto* rejected = result.error().get_if<solve_error::VerificationRejected>();
    ASSERT_NE(rejected, nullptr) << name;
    EXPECT_EQ(rejected->node_id, "verify-final") << name;
    EXPECT_EQ(rejected->status, "terminal_synthesis_recovery_requires_committed_pass") << name;
    EXPECT_EQ(envelope, parse(R"({"reasoning_summary":"s"})")) << name;
  }
}

// Kind and code must both fit: "reason_response_not_object" counts as drift under InvalidInput but
// not under Internal. A candidate mismatch is excluded because it is a disagreement about the
// answer, not about the format.
TEST(IsFormatRecoveryError, OnlyEnvelopeDriftOfTheRightKinds) {
  struct Row {
    PortErrorKind kind;
    const char* code;
    bool drift;
  } rows[] = {
      {PortErrorKind::InvalidInput, "reason_response_not_object", true},
      {PortErrorKind::InvalidInput, "reason_response_invalid_json", true},
      {PortErrorKind::Rejected, "terminal_synthesis_object_missing", true},
      {PortErrorKind::Rejected, "terminal_synthesis_answer_missing", true},
      {PortErrorKind::Rejected, "terminal_synthesis_reasoning_summary_missing", true},
      {PortErrorKind::Rejected, "terminal_synthesis_educational_explanation_invalid", true},
      {PortErrorKind::Rejected, "terminal_candidate_synthesis_mismatch", false},
      {PortErrorKind::InvalidInput, "reason_response_candidate_missing", false},
      {PortErrorKind::Internal, "reason_response_not_object", false},
      {PortErrorKind::Unavailable, "reason_response_invalid_json", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(is_format_recovery_error(PortError(row.kind, row.code, "m")), row.drift) << row.code;
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
