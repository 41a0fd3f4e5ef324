/*
 * Feeds JSON text through the readers and validators for context assessments and route decisions,
 * and checks both the accepted records and the wording of refusals. The readers check shape and
 * types; the parse functions add a filter for forbidden names and markers, and for assessments a
 * comparison with a blueprint summary. Most assessment inputs are one valid document with a single
 * edit, so a refusal can be traced to that edit.
 */
#include "reasoning/analysis/context_admission_readers.h"

#include <gtest/gtest.h>

#include <string>

#include "json/parser.h"

namespace pellrun::reasoning {
namespace {

// A malformed literal is recorded as a failure and a default value is returned, so the caller
// carries on. EXPECT is required here because the fatal ASSERT macros work only in functions
// returning void.
json::Value parse(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v) << text;
  return v ? std::move(*v) : json::Value();
}

// Valid as it stands, with the optional evidence_refs left out and confidence written as an
// integer. The later cases rely on its estimated depth of 3 and its confidence of 1.
constexpr std::string_view kAssessment =
    R"({"schema_version":"context-need-assessment-v1","reasoning_horizon":"medium","estimated_dependency_depth":3,)"
    R"("branching_risk":"low","obligation_density":"medium","tool_dependency_risk":"high","verifier_risk":"low",)"
    R"("recommended_context_mode":"proof_context_path","confidence":1,"public_rationale_summary":"two lemmas"})";

// Replaces the first occurrence of a fragment in the valid assessment. The fragment must occur
// exactly as written there: otherwise find returns npos and replace throws std::out_of_range.
std::string edit(std::string_view from, std::string_view to) {
  std::string s(kAssessment);
  s.replace(s.find(from), from.size(), to);
  return s;
}

// The arguments are easy to swap, being four integers of one type: steps, depth, tool intents,
// obligations. summary(5, 1, 3, 3) means five steps at depth 1.
BlueprintContextSummary summary(std::uint64_t steps, std::uint64_t depth, std::uint64_t tools, std::uint64_t obligations) {
  BlueprintContextSummary s;
  s.step_count = steps;
  s.max_dependency_depth = depth;
  s.tool_intent_count = tools;
  s.verifier_obligation_count = obligations;
  return s;
}

TEST(ContextAdmissionReadersTest, AssessmentReader) {
  auto a = read_context_need_assessment(parse(kAssessment));
  ASSERT_TRUE(a) << a.error().text;
  EXPECT_TRUE(a->evidence_refs.empty());
  EXPECT_EQ(a->confidence, 1.0);
  EXPECT_EQ(a->recommended_context_mode, ContextMode::ProofContextPath);

  // Pairs of input and a fragment of the expected message. The array form is positional: twelve
  // elements are one too many and three are too few, and the stated length of 11 counts
  // evidence_refs.
  const std::pair<std::string, std::string> refused[] = {
      {edit(R"(,"public_rationale_summary":"two lemmas")", ""), "missing field `public_rationale_summary`"},
      {edit(R"("confidence":1)", R"("confidence":1,"notes":"x")"), "unknown field `notes`, expected one of"},
      {edit(R"("estimated_dependency_depth":3)", R"("estimated_dependency_depth":-1)"), "invalid"},
      {edit(R"("estimated_dependency_depth":3)", R"("estimated_dependency_depth":2.5)"), "invalid type"},
      {R"("text")", "invalid type: string \"text\", expected struct ContextNeedAssessmentV1"},
      {R"(["context-need-assessment-v1","short",1,"low","low","low","low","short_path",0.5,"r",[],1])",
       "fewer elements in array"},
      {R"(["context-need-assessment-v1","short",1])", "expected struct ContextNeedAssessmentV1 with 11 elements"},
  };
  for (const auto& [json, fragment] : refused) {
    auto r = read_context_need_assessment(parse(json));
    ASSERT_FALSE(r) << json;
    EXPECT_NE(r.error().text.find(fragment), std::string::npos) << r.error().text;
  }
  // Ten elements are enough, because the eleventh, evidence_refs, defaults to an empty list just
  // as it does in the object form.
  auto ten = read_context_need_assessment(
      parse(R"(["context-need-assessment-v1","short",1,"low","low","low","low","short_path",0.5,"r"])"));
  ASSERT_TRUE(ten) << ten.error().text;
  EXPECT_TRUE(ten->evidence_refs.empty());
}

TEST(ContextAdmissionReadersTest, RouteDecisionAndEnumerations) {
  // A null child and an absent one both read as no child, and the continuation may be a bare
  // string or a single-key object holding null.
  for (const char* json : {R"({"node_id":"n","selected_child":null,"confidence":0.5,"public_reason":"r","stop_or_continue":{"stop":null}})",
                           R"({"node_id":"n","confidence":0.5,"public_reason":"r","stop_or_continue":"stop"})"}) {
    auto d = read_context_route_decision(parse(json));
    ASSERT_TRUE(d) << d.error().text;
    EXPECT_FALSE(d->selected_child);
    EXPECT_EQ(d->stop_or_continue, RouteContinuation::Stop);
  }
  auto five = read_context_route_decision(parse(R"(["n",null,0.5,"r",[]])"));
  ASSERT_FALSE(five);
  EXPECT_NE(five.error().text.find("invalid length 5"), std::string::npos) << five.error().text;
  // The fifth element may be absent, so the first one found missing is the sixth. The message
  // therefore says length 5 although four elements were supplied.
  auto four = read_context_route_decision(parse(R"(["n",null,0.5,"r"])"));
  EXPECT_NE(four.error().text.find("invalid length 5, expected struct ContextRouteDecisionV1 with 6 elements"),
            std::string::npos)
      << four.error().text;

  // The object form accepts nothing but null as the payload, so true is refused even under a known
  // variant name.
  EXPECT_FALSE(read_route_continuation(parse(R"({"stop":true})")));
  auto two = read_route_continuation(parse(R"({"stop":null,"continue":null})"));
  EXPECT_NE(two.error().text.find("map with a single key"), std::string::npos);
  auto cased = read_route_continuation(parse(R"("Stop")"));
  EXPECT_NE(cased.error().text.find("unknown variant `Stop`"), std::string::npos);
  EXPECT_NE(read_route_continuation(parse("3")).error().text.find("string or map"), std::string::npos);
  EXPECT_EQ(read_context_mode(parse(R"("verified_memory_path")")), ContextMode::VerifiedMemoryPath);
  EXPECT_FALSE(read_context_mode(parse(R"("verified-memory-path")")));
  EXPECT_EQ(context_mode_display_name(ContextMode::CompressedHistoryPath), "CompressedHistoryPath");
}

// Keys are compared after lower-casing and dropping spaces, underscores, hyphens and non-ASCII
// bytes, while digits stay. This brings "Final Answer" and "FINAL_ANSWER" to the same key.
TEST(ContextAdmissionReadersTest, ForbiddenContentFilter) {
  EXPECT_EQ(normalize_field_key("Final Answer"), "finalanswer");
  EXPECT_EQ(normalize_field_key("FINAL_ANSWER"), "finalanswer");
  EXPECT_EQ(normalize_field_key("f\xC3\xA9-1"), "f1");

  // The message quotes the key as it was spelled in the input, not its normalized form.
  auto named = parse_context_need_assessment(parse(edit(R"("confidence":1)", R"("confidence":1,"Final-Answer":2)")),
                                             summary(5, 1, 3, 3));
  ASSERT_FALSE(named);
  EXPECT_EQ(named.error().display(), "invalid context assessment: forbidden context assessment field Final-Answer");
  auto text = parse_context_need_assessment(parse(edit("two lemmas", "Aimed at the archive")), summary(5, 1, 3, 3));
  EXPECT_EQ(text.error().display(), "invalid context assessment: string contains forbidden route marker");
  // answer_text is not a forbidden name; it still fails as an unknown member.
  auto unknown = parse_context_need_assessment(parse(edit(R"("confidence":1)", R"("confidence":1,"answer_text":2)")),
                                               summary(5, 1, 3, 3));
  EXPECT_NE(unknown.error().display().find("unknown field `answer_text`"), std::string::npos);

  // The error kind shows which stage refused. A forbidden member gives InvalidAssessment even
  // inside a route decision, so the filter ran before the reader could call it unknown; a bad
  // variant such as "halt" gives InvalidRouteDecision.
  auto gold = parse_context_route_decision(
      parse(R"({"node_id":"n","confidence":0.5,"public_reason":"r","stop_or_continue":"stop","gold":1})"));
  EXPECT_EQ(gold.error().kind, ContextAdmissionError::Kind::InvalidAssessment);
  auto halt = parse_context_route_decision(
      parse(R"({"node_id":"n","confidence":0.5,"public_reason":"r","stop_or_continue":"halt"})"));
  EXPECT_EQ(halt.error().kind, ContextAdmissionError::Kind::InvalidRouteDecision);
  EXPECT_NE(halt.error().display().find("`stop`"), std::string::npos);
  EXPECT_NE(halt.error().display().find("`continue`"), std::string::npos);

  // Wraps a forbidden string in 50000 nested arrays, moving the value at each step rather than
  // copying the growing nest. The filter must reach the innermost string, and recursion with one
  // call per level could exhaust the stack.
  json::Value deep("dataset");
  for (int i = 0; i < 50000; ++i) {
    json::Array a;
    a.push_back(std::move(deep));
    deep = json::Value(std::move(a));
  }
  EXPECT_FALSE(reject_forbidden_assessment_fields(deep));
}

// An estimate equal to the blueprint depth passes, 3 against 3, while 3 against a depth of 4 is an
// understatement. Ideographic space counts as blank, so a summary made of it is empty.
TEST(ContextAdmissionReadersTest, AssessmentValidation) {
  EXPECT_TRUE(parse_context_need_assessment(parse(kAssessment), summary(5, 3, 3, 3)));
  struct Case {
    std::string json;
    BlueprintContextSummary summary;
    std::string message;  // empty: accepted
  };
  // The last three rows share a short blueprint. Confidence 0.85 is already high and conflicts
  // with the proof path, 0.849 is not, and the tool path is accepted even at confidence 1.
  const Case cases[] = {
      {edit("context-need-assessment-v1", "v1"), summary(5, 1, 3, 3), "unsupported schema_version"},
      {edit(R"("confidence":1)", R"("confidence":1.5)"), summary(5, 1, 3, 3), "confidence must be in [0, 1]"},
      {std::string(kAssessment), summary(5, 4, 3, 3), "estimated_dependency_depth understates validated blueprint depth"},
      {edit("two lemmas", " \u3000"), summary(5, 1, 3, 3), "public_rationale_summary must be non-empty"},
      {edit(R"("confidence":1)", R"("confidence":0.85)"), summary(2, 1, 1, 1),
       "high-confidence context mode is inconsistent with a short low-obligation blueprint"},
      {edit(R"("confidence":1)", R"("confidence":0.849)"), summary(2, 1, 1, 1), ""},
      {edit("proof_context_path", "tool_precise_path"), summary(2, 1, 1, 1), ""},
  };
  for (const Case& c : cases) {
    auto r = parse_context_need_assessment(parse(c.json), c.summary);
    if (c.message.empty()) {
      EXPECT_TRUE(r) << r.error().display();
    } else {
      ASSERT_FALSE(r) << c.json;
      EXPECT_EQ(r.error().display(), "invalid context assessment: " + c.message);
    }
  }
  // The record is changed after reading and handed straight to the validator, which must check
  // list entries past the first: "ok" passes and the second entry is refused.
  ContextNeedAssessmentV1 record = *read_context_need_assessment(parse(kAssessment));
  record.evidence_refs = {"ok", "the hidden cot"};
  EXPECT_EQ(validate_context_need_assessment(record, summary(5, 1, 3, 3)).error().message,
            "evidence_refs contains forbidden route marker");
  // Two default diagnostics suffice, since the message gives their count and not their content.
  ContextAdmissionError blueprint{ContextAdmissionError::Kind::InvalidBlueprint, {}, {BlueprintDiagnostic{}, BlueprintDiagnostic{}}};
  EXPECT_EQ(blueprint.display(),
            "invalid blueprint for context assessment: blueprint validation failed with 2 diagnostic(s)");
}

}  // namespace
}  // namespace pellrun::reasoning
