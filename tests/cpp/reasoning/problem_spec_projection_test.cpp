/*
 * Checks how a validated blueprint is projected into a ProblemSpecV2, and how that spec is then
 * validated and judged for review. Most cases take the fixture blueprint, change one member
 * through `with`, and compare the projected spec or the returned error. The later cases go through
 * `spec_with`, which projects the unchanged fixture and then replaces its domain candidates, so
 * the rules on confidences, relations and schema version can be tested apart from projection.
 */
#include "reasoning/blueprint/problem_spec_projection.h"

#include <gtest/gtest.h>

#include "blueprint_fixture.h"
#include "json/writer.h"

namespace pellrun::reasoning {
namespace {

using contracts::AnswerKindV2;
using Kind = ProblemSpecError::Kind;
using testing::parse_or_die;

// Edits a fresh copy of the fixture, so cases don't affect each other. A null `value` removes the
// member; otherwise `value` is JSON text, so a string must carry its own quotes, as in
// R"("numeric")".
json::Value with(const char* name, const char* value) {
  json::Value bp = testing::valid_blueprint();
  if (value == nullptr) {
    bp.as_object().erase(name);
  } else {
    bp.as_object().insert_or_assign(name, parse_or_die(value));
  }
  return bp;
}

TEST(ProblemSpecProjectionTest, ProjectsTheSignatureAndGoal) {
  auto spec = project_problem_spec(with("math_signature", R"({"domain":"NumberTheory","topic":"t"})"));
  ASSERT_TRUE(spec.has_value());
  EXPECT_EQ(json::to_compact_string(contracts::problem_spec_into_value(*spec)),
            R"({"answer_type":{"kind":"unknown"},"domain_candidates":[{"confidence":1.0,"domain":"NumberTheory",)"
            R"("rationale":"projected from validated blueprint math_signature"}],"estimated_difficulty":"d1",)"
            R"("estimated_verifiability":"medium","relations":[{"kind":"goal","relation_id":"target",)"
            R"("statement":"find x"}],"schema_version":"problem-spec/v2"})");
  EXPECT_FALSE(analysis_requires_review(*spec));
  // When both are strings, `subdomain` wins over `domain`: the candidate becomes "groups", not
  // "algebra".
  auto sub = project_problem_spec(with("math_signature", R"({"domain":"algebra","subdomain":"groups"})"));
  EXPECT_EQ(sub->domain_candidates[0].domain, "groups");
}

// An absent member or a wrong type gives InvalidField with the blueprint's path, while a blank
// string gives EmptyField with the path in the projected spec, such as relations.statement for a
// blank normalized_goal. A non-string subdomain is reported under math_signature.domain even
// though the domain itself is a string.
TEST(ProblemSpecProjectionTest, ProjectionFailures) {
  struct Case {
    const char* name;
    const char* value;
    Kind kind;
    const char* payload;
  } cases[] = {
      {"math_signature", R"({"domain":"algebra","subdomain":3})", Kind::InvalidField, "math_signature.domain"},
      {"math_signature", "{}", Kind::InvalidField, "math_signature.domain"},
      {"math_signature", R"("algebra")", Kind::InvalidField, "math_signature"},
      {"math_signature", "[]", Kind::InvalidField, "math_signature"},
      {"normalized_goal", nullptr, Kind::InvalidField, "normalized_goal"},
      {"normalized_goal", "3", Kind::InvalidField, "normalized_goal"},
      {"normalized_goal", R"("   ")", Kind::EmptyField, "relations.statement"},
      {"math_signature", R"({"domain":" \t"})", Kind::EmptyField, "domain_candidates.domain"},
  };
  for (const auto& c : cases) {
    auto r = project_problem_spec(with(c.name, c.value));
    ASSERT_FALSE(r.has_value()) << c.name << " " << (c.value ? c.value : "absent");
    EXPECT_EQ(r.error(), (ProblemSpecError{c.kind, c.payload}));
  }
}

TEST(ProblemSpecProjectionTest, AnswerKindLabels) {
  EXPECT_EQ(answer_kind_from_label("numeric"), AnswerKindV2::Integer);
  EXPECT_EQ(answer_kind_from_label("formula"), AnswerKindV2::ExactExpression);
  EXPECT_EQ(answer_kind_from_label("interval"), AnswerKindV2::SetOrInterval);
  EXPECT_EQ(answer_kind_from_label("proof_conclusion"), AnswerKindV2::Proof);
  // Labels are matched by exact case: "Integer" isn't a label, although "numeric" maps to the
  // Integer kind.
  EXPECT_EQ(answer_kind_from_label("Integer"), AnswerKindV2::Unknown);
  EXPECT_EQ(answer_kind_from_label(""), AnswerKindV2::Unknown);
  EXPECT_EQ(project_problem_spec(with("answer_kind", R"("numeric")"))->answer_type.kind, AnswerKindV2::Integer);
  // A non-string answer_kind doesn't fail the projection; it falls back to Unknown.
  EXPECT_EQ(project_problem_spec(with("answer_kind", "7"))->answer_type.kind, AnswerKindV2::Unknown);
}

// Needs a fixture that projects, since the result is dereferenced unchecked. Candidates keep the
// given order and get distinct names d0, d1 and so on, so order and range are what the confidences
// put to the test.
contracts::ProblemSpecV2 spec_with(std::vector<double> confidences) {
  contracts::ProblemSpecV2 s = *project_problem_spec(testing::valid_blueprint());
  s.domain_candidates.clear();
  for (std::size_t i = 0; i < confidences.size(); ++i) {
    s.domain_candidates.push_back({"d" + std::to_string(i), confidences[i], std::nullopt});
  }
  return s;
}

TEST(ProblemSpecProjectionTest, ValidationAndReview) {
  // With the runner-up fixed at 0.7, a top confidence of 0.8 asks for review and 0.9 doesn't. A
  // lone 0.69 and an empty list ask for it too.
  EXPECT_TRUE(analysis_requires_review(spec_with({0.8, 0.7})));
  EXPECT_FALSE(analysis_requires_review(spec_with({0.9, 0.7})));
  EXPECT_TRUE(analysis_requires_review(spec_with({0.69})));
  EXPECT_TRUE(analysis_requires_review(spec_with({})));
  EXPECT_EQ(validate_problem_spec(spec_with({0.5, 0.6})).error().kind, Kind::CandidatesOutOfOrder);
  // Confidences must not rise from one candidate to the next, but ties pass: 0.6, 0.6 is in order
  // and 0.5, 0.6 isn't.
  EXPECT_TRUE(validate_problem_spec(spec_with({0.6, 0.6})).has_value());
  EXPECT_EQ(validate_problem_spec(spec_with({1.5})).error().kind, Kind::ConfidenceOutOfRange);
  EXPECT_EQ(validate_problem_spec(spec_with({-0.1})).error().kind, Kind::ConfidenceOutOfRange);
  auto low = spec_with({0.9});
  low.estimated_verifiability = "Low";
  EXPECT_EQ(validate_problem_spec(low).error(),
            (ProblemSpecError{Kind::InvalidField, "estimated_verifiability must be high, medium, or low"}));
  // The review decision doesn't look at the label that validation has just refused.
  EXPECT_FALSE(analysis_requires_review(low));
  auto relations = spec_with({0.9});
  // The projected goal relation "target" is still in the spec. Ids are compared untrimmed, so
  // "target " is a new one, and the exact "target" added next is the duplicate.
  relations.relations.push_back({"target ", "k", "s", {}});
  EXPECT_TRUE(validate_problem_spec(relations).has_value());
  relations.relations.push_back({"target", "k", "s", {}});
  EXPECT_EQ(validate_problem_spec(relations).error(), (ProblemSpecError{Kind::DuplicateEntry, "target"}));
  auto schema = spec_with({0.9});
  schema.schema_version = "problem-spec/v1";
  EXPECT_EQ(validate_problem_spec(schema).error(), (ProblemSpecError{Kind::UnsupportedSchema, "problem-spec/v1"}));
}

}  // namespace
}  // namespace pellrun::reasoning
