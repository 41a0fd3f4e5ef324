/*
 * Checks how typed proof obligations in a blueprint are lowered into z3_prove tool intents on the
 * steps that own them. Most tests build JSON text from small helpers, put it into a valid fixture
 * blueprint and compare either the changed steps or the name of the field that was refused.
 * Lowering edits the blueprint in place, so tests that look at the result keep their own copy. The
 * last two tests cover the depth of a step in its dependency graph, where the caller supplies a
 * memo that carries results from one call to the next.
 */
#include "reasoning/ir/obligations.h"

#include <gtest/gtest.h>

#include "blueprint_fixture.h"
#include "json/writer.h"

namespace pellrun::reasoning {
namespace {

using testing::parse_or_die;

// Lowering acts when this capability is listed; with an empty list it succeeds and leaves the
// blueprint alone.
const std::vector<std::string> kWithProver{"z3_prove"};

// Builds a linear relation with one term on the left and zero on the right; the defaults mean 0 +
// 1*x >= 0. The constant is inserted as raw JSON, so callers can pass a number, an object, null or
// a string with its own quotes.
std::string relation(const std::string& constant = "0", const std::string& name = "x", const std::string& op = "ge") {
  return R"({"relation":")" + op + R"(","lhs":{"constant":)" + constant + R"(,"coefficients":[{"name":")" + name +
         R"(","coefficient":1}]},"rhs":{"constant":0,"coefficients":[]}})";
}

// Declares exactly one variable, x, whatever name the claim uses, which lets a claim over y stand
// for an undeclared variable. Text in extra goes in just before the closing brace and so must
// begin with a comma.
std::string proof(const std::string& fragment = "qf_lia", const std::string& sort = "int",
                  const std::string& claim = relation(), const std::string& extra = "") {
  return R"({"fragment":")" + fragment + R"(","variables":[{"name":"x","sort":")" + sort + R"("}],"claim":)" + claim +
         extra + "}";
}

// Replaces the fixture's whole obligation list, so a test sees no entries but its own.
json::Value blueprint_with(const std::string& obligations) {
  json::Value bp = testing::valid_blueprint();
  bp.as_object().insert_or_assign("verification_obligations", parse_or_die(obligations));
  return bp;
}

// Returns the refused field, or an empty string on success, so one comparison covers both
// outcomes. The blueprint is local and its changes are dropped.
std::string lowering_error(const std::string& obligations, const std::vector<std::string>& caps = kWithProver) {
  json::Value bp = blueprint_with(obligations);
  auto r = lower_proof_obligations(bp, "run-1", "trace-1", caps);
  return r ? "" : r.error().payload;
}

TEST(ObligationsTest, LowersAProofIntoAToolIntentOnce) {
  json::Value bp = blueprint_with(R"([{"obligation_id":"o1","source_step_id":"solve","description":"x nonneg",)"
                                  R"("proof":)" + proof() + "}]");
  ASSERT_TRUE(lower_proof_obligations(bp, "run-1", "trace-1", kWithProver).has_value());
  const json::Value& intents = *bp.find("steps")->as_array()[0].find("tool_intents");
  ASSERT_EQ(intents.as_array().size(), 1u);
  // The description becomes public_summary, the owning step appears in both source and coverage,
  // and the run and trace ids are copied into the arguments. The proof has no premises member, yet
  // the intent carries an empty array.
  EXPECT_EQ(json::to_compact_string(intents.as_array()[0]),
            R"({"args":{"assurance_target":"A3_solver_unsat","claim":)" + json::to_compact_string(parse_or_die(relation())) +
                R"(,"coverage":{"covered_step_ids":["solve"],"required":true},"fragment":"qf_lia",)"
                R"("obligation_id":"o1","premises":[],"run_id":"run-1","schema_version":"proof-obligation-ir-v1",)"
                R"("source":{"blueprint_id":"bp-1","origin":"blueprint_verification_obligation",)"
                R"("public_summary":"x nonneg","step_id":"solve"},"trace_id":"trace-1",)"
                R"("variables":[{"name":"x","sort":"int"}]},"capability":"z3_prove","input_refs":[],)"
                R"("parallel_group":"proof","reason":"prove a runtime-lowered typed public proof obligation",)"
                R"("required":true})");
  // A second run over the same blueprint must find the intent already there; without that check,
  // repeated lowering would pile up duplicate proofs.
  ASSERT_TRUE(lower_proof_obligations(bp, "run-1", "trace-1", kWithProver).has_value());
  EXPECT_EQ(bp.find("steps")->as_array()[0].find("tool_intents")->as_array().size(), 1u);
}

TEST(ObligationsTest, NothingChangesWithoutProofsOrProver) {
  const json::Value plain = testing::valid_blueprint();
  json::Value copy = plain;
  EXPECT_TRUE(lower_proof_obligations(copy, "r", "t", kWithProver).has_value());
  EXPECT_EQ(copy, plain);
  // This entry has an unknown fragment and no step, variables or claim. It still succeeds because
  // the missing capability ends the work before the fields are checked.
  json::Value malformed = blueprint_with(R"([{"obligation_id":"o","proof":{"fragment":"nope"}}])");
  const json::Value before = malformed;
  EXPECT_TRUE(lower_proof_obligations(malformed, "r", "t", {}).has_value());
  EXPECT_EQ(malformed, before);
  // A proof that is not an object counts as no proof, so the entry is skipped and not reported.
  EXPECT_EQ(lowering_error(R"([{"obligation_id":"o","proof":"text"}])"), "");
}

TEST(ObligationsTest, FieldFailures) {
  const std::string s = R"("source_step_id":"solve",)";
  // Each case breaks one rule and names the field that must be reported. The integer fragment
  // refuses 2.5 and 7/3, since neither is whole, and qf_lra refuses a variable of sort int.
  // Relation names are case-sensitive, so EQ fails; the same bad relation is reported as claim or
  // premises depending on where it stands. The stray 3 is ignored on its own but fails the list
  // once another entry has a proof.
  struct Case {
    std::string obligations;
    const char* field;
  } cases[] = {
      {R"([{"proof":)" + proof() + "}]", "obligation_id"},
      {R"([{"obligation_id":"o","source_step_id":"nope","proof":)" + proof() + "}]", "source_step_id"},
      {R"([{"obligation_id":"o",)" + s + R"("proof":)" + proof("qf_lra", "int") + "}]", "variables.sort"},
      {R"([{"obligation_id":"o",)" + s + R"("proof":)" + proof("qf_lia", "int", relation("2.5")) + "}]", "claim"},
      {R"([{"obligation_id":"o",)" + s + R"("proof":)" + proof("qf_lia", "int", relation("0", "y")) + "}]", "claim"},
      {R"([{"obligation_id":"o",)" + s + R"("proof":)" + proof("qf_lia", "int", relation("0", "x", "EQ")) + "}]",
       "claim"},
      {R"([{"obligation_id":"o",)" + s + R"("proof":)" +
           proof("qf_lia", "int", relation(), R"(,"premises":[)" + relation("0", "x", "EQ") + "]") + "}]",
       "premises"},
      {R"([{"obligation_id":"o",)" + s + R"("proof":)" +
           proof("qf_lia", "int", relation(R"({"value":7,"divisor":3})")) + "}]",
       "claim"},
      {R"([{"obligation_id":"o",)" + s + R"("proof":{"fragment":"qf_lia","variables":[],"claim":{}}}])", "variables"},
      {R"([{"obligation_id":"o",)" + s + R"("proof":)" + proof("smt") + "}]", "fragment"},
      {R"([3])", ""},  // no proof anywhere: nothing to lower
      {R"([3,{"obligation_id":"o",)" + s + R"("proof":)" + proof() + "}]", "verification_obligations"},
  };
  for (const auto& c : cases) EXPECT_EQ(lowering_error(c.obligations), c.field) << c.obligations;
  json::Value bp = testing::valid_blueprint();
  // A run id of blanks is refused just like an empty trace id. The full message is compared once
  // here; the other checks use the payload alone.
  EXPECT_EQ(lower_proof_obligations(bp, " ", "t", kWithProver).error().display(),
            "invalid blueprint field for verification obligations: run_id");
  EXPECT_EQ(lower_proof_obligations(bp, "r", "", kWithProver).error().payload, "trace_id");
}

TEST(ObligationsTest, ScalarsVariablesAndFlags) {
  const std::string s = R"("obligation_id":"o","source_step_id":"solve",)";
  // Varies just the fragment, the sort and the constant of an otherwise valid obligation, so a
  // failure can come from nothing else.
  auto ok = [&](const std::string& fragment, const std::string& sort, const std::string& constant) {
    return lowering_error("[{" + s + R"("proof":)" + proof(fragment, sort, relation(constant)) + "}]");
  };
  // Whole numbers are judged by value and not by spelling: 3.0 passes as 3, and 6/3 passes as 2.
  // Over the reals 7/3 is fine as well, and a value may be a string of digits with one sign. The
  // finite_enumeration fragment does not hold the sort to int or real.
  EXPECT_EQ(ok("qf_lia", "int", "3.0"), "");
  EXPECT_EQ(ok("qf_lia", "int", R"({"value":6,"divisor":3})"), "");
  EXPECT_EQ(ok("qf_lra", "real", R"({"value":7,"divisor":3})"), "");
  EXPECT_EQ(ok("qf_lra", "real", R"({"value":"-42","divisor":1})"), "");
  EXPECT_EQ(ok("qf_lra", "real", R"({"value":"+42","divisor":1})"), "");
  EXPECT_EQ(ok("finite_enumeration", "anything", "1"), "");
  // Inside a value and divisor pair the rules are stricter than for a bare number: 3.0 and 2.0 are
  // refused there although a bare 3.0 passes above. A divisor must not be zero or as large as
  // 1000000001, and a sign needs digits after it. A digit string is accepted as a value but not as
  // the constant itself.
  for (const char* bad : {R"({"value":1,"divisor":0})", R"({"value":1,"divisor":1000000001})",
                          R"({"value":1,"divisor":3.0})", R"({"value":2.0,"divisor":1})", R"({"value":"+","divisor":1})",
                          R"({"value":"+-1","divisor":1})", R"("1")", "null"}) {
    EXPECT_EQ(ok("qf_lra", "real", bad), "claim") << bad;
  }
  // A name may not start with a digit or an underscore, contain a hyphen or be too long. The claim
  // still refers to x, which is undeclared here, so getting variables.name and not claim shows
  // that variables are checked first.
  for (const char* name : {"1x", "_x", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "x-y"}) {
    const std::string p = R"({"fragment":"qf_lia","variables":[{"name":")" + std::string(name) +
                          R"(","sort":"int"}],"claim":)" + relation() + "}";
    EXPECT_EQ(lowering_error("[{" + s + R"("proof":)" + p + "}]"), "variables.name") << name;
  }
  std::string premises = R"(,"premises":[)";
  // The premises are valid one by one, so the count of 65 is what fails. The comma is left out
  // before the first to keep the array well formed.
  for (int i = 0; i < 65; ++i) premises += (i ? "," : "") + relation();
  EXPECT_EQ(lowering_error("[{" + s + R"("proof":)" + proof("qf_lia", "int", relation(), premises + "]") + "}]"),
            "premises");

  // required: the entry's member wins; a non-boolean counts as true.
  json::Value bp = blueprint_with(R"([{"obligation_id":"o","proof":)" +
                                  proof("qf_lia", "int", relation(), R"(,"source_step_id":"solve","required":false)") +
                                  R"(},{"obligation_id":"p","source_step_id":"solve","required":"false","proof":)" +
                                  proof() + "}]");
  ASSERT_TRUE(lower_proof_obligations(bp, "r", "t", kWithProver).has_value());
  const auto& intents = bp.find("steps")->as_array()[0].find("tool_intents")->as_array();
  ASSERT_EQ(intents.size(), 2u);
  // The first entry has no required member of its own, so the false in its proof object applies.
  // The second has the string "false", which is not a boolean and therefore reads as true.
  EXPECT_FALSE(intents[0].find("required")->as_bool());
  EXPECT_TRUE(intents[1].find("required")->as_bool());
}

TEST(ObligationsTest, TermsVariablesAndSourceSteps) {
  const std::string s = R"("obligation_id":"o","source_step_id":"solve",)";
  // Repeated terms are refused and not added up: x + 2x is an error here, not 3x.
  const std::string twice_in_term =
      R"({"relation":"le","lhs":{"constant":0,"coefficients":[{"name":"x","coefficient":1},)"
      R"({"name":"x","coefficient":2}]},"rhs":{"constant":0,"coefficients":[]}})";
  EXPECT_EQ(lowering_error("[{" + s + R"("proof":)" + proof("qf_lia", "int", twice_in_term) + "}]"), "claim");
  // Declaring x twice fails even though both declarations agree on the sort.
  const std::string two_x = R"({"fragment":"qf_lia","variables":[{"name":"x","sort":"int"},{"name":"x","sort":"int"}],)"
                            R"("claim":)" + relation() + "}";
  EXPECT_EQ(lowering_error("[{" + s + R"("proof":)" + two_x + "}]"), "variables.name");
  // The claim uses the same name as the declaration; otherwise it would fail as an undeclared
  // variable and say nothing about the name rule.
  for (const char* name : {"x", "x_1", "N2"}) {
    const std::string p = R"({"fragment":"qf_lia","variables":[{"name":")" + std::string(name) +
                          R"(","sort":"int"}],"claim":)" + relation("0", name) + "}";
    EXPECT_EQ(lowering_error("[{" + s + R"("proof":)" + p + "}]"), "") << name;
  }

  // The entry's source_step_id wins over the proof object's; the proof's is
  // used only when the entry has none.
  json::Value bp = testing::parse_or_die(testing::blueprint_text(
      "[" + testing::step("a") + "," + testing::step("b", R"(["a"])") + "]"));
  bp.as_object().insert_or_assign(
      "verification_obligations",
      parse_or_die(R"([{"obligation_id":"o1","source_step_id":"b","proof":)" +
                   proof("qf_lia", "int", relation(), R"(,"source_step_id":"a")") +
                   R"(},{"obligation_id":"o2","proof":)" + proof("qf_lia", "int", relation(), R"(,"source_step_id":"a")") +
                   "}]"));
  ASSERT_TRUE(lower_proof_obligations(bp, "r", "t", kWithProver).has_value());
  const auto& steps = bp.find("steps")->as_array();
  ASSERT_EQ(steps[0].find("tool_intents")->as_array().size(), 1u);
  ASSERT_EQ(steps[1].find("tool_intents")->as_array().size(), 1u);
  // Entry o1 names b while its proof names a, so it lands on b at index 1. Entry o2 names no step
  // and falls back to the a in its proof, at index 0.
  EXPECT_EQ(steps[0].find("tool_intents")->as_array()[0].find("args")->find("obligation_id")->as_string(), "o2");
  EXPECT_EQ(steps[1].find("tool_intents")->as_array()[0].find("args")->find("obligation_id")->as_string(), "o1");
  // Coverage has to follow the step that was chosen, not the a that o1's proof object mentions.
  EXPECT_EQ(json::to_compact_string(*steps[1].find("tool_intents")->as_array()[0].find("args")->find("coverage")),
            R"({"covered_step_ids":["b"],"required":true})");
}

TEST(ObligationsTest, AppendingRules) {
  const std::string s = R"("obligation_id":"o","source_step_id":"solve",)";
  // Two obligations with one id on one step: one intent.
  json::Value twice = blueprint_with("[{" + s + R"("proof":)" + proof() + "},{" + s + R"("proof":)" + proof() + "}]");
  ASSERT_TRUE(lower_proof_obligations(twice, "r", "t", kWithProver).has_value());
  EXPECT_EQ(twice.find("steps")->as_array()[0].find("tool_intents")->as_array().size(), 1u);
  // The owning step without a tool_intents array fails after validation.
  json::Value no_intents = blueprint_with("[{" + s + R"("proof":)" + proof() + "}]");
  no_intents.as_object().find("steps")->as_array()[0].as_object().erase("tool_intents");
  // Lowering does not create the array on the step; the missing member itself is reported.
  EXPECT_EQ(lower_proof_obligations(no_intents, "r", "t", kWithProver).error().payload, "tool_intents");
  // Sixty-four premises pass.
  std::string premises = R"(,"premises":[)";
  // Together with the refusal of 65 above, this fixes the limit at exactly 64.
  for (int i = 0; i < 64; ++i) premises += (i ? "," : "") + relation();
  EXPECT_EQ(lowering_error("[{" + s + R"("proof":)" + proof("qf_lia", "int", relation(), premises + "]") + "}]"), "");
}

TEST(ObligationsTest, StepDependencyDepth) {
  // Depth is one more than the deepest dependency: a is 1, b is 2, and c is 1 + max(1, 2) = 3. An
  // id that the map does not hold counts as a step without dependencies.
  const StepDependencyMap deps{{"a", {}}, {"b", {"a"}}, {"c", {"a", "b"}}};
  StepDepthMemo memo;
  EXPECT_EQ(step_dependency_depth("a", deps, memo), 1u);
  EXPECT_EQ(step_dependency_depth("b", deps, memo), 2u);
  EXPECT_EQ(step_dependency_depth("c", deps, memo), 3u);
  EXPECT_EQ(step_dependency_depth("zz", deps, memo), 1u);
}

TEST(ObligationsTest, StepDependencyDepthIsCycleSafeAndIterative) {
  // The link from c back to a adds nothing while a is still being worked out, so the count is c 1,
  // b 2, a 3. A step that depends on itself stays at 1 for the same reason.
  StepDependencyMap cyclic{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"self", {"self"}}};
  StepDepthMemo memo;
  EXPECT_EQ(step_dependency_depth("a", cyclic, memo), 3u);
  EXPECT_EQ(step_dependency_depth("self", cyclic, memo), 1u);
  StepDependencyMap chain;
  // Long enough that one nested call per step would risk running out of stack. Step s0 has depth
  // 1, so s199999 must have depth 200000.
  constexpr int kSteps = 200000;
  chain["s0"] = {};
  for (int i = 1; i < kSteps; ++i) chain["s" + std::to_string(i)] = {"s" + std::to_string(i - 1)};
  // A fresh memo is needed because depths stored for one map do not hold for another.
  StepDepthMemo chain_memo;
  EXPECT_EQ(step_dependency_depth("s" + std::to_string(kSteps - 1), chain, chain_memo), std::uint64_t{kSteps});
}

}  // namespace
}  // namespace pellrun::reasoning
