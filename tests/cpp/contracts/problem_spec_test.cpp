/*
 * Fixes the JSON written for a problem specification, a theorem intent and a verification plan,
 * and the rules by which an intent is read. The writing tests fill a record, turn it into a value
 * and compare compact text, in which members appear sorted by name. The records differ on empty
 * lists: the specification leaves them out except for domain_candidates, the intent leaves them
 * out, and the plan writes them. The reading test covers defaults, refusals, deep nesting and
 * repeated members.
 */
#include "contracts/problem_spec.h"

#include <gtest/gtest.h>

#include <limits>

#include "json/parser.h"
#include "json/writer.h"

namespace pellrun::contracts {
namespace {

std::string compact(const json::Value& v) { return json::to_compact_string(v); }

// The rule also reaches into answer_type, where the empty constraints and equivalence vanish and
// only kind remains.
TEST(ProblemSpecTest, EmptyListsAreLeftOutExceptDomainCandidates) {
  ProblemSpecV2 s;
  s.schema_version = std::string(kProblemSpecVersion);
  s.answer_type.kind = AnswerKindV2::Proof;
  s.estimated_difficulty = ProblemDifficultyV2::D2;
  s.estimated_verifiability = "medium";
  EXPECT_EQ(compact(problem_spec_into_value(s)),
            R"({"answer_type":{"kind":"proof"},"domain_candidates":[],"estimated_difficulty":"d2",)"
            R"("estimated_verifiability":"medium","schema_version":"problem-spec/v2"})");
}

TEST(ProblemSpecTest, FullSpecificationWritesEveryPart) {
  ProblemSpecV2 s;
  s.schema_version = std::string(kProblemSpecVersion);
  // JSON has no spelling for NaN or infinity, so those confidences are written as null and the
  // member itself stays. An empty rationale is left out, as the "ode" and "pde" entries show.
  s.domain_candidates = {{"algebra", 0.5, "because"}, {"ode", std::numeric_limits<double>::quiet_NaN(), {}},
                         {"pde", -std::numeric_limits<double>::infinity(), {}}};
  s.answer_type = {AnswerKindV2::SetOrInterval, {"x>0"}, "numeric"};
  // The first relation has no symbols and is written without that member; the second has one and
  // keeps it.
  s.relations = {{"r1", "equation", "x=1", {}}, {"r2", "bound", "y<2", {"y"}}};
  s.theorem_intents = {"ivt"};
  s.ambiguities = {"open vs closed"};
  s.estimated_difficulty = ProblemDifficultyV2::D3;
  s.estimated_verifiability = "low";
  s.verification_options = {{"numeric", "cheap", true}};
  EXPECT_EQ(compact(json::to_value(s)),
            R"({"ambiguities":["open vs closed"],"answer_type":{"constraints":["x>0"],"equivalence":"numeric",)"
            R"("kind":"set_or_interval"},"domain_candidates":[{"confidence":0.5,"domain":"algebra","rationale":"because"},)"
            R"({"confidence":null,"domain":"ode"},{"confidence":null,"domain":"pde"}],"estimated_difficulty":"d3",)"
            R"("estimated_verifiability":"low","relations":[{"kind":"equation","relation_id":"r1","statement":"x=1"},)"
            R"({"kind":"bound","relation_id":"r2","statement":"y<2","symbols":["y"]}],"schema_version":"problem-spec/v2",)"
            R"("theorem_intents":["ivt"],"verification_options":[{"method":"numeric","rationale":"cheap","required":true}]})");
}

TEST(TheoremIntentTest, BareIntentHasFiveMembers) {
  // Only the five members set here may appear. The lists left empty and the answer left unset must
  // not show up as [] or null.
  TheoremIntentIrV1 t;
  t.schema_version = std::string(kTheoremIntentVersion);
  t.capability_cluster = CapabilityCluster::ProbabilityOptimization;
  t.difficulty_tier = DifficultyTier::D3;
  t.target_type = "real";
  t.verification_plan = "numeric check";
  EXPECT_EQ(compact(json::to_value(t)),
            R"({"capability_cluster":"probability_optimization","difficulty_tier":"d3",)"
            R"("schema_version":"theorem-intent-ir-v1","target_type":"real","verification_plan":"numeric check"})");
}

TEST(TheoremIntentTest, CandidatesAnswerAndRiskFlagsInListOrder) {
  TheoremIntentIrV1 t;
  t.capability_cluster = CapabilityCluster::Analysis;
  t.domain_signals = {"limit"};
  // The parts of a candidate are name, applicability, substitution and required conditions, in
  // that order. The first candidate has neither of the last two and is written with two members,
  // while the pair "f", "g" of the second becomes an object with symbol and value.
  t.theorem_candidates = {{"mvt", "differentiable", {}, {}}, {"ivt", "continuous", {{"f", "g"}}, {"closed"}}};
  // The third part is empty and so is left out, which leaves three members in the written answer.
  t.answer_ir = AnswerIrV1{"interval", "[0,1]", {}, "set"};
  // The repeated flag is deliberate: a writer that sorted the flags or removed repeats would fail
  // the check below.
  t.risk_flags = {AmbiguityKind::StrongVsWeakSolution, AmbiguityKind::OpenClosed, AmbiguityKind::StrongVsWeakSolution};
  const json::Value v = json::to_value(t);
  EXPECT_EQ(compact(*v.find("theorem_candidates")),
            R"([{"applicability":"differentiable","name":"mvt"},{"applicability":"continuous","name":"ivt",)"
            R"("required_conditions":["closed"],"substitution":[{"symbol":"f","value":"g"}]}])");
  EXPECT_EQ(compact(*v.find("answer_ir")), R"({"equivalence":"set","kind":"interval","value":"[0,1]"})");
  EXPECT_EQ(compact(*v.find("risk_flags")), R"(["strong_vs_weak_solution","open_closed","strong_vs_weak_solution"])");
  EXPECT_EQ(compact(*v.find("domain_signals")), R"(["limit"])");
}

TEST(TheoremVerificationPlanTest, EmptyListsAreStillWritten) {
  // Here both empty lists and a false flag are written out, so switching this record to the
  // omission rule of the intent would change its text.
  TheoremVerificationPlan p;
  p.schema_version = std::string(kTheoremLoweringVersion);
  p.difficulty_tier = DifficultyTier::D3;
  p.capability_cluster = CapabilityCluster::DifferentialEquations;
  EXPECT_EQ(compact(json::to_value(p)),
            R"({"capability_cluster":"differential_equations","cheap_tool_shadow":[],"difficulty_tier":"d3",)"
            R"("escalation_triggers":[],"full_blueprint_required":false,)"
            R"("schema_version":"theorem-intent-lowering-v1","verifier_obligations":[]})");
  // The same rule holds one level down: the obligation names no verifiers and still writes
  // recommended_verifiers as [].
  p.verifier_obligations = {{"o1", "intent", "residual<1e-9", {}}};
  p.cheap_tool_shadow = {{"s1", "sympy", "check", "x", true}};
  const json::Value v = json::to_value(p);
  EXPECT_EQ(compact(*v.find("verifier_obligations")),
            R"([{"criterion":"residual<1e-9","obligation_id":"o1","recommended_verifiers":[],"source":"intent"}])");
  EXPECT_EQ(compact(*v.find("cheap_tool_shadow")),
            R"([{"capability_family":"sympy","escalation_on_mismatch":true,"public_input_summary":"x",)"
            R"("purpose":"check","shadow_id":"s1"}])");
}

// The theorem intent and its parts are read from model replies with these
// same tables: open (undeclared members skipped at every level), the lists
// and the answer default to empty or absent, null lists refused.
TEST(ProblemSpecTest, TheoremIntentTablesReadOpenWithDefaults) {
  // The cluster comes as an object with one null member. Undeclared members sit at three levels:
  // "extra" in the intent, "note" in the candidate and "w" in the substitution. A null answer_ir
  // reads as absent, and domain_signals, which is not given, becomes an empty list.
  const auto intent = json::read_text<TheoremIntentIrV1>(
      R"({"schema_version":"theorem-intent-ir-v1","capability_cluster":{"analysis":null},"difficulty_tier":"d1",)"
      R"("target_type":"t","verification_plan":"p","extra":[1,{"a":2}],"answer_ir":null,)"
      R"("theorem_candidates":[{"name":"n","applicability":"a","note":1,"substitution":[{"symbol":"x","value":"1","w":0}]}]})");
  ASSERT_TRUE(intent.has_value()) << intent.error().message();
  EXPECT_EQ(intent->capability_cluster, CapabilityCluster::Analysis);
  EXPECT_FALSE(intent->answer_ir.has_value());
  EXPECT_TRUE(intent->domain_signals.empty());
  ASSERT_EQ(intent->theorem_candidates.size(), 1u);
  EXPECT_EQ(intent->theorem_candidates[0].substitution.size(), 1u);

  // An empty error means the row must be read, as with the full array of nine. The second array
  // holds three elements, yet its message says 4: the fourth position is a list that defaults to
  // empty, and the fifth, target_type, is the first without a default. A list may be left out but
  // not given as null, unlike answer_ir.
  struct Case {
    std::string_view text;
    std::string_view error;
  } cases[] = {
      {R"(["theorem-intent-ir-v1","analysis","d2",[],"t",[],null,[],"p"])", ""},
      {R"(["theorem-intent-ir-v1","analysis","d2"])",
       "invalid length 4, expected struct TheoremIntentIrV1 with 9 elements"},
      {R"({"schema_version":"s","target_type":"t"})", "missing field `capability_cluster`"},
      {R"({"schema_version":"s","capability_cluster":"analysis","difficulty_tier":"d1","domain_signals":null,)"
       R"("target_type":"t","verification_plan":"p"})",
       "invalid type: null, expected a sequence"},
      {R"({"schema_version":"s","capability_cluster":"Analysis","difficulty_tier":"d1","target_type":"t","verification_plan":"p"})",
       "unknown variant `Analysis`, expected one of `algebra_discrete`, `analysis`, `complex_analysis`, "
       "`differential_equations`, `geometry_topology`, `probability_optimization`"},
  };
  for (const Case& c : cases) {
    // These rows are parsed into a value before reading, while the checks around this loop read
    // straight from text, so both routes are exercised.
    const auto r = json::read<TheoremIntentIrV1>(json::parse(c.text).value());
    EXPECT_EQ(r ? std::string() : r.error().text, c.error) << c.text;
  }
  // An undeclared member is skipped however deep it nests.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  EXPECT_TRUE(json::read_text<TheoremIntentIrV1>(
                  R"({"schema_version":"s","capability_cluster":"analysis","difficulty_tier":"d0","target_type":"t",)"
                  R"("verification_plan":"p","notes":)" + deep + "}")
                  .has_value());
  // The repeat is reported although required members such as schema_version are also absent,
  // because it is found while the members are still being read.
  const auto twice = json::read_text<TheoremIntentIrV1>(R"({"target_type":"t","target_type":"t"})");
  ASSERT_FALSE(twice.has_value());
  EXPECT_EQ(twice.error().text, "duplicate field `target_type`");
}

}  // namespace
}  // namespace pellrun::contracts
