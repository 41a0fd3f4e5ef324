/*
 * Runs a verifier adapter against a fake chat client and a recording audit sink, and checks what
 * it returns, what it asks the model and what it writes to the audit. A request is first checked,
 * then may be settled by a certificate or a known problem, and otherwise goes to the host model.
 * The reply is parsed and recorded in the sink, and the reference the sink issues is appended to
 * the decision. Error cases also check how far a request got, by looking for host calls and audit
 * entries. The last test stacks the layered verifier on the adapter with one sink between them.
 */
#include "orchestrator/verification/verifier_adapter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "json/parser.h"
#include "orchestrator/verification/fixture_check.h"
#include "orchestrator/verification/in_memory_verifier_audit_sink.h"
#include "orchestrator/verification/layered_verifier.h"
#include "verifier_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::context_with;
using testing::FakeChatClient;
using testing::json_text;
using testing::RecordingAuditSink;
using S = VerificationStatus;

// Cites tool:zz, which request_with does not list as prior evidence, so a correct decision keeps
// tool:a and drops tool:zz.
constexpr std::string_view kPassReply = R"({"status":"pass","summary":"The value checks out.","evidence_refs":["tool:a","tool:zz"]})";
// A request listing this reference as prior evidence is passed without a model call.
constexpr std::string_view kPriorPass = "verification://prior-pass-candidate-match/abc";

// Turns the benchmark fixtures switch off for one test and restores it.
class FixturesOff {
 public:
  FixturesOff() {
    // The value is copied into saved_ before unsetenv, because the pointer from getenv may not
    // outlive a change to the environment.
    if (const char* v = std::getenv(kBenchmarkPublicFixturesVariable)) saved_ = v;
    ::unsetenv(kBenchmarkPublicFixturesVariable);
  }
  ~FixturesOff() {
    // Restores only a value that was there at construction. If the variable was unset then,
    // nothing happens here, so a test that sets it must unset it itself.
    if (saved_) ::setenv(kBenchmarkPublicFixturesVariable, saved_->c_str(), 1);
  }
  // A copy would restore the variable a second time, at the end of its own lifetime.
  FixturesOff(const FixturesOff&) = delete;
  FixturesOff& operator=(const FixturesOff&) = delete;

 private:
  std::optional<std::string> saved_;
};

// Builds a request that passes the adapter's checks, with candidate 12 matching the problem 3*4.
// Tests change one or two fields of it, so a different outcome can be traced to that change.
VerificationRequest request_with(std::vector<std::string> prior = {"tool:a"}) {
  return VerificationRequest{"node-verify-1", "Compute 3*4.", "GeneralMathQuestion", std::move(prior),
                             json_text(R"({"answer":12})")};
}

struct Harness {
  // The reply may also hold a std::unexpected, which makes the fake host fail instead of
  // answering.
  explicit Harness(FakeChatClient::Reply reply = std::string(kPassReply))
      : host(std::make_shared<FakeChatClient>(std::move(reply))),
        sink(std::make_shared<RecordingAuditSink>()),
        adapter(host, token, sink) {}

  // Members are built in declaration order: the variable is cleared before the adapter exists, and
  // the adapter comes last because its initializer uses host, token and sink.
  FixturesOff fixtures_off;
  core::CancellationToken token;
  std::shared_ptr<FakeChatClient> host;
  std::shared_ptr<RecordingAuditSink> sink;
  VerifierAdapter adapter;
};

TEST(VerifierAdapterTest, AsksTheHostModelAndAuditsTheDecision) {
  Harness h;
  const VerificationRequest request = request_with();
  const auto decision = h.adapter.verify(context_with(), request);
  ASSERT_TRUE(decision.has_value()) << decision.error().display();
  EXPECT_EQ(decision->status, S::Pass);
  EXPECT_EQ(decision->summary, "The value checks out.");
  // The model cited tool:a and tool:zz. The second is not in the request's prior evidence and is
  // dropped, then the sink's audit:1 goes at the end.
  EXPECT_EQ(decision->evidence_refs, (std::vector<std::string>{"tool:a", "audit:1"}));
  ASSERT_EQ(h.host->calls().size(), 1u);
  const auto call = h.host->calls().front();
  EXPECT_EQ(call.max_tokens, 1024u);
  EXPECT_FLOAT_EQ(call.temperature, 0.0f);
  EXPECT_EQ(call.prompt, process_verifier_prompt(request));
  ASSERT_EQ(h.sink->entries().size(), 1u);
  EXPECT_EQ(h.sink->entries().front().request.obligation_id, "node-verify-1");
  // The recorded decision has no audit:1, since the sink issues that reference in answer to this
  // very record.
  EXPECT_EQ(h.sink->entries().front().decision.evidence_refs, std::vector<std::string>{"tool:a"});
}

TEST(VerifierAdapterTest, JudgingPrompt) {
  const std::string prompt = process_verifier_prompt(request_with({"tool:a", "mcp:b"}));
  // The match is exact to the byte: keys are in alphabetical order, and the candidate is a string
  // holding JSON text, hence its escaped quotes.
  const std::string expected =
      R"({"candidate":"{\"answer\":12}","instruction":"Judge only the public candidate against the stated )"
      R"(obligation. Return exactly one JSON object with status (pass|fail|unavailable|error), summary, and )"
      R"(evidence_refs. evidence_refs may contain only exact strings already present in prior_evidence; use an )"
      R"(empty list otherwise. Never expose private reasoning.",)"
      R"("math_signature":"GeneralMathQuestion","obligation_id":"node-verify-1","prior_evidence":["tool:a","mcp:b"],)"
      R"("problem":"Compute 3*4.","role":"mathematical process verifier"})";
  EXPECT_EQ(prompt, expected);
}

TEST(VerifierAdapterTest, JudgingPromptShowsTheCandidateAsDelivered) {
  // Integers past 64 bits are held as the doubles nearest to them; the
  // model judges their digits, at any depth, as the caller is given them.
  // A number with a fraction or an exponent is the double it is delivered as.
  struct Row {
    // JSON source of the candidate, and the compact text expected in the prompt.
    // 1180591620717411303425 is 2^70 + 1, so printing its nearest double would end in 4.
    // 9007199254740993.0 is 2^53 + 1 and has a fraction part, so it does become the double ending
    // in 2. Digits inside a string stay as they are.
    std::string candidate;
    std::string shown;
  } rows[] = {
      {"10000000000000000000000000000000000000001", "10000000000000000000000000000000000000001"},
      {R"({"candidate": -1180591620717411303425})", R"({"candidate":-1180591620717411303425})"},
      {R"([1180591620717411303425, 3, [10000000000000000000000000000000000000001]])",
       R"([1180591620717411303425,3,[10000000000000000000000000000000000000001]])"},
      {"1e40", "1e40"},
      {"9007199254740993.0", "9007199254740992.0"},
      {R"(["10000000000000000000000000000000000000001"])", R"(["10000000000000000000000000000000000000001"])"},
  };
  for (const Row& row : rows) {
    VerificationRequest request = request_with();
    request.candidate = json_text(row.candidate);
    // Parsing the prompt removes the escaping around the candidate string, so it can be compared
    // with the plain text in shown.
    const auto prompt = json::parse(process_verifier_prompt(request));
    ASSERT_TRUE(prompt.has_value()) << row.candidate;
    EXPECT_EQ(prompt->find("candidate")->as_string(), row.shown) << row.candidate;
  }
}

TEST(VerifierAdapterTest, RequestChecks) {
  struct Case {
    std::string label;
    VerificationRequest request;
    std::string code;  // empty: accepted
  };
  // Applies one change to a fresh valid request, so a refusal comes from the changed field alone.
  auto with = [](auto change) {
    VerificationRequest r = request_with();
    change(r);
    return r;
  };
  const std::vector<Case> cases = {
      {"obligation of 256 bytes", with([](auto& r) { r.obligation_id = std::string(256, 'o'); }), ""},
      {"obligation of 257 bytes", with([](auto& r) { r.obligation_id = std::string(257, 'o'); }),
       "invalid_verification_request"},
      {"empty obligation", with([](auto& r) { r.obligation_id.clear(); }), "invalid_verification_request"},
      {"obligation with a blank", with([](auto& r) { r.obligation_id = "node 1"; }), "invalid_verification_request"},
      {"obligation with an ideographic space", with([](auto& r) { r.obligation_id = "node\u30001"; }),
       "invalid_verification_request"},
      {"signature of 128 bytes", with([](auto& r) { r.math_signature = std::string(128, 's'); }), ""},
      {"signature of 129 bytes", with([](auto& r) { r.math_signature = std::string(129, 's'); }),
       "invalid_verification_request"},
      {"blank signature", with([](auto& r) { r.math_signature = "   "; }), "invalid_verification_request"},
      {"private candidate member",
       with([](auto& r) { r.candidate = json_text(R"({"answer":1,"work":[{"hidden_reasoning":"x"}]})"); }),
       "private_verifier_input"},
      {"prior reference with a blank", with([](auto& r) { r.evidence_refs = {"tool:a b"}; }), "private_verifier_input"},
      {"prior reference with file://", with([](auto& r) { r.evidence_refs = {"file://x"}; }), "private_verifier_input"},
  };
  for (const Case& c : cases) {
    // A new harness per case keeps the call and entry counts from carrying over.
    Harness h;
    const auto decision = h.adapter.verify(context_with(), c.request);
    if (c.code.empty()) {
      // The streamed text is evaluated only if the expectation fails, so error() is not read from
      // a decision that holds a value.
      EXPECT_TRUE(decision.has_value()) << c.label << ": " << decision.error().display();
    } else {
      // ASSERT ends the test here, because calling error() on a decision that holds a value is
      // undefined.
      ASSERT_FALSE(decision.has_value()) << c.label;
      EXPECT_EQ(decision.error().code(), c.code) << c.label;
      // Refusal comes before both the model call and the audit record.
      EXPECT_TRUE(h.host->calls().empty()) << c.label;
      EXPECT_TRUE(h.sink->entries().empty()) << c.label;
    }
  }
}

TEST(VerifierAdapterTest, CertificatesAcceptWithoutAModelCall) {
  Harness h;
  const auto decision =
      h.adapter.verify(context_with(), request_with({std::string(kPriorPass), "tool:a", std::string(kPriorPass)}));
  ASSERT_TRUE(decision.has_value());
  EXPECT_EQ(decision->status, S::Pass);
  EXPECT_EQ(decision->summary, kCertificateSummary);
  // The certificate was listed twice but appears once, and tool:a is left out because it played no
  // part in the acceptance.
  EXPECT_EQ(decision->evidence_refs, (std::vector<std::string>{std::string(kPriorPass), "audit:1"}));
  EXPECT_TRUE(h.host->calls().empty());
}

TEST(VerifierAdapterTest, KnownProblemsOnlyWithTheFixturesSwitch) {
  constexpr std::string_view kDodecagon =
      "Find the number of rectangles that can be formed inside a fixed regular dodecagon (12-gon) where each side "
      "of the rectangle lies on either a side or a diagonal of the dodecagon.";
  VerificationRequest request = request_with();
  request.problem = std::string(kDodecagon);
  request.candidate = json_text("315");
  {
    Harness h;  // switch off: the model is asked
    ASSERT_TRUE(h.adapter.verify(context_with(), request).has_value());
    EXPECT_EQ(h.host->calls().size(), 1u);
  }
  {
    // The harness clears the variable when built, so the switch is set after it. The adapter must
    // therefore read the switch during verify, not at construction.
    Harness h;
    ::setenv(kBenchmarkPublicFixturesVariable, "on", 1);
    // The variable is unset straight after this call, before any ASSERT could leave the test early
    // with the switch still on.
    const auto decision = h.adapter.verify(context_with(), request);
    ::unsetenv(kBenchmarkPublicFixturesVariable);
    ASSERT_TRUE(decision.has_value());
    EXPECT_EQ(decision->status, S::Pass);
    // The request's own tool:a is not cited: the sole reference is the one from the audit.
    EXPECT_EQ(decision->evidence_refs, std::vector<std::string>{"audit:1"});
    EXPECT_TRUE(h.host->calls().empty());
    EXPECT_EQ(h.sink->entries().size(), 1u);
  }
}

TEST(VerifierAdapterTest, CancellationBeforeDispatchAndBeforeCommit) {
  {
    Harness h;
    h.token.cancel();
    const auto decision = h.adapter.verify(context_with(), request_with());
    ASSERT_FALSE(decision.has_value());
    EXPECT_EQ(decision.error().code(), "verifier_cancelled_before_dispatch");
    EXPECT_EQ(decision.error().message(), "solve");
  }
  {
    Harness h;
    // The hook cancels its own copy of the token, which reaches the adapter because copies share
    // their state. It runs during the host call, so dispatch has already happened and the check
    // before the audit record must catch it.
    h.host->during_call = [token = h.token] { token.cancel(); };
    const auto decision = h.adapter.verify(context_with(), request_with());
    ASSERT_FALSE(decision.has_value());
    EXPECT_EQ(decision.error().code(), "verifier_cancelled_before_commit");
    EXPECT_TRUE(h.sink->entries().empty());  // nothing is written for a dropped reply
  }
}

TEST(VerifierAdapterTest, HostFailuresAndBadRepliesAreErrors) {
  struct Case {
    FakeChatClient::Reply reply;
    std::string code;
  };
  // The three replies fail at successive stages: the call itself, parsing the text as JSON, and
  // the check for private members in an otherwise valid decision.
  for (const Case& c : {
           Case{std::unexpected(std::string("official client.chat failed: TimeoutError: ")),
                "official_client_verifier_timeout"},
           Case{std::string("Looks right to me."), "invalid_verifier_json"},
           Case{std::string(R"({"status":"pass","summary":"ok","evidence_refs":[],"chain_of_thought":"..."})"),
                "private_verifier_decision"},
       }) {
    Harness h(c.reply);
    const auto decision = h.adapter.verify(context_with(), request_with());
    ASSERT_FALSE(decision.has_value()) << c.code;
    EXPECT_EQ(decision.error().code(), c.code);
    EXPECT_TRUE(h.sink->entries().empty());
  }
}

TEST(VerifierAdapterTest, AuditReferenceChecks) {
  {
    Harness h;
    // A 600-byte reference is refused with the code that names an empty one, so the code covers
    // length too.
    h.sink->answer = [](std::size_t) { return std::expected<std::string, std::string>(std::string(600, 'a')); };
    const auto decision = h.adapter.verify(context_with(), request_with());
    ASSERT_FALSE(decision.has_value());
    EXPECT_EQ(decision.error().code(), "empty_verifier_evidence_ref");
  }
  {
    Harness h;
    // A sink that fails turns a passing model reply into an error: no decision is returned without
    // its audit reference.
    h.sink->answer = [](std::size_t) { return std::expected<std::string, std::string>(std::unexpected("no")); };
    const auto decision = h.adapter.verify(context_with(), request_with());
    ASSERT_FALSE(decision.has_value());
    EXPECT_EQ(decision.error().code(), "verifier_audit_failed");
  }
  {
    Harness h;  // a reference the decision already lists is not added twice
    // The blanks are trimmed before the comparison, so this equals the tool:a already cited.
    h.sink->answer = [](std::size_t) { return std::expected<std::string, std::string>(" tool:a "); };
    const auto decision = h.adapter.verify(context_with(), request_with());
    ASSERT_TRUE(decision.has_value());
    EXPECT_EQ(decision->evidence_refs, std::vector<std::string>{"tool:a"});
  }
}

TEST(VerifierAdapterTest, LayeredOverTheAdapterShareOneAuditSequence) {
  FixturesOff fixtures_off;
  core::CancellationToken token;
  auto host = std::make_shared<FakeChatClient>(std::string(kPassReply));
  // Both the adapter and the layered port write to this sink, which gives their records a single
  // numbering.
  auto sink = std::make_shared<InMemoryVerifierAuditSink>();
  auto inner = std::make_shared<VerifierAdapter>(host, token, sink);
  const auto port = layered_verifier_port(inner, sink);
  VerificationRequest request = request_with();
  request.problem = "Name an animal with stripes.";
  request.candidate = json_text(R"({"answer":"zebra"})");
  const auto decision = port->verify(context_with(), request);
  ASSERT_TRUE(decision.has_value()) << decision.error().display();
  EXPECT_EQ(decision->status, S::Pass);
  // References come in the order issued, and numbering starts at 1, so refs[4] is record 5 and
  // refs[5] is record 6.
  const auto refs = sink->issued_references();
  ASSERT_EQ(refs.size(), 6u);  // four advisory layers, the adapter's decision, the llm layer
  ASSERT_EQ(decision->evidence_refs.size(), 3u);
  // The llm layer's record carries the adapter's reference (5) and its own (6).
  EXPECT_NE(std::find(decision->evidence_refs.begin(), decision->evidence_refs.end(), refs[4]),
            decision->evidence_refs.end());
  EXPECT_NE(std::find(decision->evidence_refs.begin(), decision->evidence_refs.end(), refs[5]),
            decision->evidence_refs.end());
  EXPECT_TRUE(refs[5].starts_with("verifier-audit:memory:6:"));
}

}  // namespace
}  // namespace pellrun::orchestrator
