/*
 * Exercises the rules around one verifier call: which port failures become recorded non-pass
 * decisions, when a committed tool value supplies a numeric envelope, and when earlier results
 * give shortcut references for a candidate. A test queues the scripted port's reply before it
 * calls. Committed outputs are built from raw JSON text because the spelling of a number, as
 * integer, double or string, helps decide whether two answers match. Two integers that share a
 * double are still different answers.
 */
#include "orchestrator/graph/verifier_transactions.h"

#include <gtest/gtest.h>

#include "graph_fakes.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/run/public_answer.h"

namespace pellrun::orchestrator {
namespace {

using testing::parse_value;
using testing::port_error;
using testing::ScriptedVerifierPort;
using testing::validated;

// The default text is the same 12 that the tests pass separately as a JSON value, so the request
// and the value under verification agree.
VerificationRequest request_of(std::string_view candidate = "12") {
  return VerificationRequest{.obligation_id = "verify-final",
                             .problem = "p",
                             .math_signature = "general",
                             .evidence_refs = {},
                             .candidate = validated(candidate)};
}

TEST(VerifyWithBoundaryFailure, RecoverableFailuresBecomeAuditableNonPassDecisions) {
  struct Case {
    core::PortErrorKind kind;
    std::optional<VerificationStatus> status;  // none: a node failure
  };
  const Case cases[] = {
      {core::PortErrorKind::Transient, VerificationStatus::Unavailable},
      {core::PortErrorKind::Unavailable, VerificationStatus::Unavailable},
      {core::PortErrorKind::InvalidInput, VerificationStatus::Error},
      {core::PortErrorKind::Rejected, VerificationStatus::Error},
      {core::PortErrorKind::Cancelled, std::nullopt},
      {core::PortErrorKind::DeadlineExceeded, std::nullopt},
      {core::PortErrorKind::IdempotencyConflict, std::nullopt},
      {core::PortErrorKind::Internal, std::nullopt},
  };
  const json::Value candidate(12);
  for (const Case& c : cases) {
    ScriptedVerifierPort port;
    const core::PortError error = port_error(c.kind, "verifier_code", "public detail");
    port.replies.push_back(std::unexpected(error));
    auto decision = verify_with_boundary_failure(port, testing::test_root(), request_of(), candidate);
    // No status means the caller gets an error in place of a decision; its text must name the
    // obligation as the node and embed the port error unchanged.
    if (!c.status) {
      ASSERT_FALSE(decision.has_value());
      EXPECT_EQ(decision.error().display(),
                "node verify-final failed through verifier: " + error.display());
      continue;
    }
    ASSERT_TRUE(decision.has_value());
    EXPECT_EQ(decision->status, *c.status);
    EXPECT_EQ(decision->summary,
              "Verifier boundary failure was recorded as a non-pass decision; kind=" +
                  std::string(core::port_error_kind_name(c.kind)) + "; code=verifier_code; public_detail=public detail");
    ASSERT_EQ(decision->evidence_refs.size(), 1u);
    // Recomputed with the same function, so this pins the prefix and the arguments that go into
    // the hash, not the hash algorithm.
    const std::string hash = verifier_boundary_failure_hash(testing::test_root(), "verify-final", error, candidate);
    EXPECT_EQ(decision->evidence_refs[0], "verifier-audit://boundary-failure/" + hash);
    // The same failure of the same call names the same reference.
    ScriptedVerifierPort again;
    // Kind and code stay the same while the detail changes, so equal references show that the
    // detail is left out of the hash even though the summary prints it.
    again.replies.push_back(std::unexpected(port_error(c.kind, "verifier_code", "another detail")));
    EXPECT_EQ(verify_with_boundary_failure(again, testing::test_root(), request_of(), candidate)->evidence_refs,
              decision->evidence_refs);
  }
  ScriptedVerifierPort passing;
  const VerifierDecision pass{.status = VerificationStatus::Pass, .summary = "ok", .evidence_refs = {"verifier-audit:x"}};
  passing.replies.push_back(pass);
  EXPECT_EQ(verify_with_boundary_failure(passing, testing::test_root(), request_of(), candidate).value(), pass);
}

// The value is spliced in as raw JSON, so the caller picks the spelling: 12 is an integer, 12.0 a
// double and a quoted 12 a string. The key is fixed, so a second observation has to be copied in
// under another one.
json::Object outputs_with_tool_value(std::string_view value) {
  json::Object outputs;
  outputs.insert_or_assign("observation:calc:s:0",
                           parse_value(std::string(R"({"status":"completed","trusted":true,"tool_transaction_committed":true,)"
                                                   R"("capability":"calc","typed_result":{"value":)") +
                                       std::string(value) + "}}"));
  return outputs;
}

TEST(TrustedToolVerificationInputs, ANumericEnvelopeOnlyForTheSingleMatchingFiniteValue) {
  struct Case {
    const char* candidate;
    const char* tool_value;
    std::optional<double> number;
  };
  // An empty number means no envelope. Equality alone is not enough: "twelve" and "inf" equal
  // their tool values but do not read as finite numbers. Strings are trimmed, so " 7 " matches 7,
  // while the wrapper {"value":12} gets nothing. 1180591620717411303424 is 2^70 and has an exact
  // double; one more rounds to that same double, yet the two must not match. 9007199254740991.0 is
  // 2^53 - 1, where a double still names a single integer, so it matches.
  const Case cases[] = {
      {R"("12")", "12", 12.0},
      {"12", "12", 12.0},
      {"-2.5", "-2.5", -2.5},
      {R"(" 7 ")", "7", 7.0},
      {R"("twelve")", R"("twelve")", std::nullopt},
      {R"({"value":12})", "12", std::nullopt},
      {R"("inf")", R"("inf")", std::nullopt},
      {"12", "13", std::nullopt},
      // Integers past 64 bits match by their digits, not by their doubles.
      {"1180591620717411303424", "1180591620717411303424", 0x1p70},
      {R"("1180591620717411303424")", "1180591620717411303424", 0x1p70},
      {"1180591620717411303425", "1180591620717411303424", std::nullopt},
      {"1180591620717411303424", "1180591620717411303425", std::nullopt},
      {"-9223372036854775809", "-9223372036854775808", std::nullopt},
      // A double of 2^53 or more stands for whatever rounds to it: it is no
      // integer's answer (9007199254740993.0 reads as 9007199254740992.0).
      {"9007199254740993.0", "9007199254740992", std::nullopt},
      {"9007199254740992.0", "9007199254740992", std::nullopt},
      {"9007199254740992", "9007199254740992.0", std::nullopt},
      // Nor for itself: 9007199254740992.0 stands for 2^53 + 1 as well, so
      // a tool's double of that size certifies no answer, nor does the text
      // of its key.
      {"9007199254740992.0", "9007199254740992.0", std::nullopt},
      {"-9007199254740994.0", "-9007199254740994.0", std::nullopt},
      {"1e30", "1e30", std::nullopt},
      {R"("9.007199254740992e15")", "9007199254740992.0", std::nullopt},
      {"9007199254740992.0", R"("9.007199254740992e15")", std::nullopt},
      {"9007199254740991.0", "9007199254740991", 9007199254740991.0},
  };
  for (const Case& c : cases) {
    const json::Value candidate = parse_value(c.candidate);
    auto envelope = trusted_tool_verification_inputs(candidate, outputs_with_tool_value(c.tool_value));
    if (!c.number) {
      EXPECT_FALSE(envelope.has_value()) << c.candidate;
      continue;
    }
    ASSERT_TRUE(envelope.has_value()) << c.candidate;
    // The candidate enters the envelope as it was given: the string " 7 " stays a string while the
    // numeric part holds 7.0 twice with a tolerance of zero.
    json::Object expected;
    expected.insert_or_assign("candidate", candidate);
    expected.insert_or_assign("verification_inputs",
                              parse_value(R"({"numeric":{"actual":0.0,"expected":0.0,"tolerance":0.0}})"));
    // Replaces the parsed zeros with C++ doubles, so both members are doubles even where the
    // candidate was an integer or a string.
    expected["verification_inputs"].as_object()["numeric"].as_object().insert_or_assign("actual", *c.number);
    expected["verification_inputs"].as_object()["numeric"].as_object().insert_or_assign("expected", *c.number);
    EXPECT_EQ(*envelope, json::Value(std::move(expected))) << c.candidate;
  }
  // Two observations that disagree leave no single value: 12 matches the first, but the 13 beside
  // it is enough to withhold the envelope.
  json::Object two = outputs_with_tool_value("12");
  json::Object other = outputs_with_tool_value("13");
  two.insert_or_assign("observation:calc:s:1", *other.find("observation:calc:s:0"));
  EXPECT_FALSE(trusted_tool_verification_inputs(json::Value(12), two).has_value());
}

TEST(VerificationShortcutRefs, NameTrustedToolAndPriorPassMatches) {
  // The expected hash is taken over the bare 12, so the wrapped candidate must be unwrapped before
  // it is matched and hashed.
  const json::Value candidate = parse_value(R"({"value":12})");
  const std::string hash = canonical_json_sha256(json::Value(12));
  json::Object outputs = outputs_with_tool_value("12");
  outputs.insert_or_assign("observation:calc:s:9", *outputs.find("observation:calc:s:0"));
  // Entry a passes for 12 with two verifier-audit references, which still make one shortcut, just
  // as the repeated tool observation does. Entry b passes for another answer, c has no
  // verifier-audit reference and d failed, so the expected list has nothing for 13 and a single
  // prior pass for 12.
  outputs.insert_or_assign("verify:a", parse_value(R"({"status":"pass","candidate":12,
      "evidence_refs":["mcp:x","verifier-audit:one","verifier-audit:two"]})"));
  outputs.insert_or_assign("verify:b", parse_value(R"({"status":"pass","candidate":13,"evidence_refs":["verifier-audit:z"]})"));
  outputs.insert_or_assign("verify:c", parse_value(R"({"status":"pass","candidate":12,"evidence_refs":["mcp:only"]})"));
  outputs.insert_or_assign("verify:d", parse_value(R"({"status":"fail","candidate":12,"evidence_refs":["verifier-audit:q"]})"));
  EXPECT_EQ(verification_shortcut_refs(testing::test_root(), candidate, outputs),
            (std::vector<std::string>{"verification://prior-pass-candidate-match/trace-1/" + hash,
                                      "verification://trusted-tool-candidate-match/trace-1/" + hash}));
  // Unwrapping needs value to be the sole member; with extra beside it, the object no longer
  // matches 12.
  EXPECT_TRUE(verification_shortcut_refs(testing::test_root(), parse_value(R"({"value":12,"extra":1})"), outputs).empty());
  EXPECT_TRUE(answer_keys_match(parse_value(R"({"value":42})"), json::Value(42)));
  // A prior pass or a tool value that only shares the double of an integer
  // past 64 bits is another answer.
  json::Object wide = outputs_with_tool_value("18446744073709551616");
  wide.insert_or_assign("verify:a", parse_value(R"({"status":"pass","candidate":18446744073709551616,
      "evidence_refs":["verifier-audit:one"]})"));
  // 18446744073709551616 is 2^64 and earns both references, while one more, which rounds to the
  // same double, earns none.
  EXPECT_EQ(verification_shortcut_refs(testing::test_root(), parse_value("18446744073709551616"), wide).size(), 2u);
  EXPECT_TRUE(verification_shortcut_refs(testing::test_root(), parse_value("18446744073709551617"), wide).empty());
  EXPECT_FALSE(answer_keys_match(parse_value("18446744073709551617"), parse_value("18446744073709551616")));
  EXPECT_TRUE(answer_keys_match(parse_value("18446744073709551617"), parse_value(R"("18446744073709551617")")));
  // Nor does an integer that a double of 2^53 or more rounds from.
  json::Object large = outputs_with_tool_value("9007199254740992");
  large.insert_or_assign("verify:a", parse_value(R"({"status":"pass","candidate":9007199254740992,
      "evidence_refs":["verifier-audit:one"]})"));
  EXPECT_EQ(verification_shortcut_refs(testing::test_root(), parse_value("9007199254740992"), large).size(), 2u);
  // This literal is read as the double 9007199254740992.0, numerically equal to the committed
  // integer 2^53, so it is the double form that rules it out.
  EXPECT_TRUE(verification_shortcut_refs(testing::test_root(), parse_value("9007199254740993.0"), large).empty());
  EXPECT_FALSE(answer_keys_match(parse_value("9007199254740993.0"), parse_value(R"("9007199254740993")")));
  // A tool's double of that size certifies no answer, not even itself; an
  // earlier pass holds for the same value, double for double, and not for the
  // text of its key.
  const auto outputs_of = [](const char* value) {
    // The same value is committed as the tool value and as the candidate of a pass, so one row
    // shows which of the two rules accepts it.
    json::Object outputs = outputs_with_tool_value(value);
    outputs.insert_or_assign("verify:a", parse_value(std::string(R"({"status":"pass","evidence_refs":["verifier-audit:one"],)"
                                                                 R"("candidate":)") +
                                                     value + "}"));
    return outputs;
  };
  // A true prior_pass expects exactly one reference, from the pass; no row expects a tool
  // reference. The array rows show that the rule reaches nested values: an array matches itself,
  // but not one that holds the text of its double.
  const struct {
    const char* candidate;
    const char* outputs;
    bool prior_pass;
  } doubles[] = {
      {"9007199254740992.0", "9007199254740992.0", true},
      {R"({"value":9007199254740992.0})", "9007199254740992.0", true},
      {"[1,9007199254740992.0]", "[1,9007199254740992.0]", true},
      {"[1,9007199254740992.0]", R"([1,"9.007199254740992e15"])", false},
      {"9007199254740992.0", R"("9.007199254740992e15")", false},
      {R"("9.007199254740992e15")", "9007199254740992.0", false},
  };
  for (const auto& c : doubles) {
    const json::Value candidate = parse_value(c.candidate);
    const std::vector<std::string> refs = verification_shortcut_refs(testing::test_root(), candidate, outputs_of(c.outputs));
    std::vector<std::string> expected;
    if (c.prior_pass) {
      // Bare and wrapped candidates both go through the unwrapping, so the first two rows expect
      // the same hash.
      expected.push_back("verification://prior-pass-candidate-match/trace-1/" +
                         canonical_json_sha256(*unwrap_value_envelope(candidate)));
    }
    EXPECT_EQ(refs, expected) << c.candidate << " " << c.outputs;
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
