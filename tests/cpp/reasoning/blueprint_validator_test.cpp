/*
 * Pins down which findings a blueprint gets, in what order and in what words. Tests alter the
 * fixture's plan as text or in memory, and findings parses the text and hands it to
 * value_findings, which runs validate_solution_blueprint and formats the result. Because whole
 * lists are compared, an extra or missing finding fails a test just as a changed message does. The
 * last tests use very deep and very long plans, and call the root, terminal and cycle queries
 * directly on a small dependency map.
 */
#include "reasoning/blueprint/blueprint_validator.h"

#include <gtest/gtest.h>

#include "blueprint_fixture.h"

namespace pellrun::reasoning {
namespace {

using testing::blueprint_text;
using testing::intent;
using testing::parse_or_die;
using testing::step;
using testing::tools;

// Gives an empty list when the plan is accepted. Takes a parsed value, so it also serves plans
// nested too deeply for the parser.
std::vector<std::string> value_findings(const json::Value& blueprint, const std::vector<std::string>& caps = tools()) {
  auto r = validate_solution_blueprint(blueprint, caps);
  if (r) return {};
  // A refusal without findings would look like a pass to the callers, so it is caught here.
  EXPECT_FALSE(r.error().empty());
  return format_diagnostic_list(r.error());
}

std::vector<std::string> findings(std::string text, const std::vector<std::string>& caps = tools()) {
  return value_findings(parse_or_die(text), caps);
}

// The valid blueprint with one member replaced (or removed when `value` is empty).
std::string with_member(const std::string& name, const std::string& value) {
  // The value is JSON text, not a plain string: a string member needs its own quotes, as in
  // "\"0\"". The result is printed again, so what the validator sees has gone through the writer
  // and a second parse.
  json::Value v = testing::valid_blueprint();
  if (value.empty()) {
    v.as_object().erase(name);
  } else {
    v.as_object().insert_or_assign(name, parse_or_die(value));
  }
  return json::to_compact_string(v);
}

TEST(BlueprintValidatorTest, ValidPlanPasses) {
  // The other tests change one thing in this plan or build on its frame, so their findings can be
  // put down to that change only while this holds.
  EXPECT_TRUE(findings(blueprint_text()).empty());
  EXPECT_EQ(validate_blueprint_signature(testing::valid_blueprint(), tools()).value(), MathDomain::Algebra);
}

TEST(BlueprintValidatorTest, EmptyObjectGivesElevenFindingsInOrder) {
  // A missing schema_version gives two findings, one for the empty string and one for the wrong
  // version. The missing obligations add none here, and neither do the graph rules, as there is no
  // steps array to examine.
  EXPECT_EQ(findings("{}"), (std::vector<std::string>{
                                "InvalidShape: schema_version must be a non-empty string",
                                "InvalidShape: schema_version must equal v1",
                                "InvalidShape: blueprint_id must be a non-empty string",
                                "InvalidShape: problem_ref must be a non-empty string",
                                "InvalidShape: normalized_goal must be a non-empty string",
                                "InvalidShape: strategy must be a non-empty string",
                                "InvalidShape: revision must be a non-negative integer",
                                "InvalidShape: math_signature must be an object",
                                "InvalidBudget: budgets must be an object with at least one published budget limit",
                                "InvalidShape: assumptions must be an array",
                                "InvalidShape: steps must be a non-empty array",
                            }));
}

TEST(BlueprintValidatorTest, NonObjectIsTheSoleFinding) {
  // The array holds two forbidden names as well, but the check for an object comes first and ends
  // the validation.
  EXPECT_EQ(findings(R"([{"chain_of_thought":"x","final_answer":1}])"),
            (std::vector<std::string>{"InvalidShape: SolutionBlueprintV1 must be a JSON object"}));
}

TEST(BlueprintValidatorTest, HiddenReasoningAndAnswerLikeNamesAnywhere) {
  // The name sits two objects below the assumptions array, so the search has to go through arrays
  // and objects alike.
  const std::string secret = with_member("assumptions", R"([{"deep":{"api_key":"k"}}])");
  EXPECT_EQ(findings(secret), (std::vector<std::string>{
                                  "PrivacyViolation: inspectable blueprints must not contain hidden chain-of-thought "
                                  "fields"}));
  const std::string answer =
      blueprint_text("[" + step("solve", "[]", "[" + intent("sympy_solve", true, R"(,"args":{"Final_ANSWER":1})") +
                     "]") + "]");
  EXPECT_EQ(findings(answer), (std::vector<std::string>{
                                  "InvalidShape: public plans and tool arguments must not smuggle answer-like "
                                  "fields"}));
  // Case-sensitive hidden list; answer-like rules on ASCII-lower-cased names.
  EXPECT_TRUE(findings(with_member("assumptions", R"([{"Chain_Of_Thought":1,"answers":2,"answer_key":3}])")).empty());
  // A name that is nothing but the suffix is refused too, whereas "answers" and "answer_key" above
  // do not end in "_answer".
  EXPECT_FALSE(findings(with_member("assumptions", R"([{"_answer":1}])")).empty());
}

TEST(BlueprintValidatorTest, AnswerLikeKeyRule) {
  for (const char* yes : {"answer", "ANSWER", "candidate", "final_answer", "x_answer", "_answer", "Expected_Answer",
                          "ground_truth"}) {
    EXPECT_TRUE(is_answer_like_key(yes)) << yes;
  }
  // Near misses: a plural, text after the word, a shortened word, the suffix with its last letter
  // missing, and the empty name.
  for (const char* no : {"answers", "answer_key", "answered", "candidates", "cand", "_answe", ""}) {
    EXPECT_FALSE(is_answer_like_key(no)) << no;
  }
}

TEST(BlueprintValidatorTest, RevisionMustBeANonNegativeInteger) {
  EXPECT_TRUE(findings(with_member("revision", "0")).empty());
  // 1.0 and 1e3 are whole numbers in value but are not written as integers, and that alone gets
  // them refused. The case also relies on with_member printing them so that they do not come back
  // as integers.
  for (const char* bad : {"-1", "1.0", "1e3", "\"0\"", "null"}) {
    EXPECT_EQ(findings(with_member("revision", bad)),
              (std::vector<std::string>{"InvalidShape: revision must be a non-negative integer"}))
        << bad;
  }
}

TEST(BlueprintValidatorTest, BudgetsNeedAPublishedLimit) {
  const std::vector<std::string> unpublished{"InvalidBudget: budgets must contain a non-negative published limit"};
  // A wall time of zero does not count as a limit while 1 does; for max_tool_calls zero is enough.
  EXPECT_EQ(findings(with_member("budgets", R"({"max_wall_time_ms":0})")), unpublished);
  // max_model_calls may be present, as it is in the fixture's plan, but does not satisfy the rule
  // by itself.
  EXPECT_EQ(findings(with_member("budgets", R"({"max_model_calls":5})")), unpublished);
  EXPECT_EQ(findings(with_member("budgets", R"({})")), unpublished);
  // Two published names, neither with a usable value: one is negative and the other is not an
  // integer.
  EXPECT_EQ(findings(with_member("budgets", R"({"max_tokens":-1,"max_nodes":1.5})")), unpublished);
  EXPECT_TRUE(findings(with_member("budgets", R"({"max_tool_calls":0})")).empty());
  EXPECT_TRUE(findings(with_member("budgets", R"({"max_wall_time_ms":1})")).empty());
  EXPECT_EQ(findings(with_member("budgets", "[]")),
            (std::vector<std::string>{"InvalidBudget: budgets must be an object with at least one published budget "
                                      "limit"}));
}

TEST(BlueprintValidatorTest, UnknownMembersAtEachLevelInNameOrder) {
  // The intent lists zeta before Alpha, while the findings come sorted by name, with upper case
  // before lower case. Levels are reported from the outside in: plan, step, intent.
  json::Value v = parse_or_die(
      blueprint_text("[" + step("s", "[]", "[" + intent("sympy_solve", true, R"(,"zeta":1,"Alpha":2)") + "]") + "]"));
  v.as_object().insert_or_assign("extra", json::Value(1));
  // parallel_group is a proper member of a tool intent but unknown on a step, so the levels must
  // keep separate lists of names.
  v.as_object().find("steps")->as_array()[0].as_object().insert_or_assign("parallel_group", json::Value("g"));
  EXPECT_EQ(value_findings(v), (std::vector<std::string>{
                             "UnknownField: unknown SolutionBlueprintV1 field extra",
                             "UnknownField step=s: unknown SolutionBlueprintV1 step field parallel_group",
                             "UnknownField step=s: unknown SolutionBlueprintV1 tool_intent field Alpha",
                             "UnknownField step=s: unknown SolutionBlueprintV1 tool_intent field zeta",
                         }));
}

TEST(BlueprintValidatorTest, EmptyStepsGiveBothNoTerminalPathFindings) {
  // An empty array has the right shape, so the graph rules answer here; a steps member that is
  // missing gets InvalidShape instead.
  EXPECT_EQ(findings(blueprint_text("[]")),
            (std::vector<std::string>{"NoTerminalPath: a blueprint requires at least one step",
                                      "NoTerminalPath: no terminal step is reachable from a root step"}));
}

TEST(BlueprintValidatorTest, GraphRules) {
  EXPECT_TRUE(findings(blueprint_text("[" + step("a") + "," + step("b", R"(["a"])") + "]")).empty());
  // A step that waits on itself is neither a root, since it has a dependency, nor terminal, since
  // something depends on it. Both findings appear, and the cycle comes second.
  EXPECT_EQ(findings(blueprint_text("[" + step("a", R"(["a"])") + "]")),
            (std::vector<std::string>{"NoTerminalPath: no terminal step is reachable from a root step",
                                      "DependencyCycle: step dependencies must form an acyclic graph"}));
  // The unknown x is reported once and does no further harm: a is still a root and b is still
  // reached from it.
  EXPECT_EQ(findings(blueprint_text("[" + step("a") + "," + step("b", R"(["a","x"])") + "]")),
            (std::vector<std::string>{"DanglingDependency step=b: dependency x is not a declared step"}));
  // A cycle beside a valid root and terminal: only the cycle finding.
  EXPECT_EQ(findings(blueprint_text("[" + step("r") + "," + step("p", R"(["q","r"])") + "," + step("q", R"(["p"])") +
                                    "," + step("t", R"(["r"])") + "]")),
            (std::vector<std::string>{"DependencyCycle: step dependencies must form an acyclic graph"}));
}

TEST(BlueprintValidatorTest, DuplicateStepKeepsTheLaterDependencyList) {
  // With the later list a waits on b, so b is the root and a the terminal step. The graph is sound
  // and the duplicate remains the only finding.
  EXPECT_EQ(findings(blueprint_text("[" + step("a") + "," + step("a", R"(["b"])") + "," + step("b") + "]")),
            (std::vector<std::string>{"DuplicateStepId step=a: step_id a is duplicated"}));
}

TEST(BlueprintValidatorTest, StringDependsOnIsDeclaredButNotRegistered) {
  std::string odd = step("a");
  // The counts 15 and 17 are the lengths of the replaced texts, name, quotes, colon and brackets
  // included.
  odd.replace(odd.find("\"depends_on\":[]"), 15, "\"depends_on\":\"x\"");
  // This wrong entry gets no finding of its own: the checks on the step end at its depends_on.
  odd.replace(odd.find("\"tool_intents\":[]"), 17, "\"tool_intents\":[3]");
  // Step a counts as declared, so b does not get a dangling dependency. It has no entry in the
  // dependency map, though, which leaves only b there, and b is no root because it waits on a.
  EXPECT_EQ(findings(blueprint_text("[" + odd + "," + step("b", R"(["a"])") + "]")),
            (std::vector<std::string>{"InvalidShape step=a: depends_on must be an array",
                                      "NoTerminalPath: no terminal step is reachable from a root step"}));
}

TEST(BlueprintValidatorTest, StepAndIntentShapes) {
  // An empty step_id ends the checks on that step, so the numeric goal is not reported.
  const std::string bad_step = R"({"step_id":"","goal":1})";
  // Capabilities are compared as written: neither the upper-case name nor the one with a leading
  // space matches. That space is why one expected message below has two spaces in a row.
  const std::string intents = "[5," + intent("SYMPY_SOLVE", true) + "," + intent(" sympy_solve", true) + "," +
                              R"({"capability":"","reason":"","input_refs":["",1],"required":"yes","parallel_group":"p",)"
                              R"("args":{},"arguments":3,"json_materialization":1,"branch_predicate":2},)" +
                              R"({"capability":"sympy_solve","reason":"r","input_refs":[],"required":false,)"
                              R"("parallel_group":"p","arguments":3,"branch_predicate":""}])";
  // Wrong entries in depends_on give one finding each, three here, while the wrong entries in
  // input_refs give one together. When args and arguments are both present only the conflict is
  // reported, and the non-object 3 is named just for the last intent, which has arguments alone.
  // That intent also shows that empty input_refs and an empty branch_predicate are accepted.
  EXPECT_EQ(findings(blueprint_text("[7," + bad_step + "," + step("s", R"([1,"",null])", intents) + "]")),
            (std::vector<std::string>{
                "InvalidShape: every step must be an object",
                "InvalidShape: step_id must be a non-empty string",
                "InvalidShape step=s: depends_on entries must be non-empty strings",
                "InvalidShape step=s: depends_on entries must be non-empty strings",
                "InvalidShape step=s: depends_on entries must be non-empty strings",
                "InvalidShape step=s: tool_intents entries must be objects",
                "UnknownCapability step=s: tool capability SYMPY_SOLVE is unavailable",
                "UnknownCapability step=s: tool capability  sympy_solve is unavailable",
                "InvalidShape step=s: reason must be a non-empty string",
                "InvalidShape step=s: tool_intent input_refs must be an array of non-empty strings",
                "InvalidShape step=s: tool_intent required must be a boolean",
                "InvalidShape step=s: tool_intent must not contain both args and arguments",
                "InvalidShape step=s: tool_intent json_materialization must be a boolean",
                "InvalidShape step=s: tool_intent branch_predicate must be a string",
                "InvalidShape step=s: tool_intents entries require a non-empty capability",
                "InvalidShape step=s: tool_intent args/arguments must be an object",
            }));
}

TEST(BlueprintValidatorTest, EmptyCapabilityListRefusesEveryIntent) {
  const std::string text = blueprint_text("[" + step("s", "[]", "[" + intent("sympy_solve", true) + "]") + "]");
  EXPECT_TRUE(findings(text).empty());
  // An empty list means that no capability is available, not that the check is switched off. The
  // same plan passes with the default list just above.
  EXPECT_EQ(findings(text, {}), (std::vector<std::string>{
                                    "UnknownCapability step=s: tool capability sympy_solve is unavailable"}));
}

TEST(BlueprintValidatorTest, MissingObligationsAndSignatureReading) {
  EXPECT_EQ(findings(with_member("verification_obligations", "[]")),
            (std::vector<std::string>{"MissingVerificationObligation: blueprint must declare at least one "
                                      "verification obligation"}));
  // The two entry points differ in strictness. The general validator lets the extra signature
  // member through, and validate_blueprint_signature, which also reads the domain, refuses it. A
  // caller that needs the domain has to use the second.
  const json::Value extra = parse_or_die(with_member("math_signature", R"({"domain":"algebra","extra":1})"));
  EXPECT_TRUE(validate_solution_blueprint(extra, tools()).has_value());
  auto sig = validate_blueprint_signature(extra, tools());
  ASSERT_FALSE(sig.has_value());
  ASSERT_EQ(sig.error().size(), 1u);
  EXPECT_EQ(sig.error()[0].code, BlueprintDiagnosticCode::InvalidMathSignature);
}

TEST(BlueprintValidatorTest, HostilePlansGiveFindingsNeverACrash) {
  // Deep nesting built in memory, far beyond the parser's limit.
  json::Value deep(json::Object{});
  // Each round moves the value built so far into a new array, so no level is copied. The result is
  // 200000 arrays around an empty object.
  for (int i = 0; i < 200000; ++i) {
    json::Array wrapper;
    wrapper.push_back(std::move(deep));
    deep = json::Value(std::move(wrapper));
  }
  json::Value v = testing::valid_blueprint();
  v.as_object().insert_or_assign("assumptions", std::move(deep));
  EXPECT_TRUE(value_findings(v).empty());
  // Replaces the nested content with a small object whose member name is refused, to show that the
  // assumptions are really searched and not skipped.
  v.as_object().find("assumptions")->as_array()[0] = json::Value(json::Object{{"token", json::Value(1)}});
  EXPECT_EQ(value_findings(v).size(), 1u);

  // A long chain and a long cycle of steps.
  std::string chain = "[" + step("s0");
  // The first step waits on the last one, c4999, which closes the chain built in the loop into a
  // ring.
  std::string cycle = "[" + step("c0", R"(["c4999"])");
  for (int i = 1; i < 5000; ++i) {
    chain += "," + step("s" + std::to_string(i), R"(["s)" + std::to_string(i - 1) + R"("])");
    cycle += "," + step("c" + std::to_string(i), R"(["c)" + std::to_string(i - 1) + R"("])");
  }
  EXPECT_TRUE(findings(blueprint_text(chain + "]")).empty());
  // Only the last finding is compared. A ring has no root and no terminal step either, and the
  // self-dependency case above shows that finding coming before the cycle.
  EXPECT_EQ(findings(blueprint_text(cycle + "]")).back(),
            "DependencyCycle: step dependencies must form an acyclic graph");

  // Wrong types everywhere.
  for (const char* text : {R"({"steps":{}})", R"({"steps":[[],null,{"step_id":[]}],"budgets":1})",
                           R"({"schema_version":"v2","revision":true,"math_signature":[],"steps":"s"})"}) {
    EXPECT_FALSE(findings(text).empty()) << text;
  }
}

TEST(BlueprintValidatorTest, ComponentQueries) {
  // Maps each step to the steps it depends on. Here a is the root, having no dependencies, and c
  // is the terminal step, since it appears in no other list.
  StepDependencyMap graph{{"a", {}}, {"b", {"a"}}, {"c", {"a", "b"}}};
  StepIdSet declared{"a", "b", "c"};
  EXPECT_TRUE(has_root_and_terminal_step(graph, declared));
  EXPECT_FALSE(has_dependency_cycle(graph));
  // Turning a around to wait on c closes the ring a, c, a.
  graph["a"] = {"c"};
  EXPECT_TRUE(has_dependency_cycle(graph));
  // With no steps there is neither a root nor a terminal step, so the answer is false and not true
  // by default.
  EXPECT_FALSE(has_root_and_terminal_step({}, {}));
}

}  // namespace
}  // namespace pellrun::reasoning
