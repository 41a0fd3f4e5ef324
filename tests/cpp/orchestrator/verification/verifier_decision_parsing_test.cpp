#include "orchestrator/verification/verifier_decision_parsing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellrun::orchestrator {
namespace {

const std::vector<std::string> kPrior = {"tool:a", "tool:b"};

std::string decision_json(std::string_view summary, std::string_view refs = "[]", std::string_view status = "pass") {
  return std::string(R"({"status":")") + std::string(status) + R"(","summary":")" + std::string(summary) +
         R"(","evidence_refs":)" + std::string(refs) + "}";
}

std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(VerifierDecisionParsingTest, RepliesToDecisionsOrErrors) {
  struct Case {
    std::string label;
    std::string reply;
    std::string code;  // empty: parses
  };
  const std::string fenced_body = decision_json("Checked.");
  const std::vector<Case> cases = {
      {"bare object", decision_json("Checked."), ""},
      {"bare object with blanks", "\n  " + decision_json("Checked.") + "  \n", ""},
      {"fenced json", "```json\n" + fenced_body + "\n```", ""},
      {"fenced plain, CRLF", "```\r\n" + fenced_body + "\r\n```", ""},
      {"fence closed on the JSON line", "```json\n" + fenced_body + "```", "invalid_verifier_json"},
      {"fence with a language other than json", "```python\n" + fenced_body + "\n```", "invalid_verifier_json"},
      {"empty fenced block", "```json\n\n```", "invalid_verifier_json"},
      {"prose before the object", "Here is my verdict: " + fenced_body, "invalid_verifier_json"},
      {"prose only", "The candidate is correct.", "invalid_verifier_json"},
      {"blank", " \t\n", "empty_verifier_response"},
      {"unparsable object", "{\"status\":\"pass\",}", "invalid_verifier_json"},
      {"deep nesting", "{\"status\":" + nested(100000) + "}", "invalid_verifier_json"},
      {"private member", R"({"status":"pass","summary":"x","evidence_refs":[],"raw_cot":"..."})",
       "private_verifier_decision"},
      {"private member without a status", R"({"summary":"x","nested":{"Hidden_Reasoning":1}})",
       "private_verifier_decision"},
      {"fourth member", R"({"status":"pass","summary":"x","evidence_refs":[],"extra":1})",
       "invalid_verifier_decision_contract"},
      {"status passed", decision_json("x", "[]", "passed"), "invalid_verifier_decision_contract"},
      {"status skipped_by_policy", decision_json("x", "[]", "skipped_by_policy"), "invalid_verifier_decision_contract"},
      {"summary of 4096 bytes", decision_json(std::string(4096, 's')), ""},
      {"summary of 4097 bytes", decision_json(std::string(4097, 's')), "invalid_verifier_summary"},
      {"huge summary", decision_json(std::string(1 << 20, 's')), "invalid_verifier_summary"},
      {"blank summary", decision_json("   "), "invalid_verifier_summary"},
      {"summary with a home path", decision_json("see /home/alice/notes"), "invalid_verifier_summary"},
      {"summary with a bearer credential", decision_json("used Bearer sk-abcdef"), "invalid_verifier_summary"},
      {"summary with a bare provider key", decision_json("used sk-PLANTEDkey0123456789abcdefABCDEF"),
       "invalid_verifier_summary"},
      {"summary with a bare GitHub token", decision_json("ran ghp_0123456789abcdefghijABCDEFGHIJklmnop"),
       "invalid_verifier_summary"},
      {"summary naming a sketch", decision_json("checked the sk-etch and the task-list"), ""},
      {"summary that redaction changes", decision_json("key password=hunter2"), "invalid_verifier_summary"},
      {"summary with private reasoning marker", decision_json("my chain_of_thought was"), "invalid_verifier_summary"},
      {"reference with a blank", decision_json("x", R"(["tool:a","to ol:b"])"), "invalid_verifier_evidence_ref"},
      {"reference with file://", decision_json("x", R"(["file://etc/passwd"])"), "invalid_verifier_evidence_ref"},
      {"reference that redaction changes", decision_json("x", R"(["https://user:pw@host/x"])"),
       "invalid_verifier_evidence_ref"},
      {"reference of 513 bytes", decision_json("x", "[\"" + std::string(513, 'r') + "\"]"),
       "invalid_verifier_evidence_ref"},
  };
  for (const Case& c : cases) {
    const auto decision = parse_verifier_decision(c.reply, kPrior);
    if (c.code.empty()) {
      EXPECT_TRUE(decision.has_value()) << c.label << ": " << decision.error().display();
    } else {
      ASSERT_FALSE(decision.has_value()) << c.label;
      EXPECT_EQ(decision.error().code(), c.code) << c.label;
    }
  }
}

TEST(VerifierDecisionParsingTest, DecisionFields) {
  const auto decision =
      parse_verifier_decision("```json\n" + decision_json("  Checked the sum.  ", "[]", "fail") + "\n```", kPrior);
  ASSERT_TRUE(decision.has_value());
  EXPECT_EQ(decision->status, VerificationStatus::Fail);
  EXPECT_EQ(decision->summary, "Checked the sum.");
  EXPECT_TRUE(decision->evidence_refs.empty());
}

TEST(VerifierDecisionParsingTest, KeepsOnlyPriorReferencesOnce) {
  const auto decision = parse_verifier_decision(decision_json("x", R"(["tool:b"," tool:c ","tool:b"])"), kPrior);
  ASSERT_TRUE(decision.has_value());
  EXPECT_EQ(decision->evidence_refs, std::vector<std::string>{"tool:b"});
  // Without prior evidence every reference is still checked, none is kept.
  const auto none = parse_verifier_decision(decision_json("x", R"(["tool:a"])"), {});
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->evidence_refs.empty());
}

TEST(VerifierDecisionParsingTest, ShapeMessagesNeverQuoteTheReply) {
  struct Case {
    std::string reply;
    std::string message;
  };
  const std::string object = decision_json("Checked.");
  const std::vector<Case> cases = {
      {"I think so. " + object,
       "verifier returned invalid public decision JSON; shape=json_like; bytes=" + std::to_string(12 + object.size()) +
           "; json_objects=1; verdict_marker=false"},
      {"VERDICT: pass", "verifier returned invalid public decision JSON; shape=verdict_like; bytes=13; "
                        "json_objects=0; verdict_marker=true"},
      {"the secret is sk-123", "verifier returned invalid public decision JSON; shape=plain_text; bytes=20; "
                               "json_objects=0; verdict_marker=false"},
      {"```json\n" + object + "```", "verifier returned invalid public decision JSON; shape=fenced; bytes=" +
                                         std::to_string(11 + object.size()) + "; json_objects=1; verdict_marker=false"},
      {"  {\"a\":\"}\"} {\"b\":{}} ", "verifier returned invalid public decision JSON; shape=json_like; bytes=18; "
                                      "json_objects=2; verdict_marker=false"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe_verifier_reply_shape(c.reply), c.message) << c.reply;
  }
  const auto refused = parse_verifier_decision("the secret is sk-123", kPrior);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().message().find("sk-123"), std::string::npos);
}

}  // namespace
}  // namespace pellrun::orchestrator
