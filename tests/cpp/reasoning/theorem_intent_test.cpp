/*
 * Checks the path of a theorem intent from the prompt that requests it, through parsing and
 * validation of the reply, to the plan of verifier obligations made from it. The prompt is
 * compared byte for byte, and its own example must parse as a valid intent. Parsing first removes
 * fences and byte order marks, then applies the record rules, then the content rules in a fixed
 * order. Most refusals come from one edit to the valid text `kValid`. Lowering then turns an
 * intent into obligations, cheap shadow checks and escalation triggers.
 */
#include "reasoning/ir/theorem_intent.h"

#include <gtest/gtest.h>

#include <string>

#include "json/writer.h"
#include "reasoning/ir/theorem_intent_lowering.h"

namespace pellrun::reasoning {
namespace {

using Kind = TheoremIntentError::Kind;

// The base for the edits below. It has tier d1, so it needs a theorem candidate, and it has an
// answer, so it needs a non-blank plan; an edit that removes one of these breaks that rule alone.
constexpr std::string_view kValid =
    R"({"schema_version":"theorem-intent-ir-v1","capability_cluster":"analysis","difficulty_tier":"d1",)"
    R"("target_type":"limit value","theorem_candidates":[{"name":"Fermat","applicability":"p prime",)"
    R"("substitution":[{"symbol":"p","value":"7"},{"symbol":"a","value":"2"}]}],)"
    R"("answer_ir":{"kind":"integer","value":"1"},"verification_plan":"check mod 7"})";

// kValid with `from` replaced by `to` (first occurrence).
std::string edit(std::string_view from, std::string_view to) {
  // `from` must occur in `kValid`: if it doesn't, find returns npos and replace throws
  // std::out_of_range, which fails the test instead of passing the text through unchanged.
  std::string s(kValid);
  s.replace(s.find(from), from.size(), to);
  return s;
}

TEST(TheoremIntentTest, PromptHasFixedPiecesAndQuotedValues) {
  // The quote and the newline show how values are inserted: the problem ref and the signature
  // become JSON string literals, while the problem text goes in unescaped.
  PlannerRequest request{"prob\"1", "Find x.\nNow.", "analysis"};
  const std::string prompt = render_theorem_intent_prompt(request);
  EXPECT_TRUE(prompt.starts_with("Produce exactly one compact public JSON TheoremIntentIR object"));
  const std::size_t shape = prompt.find("Required JSON shape: ");
  ASSERT_NE(shape, std::string::npos);
  const std::size_t example_start = shape + std::string_view("Required JSON shape: ").size();
  const std::size_t example_end = prompt.find("\nProblem ref: ");
  // Pins the length of the example object, which sits between the shape label and the problem ref.
  EXPECT_EQ(example_end - example_start, 455u);
  // The example object reads as a valid intent.
  EXPECT_TRUE(parse_theorem_intent(prompt.substr(example_start, example_end - example_start)));
  EXPECT_EQ(prompt.find("\"theorem-intent-ir-v1\" and must describe"), 231u);
  // The text before the schema version is 231 bytes, the version with its two quotes is 20 + 2 =
  // 22, and the rules up to the example are 836.
  EXPECT_EQ(example_start, 231u + 22u + 836u);
  EXPECT_TRUE(prompt.ends_with(
      "\nProblem ref: \"prob\\\"1\"\nAdvisory math signature: \"analysis\"\nProblem: Find x.\nNow."));
  // Fixed pieces 1 to 5, 7 and 9 are 1594 bytes; then the two literals and the problem.
  EXPECT_EQ(prompt.size(), 1594u + 9u + 10u + 12u);
}

// Stops right after the equals sign, where the quoted schema version is inserted.
const std::string kPromptHead =
    "Produce exactly one compact public JSON TheoremIntentIR object and nothing else. Do not "
    "solve by memorized problem id, benchmark name, answer cache, private chain-of-thought, or "
    "hidden reasoning. The object must use schema_version=";
const std::string kPromptRules =
    " and must describe theorem recognition, condition matching, substitution, risk flags, and "
    "a verification plan. Allowed capability_cluster values: algebra_discrete, analysis, complex_analysis,"
    " differential_equations, geometry_topology, probability_optimization. Allowed difficulty_tier "
    "values: d0, d1, d2, d3. Use d0/d1 only when at least one theorem candidate and a cheap verification "
    "plan are explicit. Allowed risk_flags: generator_meaning, inverse_vs_reciprocal, pole_order_vs_zero_order,"
    " open_closed, necessary_vs_sufficient, local_global_optimum, connected_vs_path_connected,"
    " compact_vs_bounded_closed, almost_everywhere_vs_everywhere, strong_vs_weak_solution, primal_vs_dual,"
    " ordered_vs_unordered_count. answer_ir is optional; include it only when the theorem substitution "
    "already determines a public answer. Required JSON shape: ";
const std::string kPromptExample =
    "{\"schema_version\":\"theorem-intent-ir-v1\",\"capability_cluster\":\"algebra_discrete\","
    "\"difficulty_tier\":\"d0\",\"domain_signals\":[],\"target_type\":\"target\",\"theorem_candidates\":[{\"name\""
    ":\"theorem_name\",\"applicability\":\"public condition\",\"substitution\":[{\"symbol\":\"n\","
    "\"value\":\"1\"}],\"required_conditions\":[]}],\"answer_ir\":{\"kind\":\"integer\",\"value\":\"1\","
    "\"domain\":\"optional domain\",\"equivalence\":\"exact\"},\"risk_flags\":[],\"verification_plan\":\"determin"
    "istic public check\"}";

TEST(TheoremIntentTest, PromptIsByteExact) {
  const PlannerRequest request{"prob\"1", "Find x.\nNow.", "analysis"};
  // Repeats the whole text from separate pieces, so a change in wording that keeps the lengths,
  // which the offset checks above can't notice, still fails here.
  EXPECT_EQ(render_theorem_intent_prompt(request),
            kPromptHead + "\"theorem-intent-ir-v1\"" + kPromptRules + kPromptExample +
                "\nProblem ref: \"prob\\\"1\"\nAdvisory math signature: \"analysis\"\nProblem: Find x.\nNow.");
}

TEST(TheoremIntentTest, ReadsFencesAndByteOrderMarks) {
  const std::string body(kValid);
  // Accepts a language tag in any case or none at all, an opening fence that is never closed, and
  // repeated byte order marks followed by blanks.
  for (const std::string& reply :
       {body, "```JSON\n" + body + "\n```", "```\n" + body + "\n```", "```json\n" + body,
        "\xEF\xBB\xBF\xEF\xBB\xBF  \n" + body}) {
    auto intent = parse_theorem_intent(reply);
    ASSERT_TRUE(intent) << reply << " -> " << intent.error().display();
    EXPECT_EQ(intent->capability_cluster, CapabilityCluster::Analysis);
    EXPECT_EQ(intent->difficulty_tier, DifficultyTier::D1);
  }
  // Refuses another language tag, a body on the fence line itself, and text after the closing
  // fence or after the object. The plain strings are spelled std::string because the elements of a
  // braced list in a range-for must share one type.
  for (const std::string& reply : {"```sql\n" + body + "\n```", "```" + body, "```json\n" + body + "\n```\nmore",
                                   std::string(), std::string("prose"), body + " trailing"}) {
    auto intent = parse_theorem_intent(reply);
    ASSERT_FALSE(intent) << reply;
    EXPECT_EQ(intent.error().kind, Kind::InvalidJson);
    EXPECT_TRUE(intent.error().display().starts_with("theorem intent is not valid JSON: ")) << intent.error().display();
  }
}

TEST(TheoremIntentTest, RecordRules) {
  // Undeclared members are skipped at every level, however deep.
  const std::string deep = std::string(300, '[') + std::string(300, ']');
  // 300 levels are beyond what a declared member may have, yet the unknown member is skipped.
  auto skipped = parse_theorem_intent(edit(R"("symbol":"p")", R"("extra":)" + deep + R"(,"symbol":"p")"));
  ASSERT_TRUE(skipped) << skipped.error().display();
  // The skipped member leaves no trace: the intent equals the one from the unedited text.
  EXPECT_EQ(*skipped, *parse_theorem_intent(kValid));
  EXPECT_TRUE(parse_theorem_intent(edit(R"("kind":"integer")", R"("kind":"integer","note":{"a":1})")));
  const std::string very_deep = std::string(100000, '[') + std::string(100000, ']');
  // The same holds at 100,000 levels, so skipping isn't bound by the nesting limit.
  EXPECT_TRUE(parse_theorem_intent(edit(R"("target_type")", R"("extra":)" + very_deep + R"(,"target_type")")));
  // Declared members nest at most 127 levels; deeper input is an error value.
  auto too_deep = parse_theorem_intent(edit(R"("verification_plan":"check mod 7")",
                                            R"("verification_plan":)" + very_deep));
  ASSERT_FALSE(too_deep);
  // The same deep text under a declared member comes back as an ordinary InvalidJson error.
  EXPECT_EQ(too_deep.error().kind, Kind::InvalidJson);

  // Enum names must match exactly, without other case or blanks. A repeated member is refused even
  // when both values are equal, and null isn't accepted for a list. Each fragment is looked for
  // inside the longer message.
  const std::pair<std::string, std::string> refused[] = {
      {edit(R"("d1")", R"("D1")"), "unknown variant `D1`"},
      {edit(R"("analysis")", R"("Analysis")"), "unknown variant `Analysis`"},
      {edit(R"("d1")", R"(" d1")"), "unknown variant ` d1`"},
      {edit(R"("target_type":"limit value")", R"("target_type":"a","target_type":"a")"),
       "duplicate field `target_type`"},
      {edit(R"("capability_cluster":"analysis",)", ""), "missing field `capability_cluster`"},
      {edit(R"("verification_plan":"check mod 7")", R"("domain_signals":null,"verification_plan":"x")"),
       "invalid type: null"},
      {R"(["theorem-intent-ir-v1","analysis","d2",[],"t"])", "struct TheoremIntentIrV1 with 9 elements"},
      {R"("text")", "struct TheoremIntentIrV1"},
  };
  for (const auto& [json, fragment] : refused) {
    auto intent = parse_theorem_intent(json);
    ASSERT_FALSE(intent) << json;
    EXPECT_NE(intent.error().display().find(fragment), std::string::npos) << intent.error().display();
  }
  // Both capability_cluster and verification_plan missing: the first named.
  auto both = parse_theorem_intent(R"({"schema_version":"theorem-intent-ir-v1","difficulty_tier":"d2","target_type":"t"})");
  // The message follows the order of the declared fields.
  EXPECT_NE(both.error().display().find("missing field `capability_cluster`"), std::string::npos);

  // An array can stand for the object when it lists all nine members in declared order; the null
  // in seventh place is answer_ir. The five-element array above is too short and is refused.
  auto positional = parse_theorem_intent(R"(["theorem-intent-ir-v1","analysis","d2",[],"t",[],null,[],"plan"])");
  ASSERT_TRUE(positional) << positional.error().display();
  EXPECT_FALSE(positional->answer_ir);
  // An enum value may also be written as an object whose one member is the variant's name, with
  // null as its value.
  auto unit = parse_theorem_intent(edit(R"("capability_cluster":"analysis")", R"("capability_cluster":{"analysis":null})"));
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->capability_cluster, CapabilityCluster::Analysis);

  auto null_answer = parse_theorem_intent(
      R"({"schema_version":"theorem-intent-ir-v1","capability_cluster":"analysis","difficulty_tier":"d2",)"
      R"("target_type":"t","answer_ir":null,"risk_flags":["open_closed","open_closed"],"verification_plan":""})");
  ASSERT_TRUE(null_answer) << null_answer.error().display();
  // Repeated risk flags are kept, unlike repeated domain_signals, which validation refuses.
  EXPECT_EQ(null_answer->risk_flags.size(), 2u);
  const std::string written = json::to_compact_string(json::to_value(*null_answer));
  // An absent answer and an empty signal list are left out of the written JSON rather than written
  // as null or [].
  EXPECT_EQ(written.find("answer_ir"), std::string::npos);
  EXPECT_EQ(written.find("domain_signals"), std::string::npos);
}

TEST(TheoremIntentTest, ValidationOrder) {
  struct Case {
    std::string json;
    std::string display;
  };
  // Each edit breaks one content rule, and the whole message is compared. The version is printed
  // as received, so its leading blank shows up as a double space. U+3000 counts as blank for
  // target_type. For the signals A, B, B, A the message names B, since its repeat is met before
  // the second A.
  const Case cases[] = {
      {edit("\"theorem-intent-ir-v1\"", "\" theorem-intent-ir-v1\""),
       "unsupported theorem intent schema version  theorem-intent-ir-v1"},
      {edit("\"limit value\"", "\" \\u3000\""), "required field target_type is empty"},
      {edit(R"("theorem_candidates":[{"name":"Fermat","applicability":"p prime","substitution":[{"symbol":"p","value":"7"},{"symbol":"a","value":"2"}]}],)",
            ""),
       "fast-path theorem intent requires at least one theorem candidate"},
      {edit("\"check mod 7\"", "\"  \""), "answer intent requires a non-empty verification plan"},
      {edit("\"target_type\"", R"("domain_signals":["A","B","B","A"],"target_type")"), "duplicate value in domain_signals: B"},
      {edit("\"name\":\"Fermat\"", "\"name\":\" \""), "required field theorem_candidates.name is empty"},
      {edit("\"p prime\"", "\"\""), "required field theorem_candidates.applicability is empty"},
      {edit("{\"symbol\":\"a\"", "{\"symbol\":\"p\""), "duplicate value in substitution.symbol: p"},
      {edit("\"value\":\"7\"", "\"value\":\"\""), "required field substitution.value is empty"},
      {edit("\"kind\":\"integer\"", "\"kind\":\"\""), "required field answer_ir.kind is empty"},
      {edit("\"value\":\"1\"", "\"value\":\" \""), "required field answer_ir.value is empty"},
  };
  for (const Case& c : cases) {
    auto intent = parse_theorem_intent(c.json);
    ASSERT_FALSE(intent) << c.json;
    EXPECT_EQ(intent.error().display(), c.display) << c.json;
  }
  // d1 without candidates and with a blank plan: the answer check comes first.
  auto answer_first = parse_theorem_intent(
      R"({"schema_version":"theorem-intent-ir-v1","capability_cluster":"analysis","difficulty_tier":"d1",)"
      R"("target_type":"t","answer_ir":{"kind":"k","value":"v"},"verification_plan":" "})");
  EXPECT_EQ(answer_first.error().kind, Kind::AnswerWithoutVerificationPlan);
  // d2 without candidates, blank plan, no answer: valid.
  EXPECT_TRUE(parse_theorem_intent(
      R"({"schema_version":"theorem-intent-ir-v1","capability_cluster":"analysis","difficulty_tier":"d2",)"
      R"("target_type":"t","verification_plan":""})"));
  // Names differing by a trailing blank are distinct; symbols may repeat across candidates.
  EXPECT_TRUE(parse_theorem_intent(
      R"({"schema_version":"theorem-intent-ir-v1","capability_cluster":"analysis","difficulty_tier":"d2",)"
      R"("target_type":"t","verification_plan":"","theorem_candidates":[)"
      R"({"name":"A","applicability":"x","substitution":[{"symbol":"p","value":"1"}]},)"
      R"({"name":"A ","applicability":"x","substitution":[{"symbol":"p","value":"1"}]}]})"));
}

TEST(TheoremIntentTest, TablesAndNames) {
  EXPECT_EQ(recommended_verifiers_for_cluster(CapabilityCluster::ProbabilityOptimization),
            (std::vector<std::string>{"z3", "sympy", "numeric", "llm_prm"}));
  // Not every risk flag has a cheap shadow check; OpenClosed gives none.
  EXPECT_FALSE(risk_flag_shadow(AmbiguityKind::OpenClosed));
  auto shadow = risk_flag_shadow(AmbiguityKind::PrimalVsDual);
  ASSERT_TRUE(shadow);
  // The id uses the display name in lower case, "primalvsdual", and not the wire name with
  // underscores.
  EXPECT_EQ(shadow->shadow_id, "risk:primalvsdual:shadow");
  EXPECT_EQ(shadow->public_input_summary, "risk_flag=PrimalVsDual");
  // Two spellings exist for each value: the display name goes into messages and summaries, the
  // wire name into JSON.
  EXPECT_EQ(display_name(AmbiguityKind::PoleOrderVsZeroOrder), "PoleOrderVsZeroOrder");
  EXPECT_EQ(wire_name(AmbiguityKind::PoleOrderVsZeroOrder), "pole_order_vs_zero_order");
  EXPECT_EQ(display_name(DifficultyTier::D1), "D1");
}

TEST(TheoremIntentLoweringTest, CandidateSubstitutionAndPlan) {
  auto intent = parse_theorem_intent(kValid);
  ASSERT_TRUE(intent);
  const TheoremVerificationPlan plan = lower_theorem_intent(*intent);
  EXPECT_EQ(plan.schema_version, "theorem-intent-lowering-v1");
  // One candidate gives an obligation for its conditions and one for its substitution; the
  // verification plan adds the third.
  ASSERT_EQ(plan.verifier_obligations.size(), 3u);
  EXPECT_EQ(plan.verifier_obligations[0].obligation_id, "theorem:0:conditions");
  EXPECT_EQ(plan.verifier_obligations[0].criterion,
            "Check theorem applicability and required conditions before using: p prime");
  // Substitutions are listed in the order they were given, followed by the target type.
  EXPECT_EQ(plan.verifier_obligations[1].criterion,
            "Check public theorem substitution [p=7, a=2] is type-correct and preserves the target limit value");
  EXPECT_EQ(plan.verifier_obligations[2].obligation_id, "intent:verification_plan");
  for (const auto& o : plan.verifier_obligations) {
    // Without risk flags, the obligations of the candidate and of the plan all get the same
    // verifier list.
    EXPECT_EQ(o.recommended_verifiers, (std::vector<std::string>{"sympy", "numeric", "llm_prm"}));
  }
  ASSERT_EQ(plan.cheap_tool_shadow.size(), 1u);
  EXPECT_EQ(plan.cheap_tool_shadow[0].shadow_id, "cluster:analysis:symbolic_numeric_consistency");
  EXPECT_EQ(plan.cheap_tool_shadow[0].public_input_summary,
            "target_type=limit value; theorem_candidates=[Fermat]; verification_plan=check mod 7");
  // A d1 intent with an answer and without risk flags gives no reason to escalate.
  EXPECT_TRUE(plan.escalation_triggers.empty());
  EXPECT_FALSE(plan.full_blueprint_required);

  // Removing just the answer adds one trigger, and that makes the full blueprint required.
  intent->answer_ir.reset();
  const auto without_answer = lower_theorem_intent(*intent);
  EXPECT_EQ(without_answer.escalation_triggers, (std::vector<std::string>{"answer_ir_absent"}));
  EXPECT_TRUE(without_answer.full_blueprint_required);
}

TEST(TheoremIntentLoweringTest, RiskFlagsShadowsAndTriggers) {
  // Built by hand instead of parsed, so the content rules aren't applied, and the fields left
  // unset stay empty.
  contracts::TheoremIntentIrV1 intent;
  intent.schema_version = "theorem-intent-ir-v1";
  intent.capability_cluster = CapabilityCluster::ProbabilityOptimization;
  intent.difficulty_tier = DifficultyTier::D3;
  intent.target_type = "t";
  // PrimalVsDual appears twice on purpose: the obligations repeat it, the shadow checks don't.
  intent.risk_flags = {AmbiguityKind::OpenClosed, AmbiguityKind::PrimalVsDual, AmbiguityKind::PrimalVsDual,
                       AmbiguityKind::LocalGlobalOptimum};
  const auto plan = lower_theorem_intent(intent);
  // The triggers come in a fixed order: tier, absent answer, risk flags.
  EXPECT_EQ(plan.escalation_triggers,
            (std::vector<std::string>{"difficulty_tier_requires_method_diversity_or_search", "answer_ir_absent",
                                      "risk_flags_require_targeted_checks"}));
  // The plan gives one obligation and the four flags one each; there are no candidates to add
  // more.
  ASSERT_EQ(plan.verifier_obligations.size(), 5u);
  EXPECT_EQ(plan.verifier_obligations[0].obligation_id, "intent:verification_plan");
  // The plan's obligation is made even when the plan is empty, with an empty criterion.
  EXPECT_EQ(plan.verifier_obligations[0].criterion, "");
  EXPECT_EQ(plan.verifier_obligations[1].obligation_id, "risk:openclosed");
  EXPECT_EQ(plan.verifier_obligations[1].source, "OpenClosed");
  // A risk flag brings its own verifiers: lean4 isn't in the list for the probability_optimization
  // cluster.
  EXPECT_EQ(plan.verifier_obligations[1].recommended_verifiers, (std::vector<std::string>{"lean4", "llm_prm"}));
  EXPECT_EQ(plan.verifier_obligations[2].obligation_id, "risk:primalvsdual");
  EXPECT_EQ(plan.verifier_obligations[3], plan.verifier_obligations[2]);
  // One check comes from the cluster, one from PrimalVsDual despite its two entries, and one from
  // LocalGlobalOptimum; OpenClosed adds none.
  ASSERT_EQ(plan.cheap_tool_shadow.size(), 3u);
  EXPECT_EQ(plan.cheap_tool_shadow[0].shadow_id, "cluster:probability_optimization:feasibility_dual");
  EXPECT_EQ(plan.cheap_tool_shadow[0].public_input_summary, "target_type=t; theorem_candidates=[]; verification_plan=");
  EXPECT_EQ(plan.cheap_tool_shadow[1].shadow_id, "risk:primalvsdual:shadow");
  EXPECT_EQ(plan.cheap_tool_shadow[2].shadow_id, "risk:localglobaloptimum:shadow");
  // The JSON form writes every member, lists included when empty.
  const std::string text = json::to_compact_string(json::to_value(plan));
  // The JSON uses the wire name in snake case, not the display name.
  EXPECT_NE(text.find(R"("capability_cluster":"probability_optimization")"), std::string::npos);
  EXPECT_NE(text.find(R"("full_blueprint_required":true)"), std::string::npos);
}

}  // namespace
}  // namespace pellrun::reasoning
