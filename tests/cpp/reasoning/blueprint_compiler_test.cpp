/*
 * Checks how a blueprint, a JSON plan of steps, is turned into an execution graph of nodes and
 * edges. The tests build plan text with the fixture helpers, parse it, pass it to
 * compile_blueprint_graph with the fixture's capability list, and read the resulting JSON graph
 * back through ids, edge_texts and node. Expected lists are compared whole, so node order, edge
 * numbering and slot order are part of what is fixed here. Plans that break a rule must come back
 * as a Validation error instead of a graph, and the hash tests tie graph_hash to the content of
 * the finished document.
 */
#include "reasoning/blueprint/blueprint_compiler.h"

#include <gtest/gtest.h>

#include <thread>

#include "blueprint_fixture.h"
#include "json/writer.h"

namespace pellrun::reasoning {
namespace {

using testing::blueprint_text;
using testing::intent;
using testing::parse_or_die;
using testing::step;
using testing::tools;

// Compiles a plan that is expected to be valid. ADD_FAILURE records the error text but does not
// stop the test, so after a failure the caller goes on with a default-constructed value.
json::Value compile(const std::string& text) {
  auto g = compile_blueprint_graph(parse_or_die(text), tools());
  if (!g) ADD_FAILURE() << g.error().display();
  return g ? std::move(*g) : json::Value();
}

// Collects one string member from the entries of a top-level array, in array order. The results of
// find are dereferenced unchecked, so both the list and the member must exist.
std::vector<std::string> ids(const json::Value& graph, const char* list, const char* member) {
  std::vector<std::string> out;
  for (const auto& e : graph.find(list)->as_array()) out.push_back(e.find(member)->as_string());
  return out;
}

// Flattens each edge to one line such as "edge-1 a:reason:0 -> a:tool:0 success", so that a
// mismatch in numbering, direction or status shows up in a single comparison.
std::vector<std::string> edge_texts(const json::Value& graph) {
  std::vector<std::string> out;
  for (const auto& e : graph.find("edges")->as_array()) {
    out.push_back(e.find("edge_id")->as_string() + " " + e.find("from")->as_string() + " -> " +
                  e.find("to")->as_string() + " " + e.find("on_status")->as_string());
  }
  return out;
}

// Returns a reference into the graph passed in, so that graph must outlive the result. Callers
// keep it in a local for this reason.
const json::Value& node(const json::Value& graph, const std::string& id) {
  for (const auto& n : graph.find("nodes")->as_array()) {
    if (n.find("node_id")->as_string() == id) return n;
  }
  // Static because the function returns a reference: a plain local would be gone by the time the
  // caller reads it.
  static const json::Value none;
  ADD_FAILURE() << "no node " << id;
  return none;
}

std::string strings(const json::Value& v) { return json::to_compact_string(v); }

TEST(BlueprintCompilerTest, OneStepWithoutTools) {
  const std::string s = step("solve");
  const json::Value g = compile(blueprint_text("[" + s + "]"));
  // A step without tools gives one reasoning node and one verification node. The last two nodes
  // are shared by the whole graph and come after the nodes of the steps.
  EXPECT_EQ(ids(g, "nodes", "node_id"),
            (std::vector<std::string>{"solve:reason:0", "solve:verify:0", "verify:terminal", "synthesize:final"}));
  EXPECT_EQ(edge_texts(g), (std::vector<std::string>{
                               "edge-1 solve:reason:0 -> solve:verify:0 success",
                               "edge-2 solve:verify:0 -> verify:terminal success",
                               "edge-3 verify:terminal -> synthesize:final success",
                           }));
  EXPECT_EQ(strings(*g.find("entry_nodes")), R"(["solve:reason:0"])");
  // The terminal node of the graph is the synthesis node, not verify:terminal, which still has a
  // successor.
  EXPECT_EQ(strings(*g.find("terminal_nodes")), R"(["synthesize:final"])");
  EXPECT_EQ(g.find("graph_id")->as_string(), "graph:bp-1");
  EXPECT_EQ(g.find("blueprint_ref")->as_string(), "bp-1");
  const json::Value& r0 = node(g, "solve:reason:0");
  EXPECT_EQ(strings(*r0.find("output_slots")), R"(["artifact:solve"])");
  EXPECT_EQ(r0.find("reason_phase")->as_string(), "candidate");
  EXPECT_EQ(r0.find("method")->as_string(), "m");
  // Without tool intents the member is absent altogether, not present as an empty object.
  EXPECT_EQ(r0.find("declared_tool_arguments"), nullptr);
  // The terminal check reads the step's verification first, then its artifact, then the
  // obligations. The id "correctness" and the condition "c-solve" both come from the fixture's
  // texts.
  const json::Value& terminal = node(g, "verify:terminal");
  EXPECT_EQ(strings(*terminal.find("input_refs")),
            R"(["verification:solve","artifact:solve","obligation:correctness"])");
  EXPECT_EQ(terminal.find("completion_condition")->as_string(), "c-solve");
  EXPECT_EQ(strings(*node(g, "synthesize:final").find("input_refs")),
            R"(["verification:terminal","artifact:solve"])");
  EXPECT_EQ(node(g, "synthesize:final").find("retry_policy")->find("max_attempts")->as_u64(), 1u);
  // The fixture writes max_tool_calls before max_nodes, yet the node's copy prints them in name
  // order.
  EXPECT_EQ(strings(*r0.find("budget")), R"({"max_model_calls":2,"max_nodes":8,"max_tool_calls":1})");
}

TEST(BlueprintCompilerTest, RequiredAndOptionalTools) {
  const std::string intents = "[" + intent("sympy_solve", true, R"(,"args":{"e":"x=1"})") + "," +
                              intent("pari_gcd", false, R"(,"arguments":{"a":[4,6]})") + "]";
  // The first intent is made to list its own argument slot already. The compiler adds that slot to
  // a tool's inputs itself, so this checks that it is not listed twice.
  std::string with_own_slot = intents;
  // The find hits the first intent only, and 16 is the length of the replaced text: 12 letters,
  // two quotes and two brackets.
  with_own_slot.replace(with_own_slot.find(R"(["problem_text"])"), 16,
                        R"(["problem_text","tool_arguments:sympy_solve:a:0"])");
  const json::Value g = compile(blueprint_text("[" + step("a", "[]", with_own_slot) + "," + step("b", R"(["a"])") + "]"));
  // Tools split a step's reasoning in two: a:reason:0 plans before the tools and a:reason:1
  // concludes after them. Step b has no tools and keeps a single reasoning node.
  EXPECT_EQ(ids(g, "nodes", "node_id"),
            (std::vector<std::string>{"a:reason:0", "a:tool:0", "a:tool:1", "a:reason:1", "a:verify:0", "b:reason:0",
                                      "b:verify:0", "verify:terminal", "synthesize:final"}));
  // Edges inside the steps are numbered first, then the edge for the dependency of b on a, then
  // those to the shared nodes. The optional tool a:tool:1 has a failure edge as well as a success
  // edge to a:reason:1, so the step can go on without its result, while the required a:tool:0 has
  // only the success edge.
  EXPECT_EQ(edge_texts(g), (std::vector<std::string>{
                               "edge-1 a:reason:0 -> a:tool:0 success",
                               "edge-2 a:reason:0 -> a:tool:1 success",
                               "edge-3 a:tool:0 -> a:reason:1 success",
                               "edge-4 a:tool:1 -> a:reason:1 success",
                               "edge-5 a:tool:1 -> a:reason:1 failure",
                               "edge-6 a:reason:1 -> a:verify:0 success",
                               "edge-7 b:reason:0 -> b:verify:0 success",
                               "edge-8 a:verify:0 -> b:reason:0 success",
                               "edge-9 b:verify:0 -> verify:terminal success",
                               "edge-10 verify:terminal -> synthesize:final success",
                           }));
  const json::Value& r0 = node(g, "a:reason:0");
  EXPECT_EQ(r0.find("reason_phase")->as_string(), "pre_tool_plan");
  EXPECT_EQ(r0.find("method")->as_string(), "m");
  // Slots follow the order of the intents, and the number at the end is the intent's position
  // within the step.
  EXPECT_EQ(strings(*r0.find("output_slots")),
            R"(["plan:a","tool_arguments:sympy_solve:a:0","tool_arguments:pari_gcd:a:1"])");
  // Both spellings, args and arguments, end up here. Members print in name order, so pari_gcd
  // comes before sympy_solve although its intent is the second one.
  EXPECT_EQ(strings(*r0.find("declared_tool_arguments")),
            R"({"tool_arguments:pari_gcd:a:1":{"a":[4,6]},"tool_arguments:sympy_solve:a:0":{"e":"x=1"}})");
  EXPECT_EQ(r0.find("declared_tool_arguments_source")->as_string(), "solution_blueprint_public_tool_intents");
  const json::Value& t0 = node(g, "a:tool:0");
  EXPECT_EQ(strings(*t0.find("input_refs")), R"(["problem_text","tool_arguments:sympy_solve:a:0"])");
  EXPECT_EQ(strings(*t0.find("output_slots")), R"(["observation:sympy_solve:a:0"])");
  // A required tool aborts on failure, which matches its missing failure edge. The optional tool
  // below continues to the reasoning node instead.
  EXPECT_EQ(t0.find("failure_policy")->find("action")->as_string(), "abort");
  EXPECT_EQ(t0.find("retry_policy")->find("max_attempts")->as_u64(), 2u);
  const json::Value& t1 = node(g, "a:tool:1");
  EXPECT_EQ(strings(*t1.find("input_refs")), R"(["problem_text","tool_arguments:pari_gcd:a:1"])");
  // Only the optional tool owns a failure slot. It gives the later reasoning node something to
  // read when there is no observation.
  EXPECT_EQ(strings(*t1.find("output_slots")), R"(["observation:pari_gcd:a:1","failure:pari_gcd:a:1"])");
  EXPECT_EQ(t1.find("failure_policy")->find("action")->as_string(), "continue_to_reason");
  const json::Value& r1 = node(g, "a:reason:1");
  // The second reasoning node reads the plan, then the slots of each tool in intent order, the
  // failure slot included.
  EXPECT_EQ(strings(*r1.find("input_refs")),
            R"(["plan:a","observation:sympy_solve:a:0","observation:pari_gcd:a:1","failure:pari_gcd:a:1"])");
  EXPECT_EQ(r1.find("reason_phase")->as_string(), "post_tool_candidate");
  EXPECT_EQ(r1.find("candidate_contract")->as_string(), "derive_explicit_candidate_from_committed_observations");
  // The method belongs to the planning node alone and is not repeated after the tools have run.
  EXPECT_EQ(r1.find("method"), nullptr);
  // A dependency is also a data path: b starts from the artifact of a, in addition to the edge
  // from a:verify:0.
  EXPECT_EQ(strings(*node(g, "b:reason:0").find("input_refs")), R"(["artifact:a"])");
  // Step b is the only one that no other step depends on, so the terminal check is attributed to
  // it.
  EXPECT_EQ(node(g, "verify:terminal").find("source_step_id")->as_string(), "b");
  EXPECT_EQ(strings(*g.find("entry_nodes")), R"(["a:reason:0"])");
}

// The minimum is two nodes for each step plus the two shared ones: one step gives 2 + 2 = 4 and
// three steps give 6 + 2 = 8.
TEST(BlueprintCompilerTest, MinimumGraphNodesIsTheGraphWithoutTools) {
  const std::string tool = "[" + intent("sympy_solve", true) + "]";
  struct Case {
    std::string steps;
    std::size_t minimum;
  };
  const std::vector<Case> cases = {
      {"[" + step("a") + "]", 4},
      {"[" + step("a") + "," + step("b", R"(["a"])") + "," + step("c", R"(["b"])") + "]", 8},
      // Tools add nodes; the minimum counts none of them.
      {"[" + step("a", "[]", tool) + "]", 4},
  };
  for (const Case& c : cases) {
    const json::Value blueprint = parse_or_die(blueprint_text(c.steps));
    EXPECT_EQ(minimum_graph_nodes(blueprint), c.minimum) << c.steps;
    const json::Value g = compile(blueprint_text(c.steps));
    // One intent adds two nodes, the tool itself and the second reasoning node. The case is
    // recognised by the capability name in its text, so a new case with another tool or with
    // several intents needs this count changed.
    const std::size_t tool_nodes = c.steps.find("sympy_solve") == std::string::npos ? 0 : 2;
    EXPECT_EQ(g.find("nodes")->as_array().size(), c.minimum + tool_nodes) << c.steps;
  }
  // Only the step count is read, valid or not.
  EXPECT_EQ(minimum_graph_nodes(parse_or_die(R"({"steps":[1,2,3]})")), 8U);
  // Steps that are not an array, or a document that is not an object, count as zero steps and
  // leave just the two shared nodes.
  EXPECT_EQ(minimum_graph_nodes(parse_or_die(R"({"steps":{}})")), 2U);
  EXPECT_EQ(minimum_graph_nodes(parse_or_die("[]")), 2U);
}

TEST(BlueprintCompilerTest, ArgsThatAreNotAnObjectDeclareNothing) {
  const std::string intents = "[" + intent("sympy_solve", true, R"(,"args":3)") + "]";
  // The validator refuses args that are not an object.
  auto refused = compile_blueprint_graph(parse_or_die(blueprint_text("[" + step("a", "[]", intents) + "]")), tools());
  ASSERT_FALSE(refused.has_value());
  // The printed form gives the number of findings, not their texts.
  EXPECT_EQ(refused.error().display(), "blueprint validation failed with 1 diagnostic(s)");
}

TEST(BlueprintCompilerTest, HashIsStableAcrossRunsMemberOrderAndThreads) {
  const std::string text = blueprint_text("[" + step("a", "[]", "[" + intent("sympy_solve", false) + "]") + "," +
                                          step("b", R"(["a"])") + "," + step("c", R"(["a"])") + "]");
  const json::Value g = compile(text);
  const std::string hash = g.find("graph_hash")->as_string();
  ASSERT_EQ(hash.size(), 64u);
  // The graph passed in already carries its own graph_hash member. Getting the same value again
  // shows that this member is left out of what is hashed, so a stored graph can be checked as it
  // stands.
  EXPECT_EQ(graph_hash(g), hash);
  // The same document read from text with its members in another order.
  json::Value reordered = parse_or_die(text);
  std::string reversed = "{";
  const auto& members = reordered.as_object();
  // Walks backwards by stepping down before reading, since end() cannot be dereferenced. The comma
  // is dropped after the member that was first, which is now written last. Keys are written
  // without escaping, which works because the top-level names are plain.
  for (auto it = members.end(); it != members.begin();) {
    --it;
    reversed += "\"" + it->key + "\":" + json::to_compact_string(it->value) + (it == members.begin() ? "" : ",");
  }
  reversed += "}";
  EXPECT_EQ(json::to_compact_string(compile(reversed)), json::to_compact_string(g));

  // Sized before any thread starts, so the references the threads hold stay valid, and each thread
  // writes only its own element.
  std::vector<std::string> results(8);
  {
    // The inner scope matters: std::jthread joins in its destructor, so all eight threads have
    // finished before the results are read below.
    std::vector<std::jthread> threads;
    for (auto& r : results) {
      threads.emplace_back([&r, &text] { r = json::to_compact_string(compile(text)); });
    }
  }
  for (const auto& r : results) EXPECT_EQ(r, json::to_compact_string(g));

  json::Value changed = g;
  // Changing a single member of a single node must change the hash. The old graph_hash still
  // stored in the copy has no influence.
  changed.as_object().find("nodes")->as_array()[0].as_object().insert_or_assign("kind", json::Value("x"));
  EXPECT_NE(graph_hash(changed), hash);
}

TEST(BlueprintCompilerTest, ValidationFindingsComeFirst) {
  auto invalid = compile_blueprint_graph(parse_or_die("{}"), tools());
  ASSERT_FALSE(invalid.has_value());
  EXPECT_EQ(invalid.error().kind, BlueprintCompileError::Kind::Validation);
  // The same eleven findings that the validator tests list for an empty object. The compiler
  // passes them on and builds no graph.
  EXPECT_EQ(invalid.error().display(), "blueprint validation failed with 11 diagnostic(s)");
  auto cycle = compile_blueprint_graph(
      parse_or_die(blueprint_text("[" + step("a", R"(["b"])") + "," + step("b", R"(["a"])") + "]")), tools());
  ASSERT_FALSE(cycle.has_value());
  EXPECT_EQ(cycle.error().kind, BlueprintCompileError::Kind::Validation);
}

TEST(BlueprintCompilerTest, ObligationReferencesByIdOrPosition) {
  json::Value bp = parse_or_die(blueprint_text());
  // The validator accepts these entries although one has an empty id and one is a number, so the
  // compiler has to name them itself. It falls back to the position counted from zero: the empty
  // id becomes obligation:index:1 and the 3 becomes obligation:index:2.
  bp.as_object().insert_or_assign("verification_obligations",
                                  parse_or_die(R"([{"obligation_id":"o1"},{"obligation_id":""},3])"));
  auto g = compile_blueprint_graph(bp, tools());
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(strings(*node(*g, "verify:terminal").find("input_refs")),
            R"(["verification:solve","artifact:solve","obligation:o1","obligation:index:1","obligation:index:2"])");
}

// A plan that exercises every rule at once: tool intents with and without
// arguments (args and the second spelling), an intent whose input_refs
// already hold its own argument slot, optional intents, a dependency on two
// steps, two entry steps, and obligations with and without usable ids. The
// expected hash was computed by an independent implementation of the graph
// document and its four-lane hash.
TEST(BlueprintCompilerTest, RichPlanHashesToItsReferenceValue) {
  const std::string text = R"({"schema_version":"v1","blueprint_id":"bp-9","problem_ref":"p","revision":3,)"
      R"("math_signature":{"domain":"algebra"},"normalized_goal":"g","assumptions":["é"],"strategy":"s","steps":[)"
      R"({"step_id":"a","goal":"g","depends_on":[],"method":"m1 \u0001 \"q\"","expected_artifact":"x","tool_intents":[)"
      R"({"capability":"sympy_solve","reason":"r","input_refs":["problem_text","tool_arguments:sympy_solve:a:0"],)"
      R"("required":true,"parallel_group":"p","args":{"equation":"x-1","var":"x"}},)"
      R"({"capability":"pari_gcd","reason":"r","input_refs":[],"required":false,"parallel_group":"p",)"
      R"("arguments":{"a":1,"b":2}}],"completion_condition":"c-a","fallback":"f"},)"
      R"({"step_id":"b","goal":"g","depends_on":["a"],"method":"m","expected_artifact":"x","tool_intents":[],)"
      R"("completion_condition":"c-b","fallback":"f"},)"
      R"({"step_id":"c","goal":"g","depends_on":[],"method":"m","expected_artifact":"x","tool_intents":[)"
      R"({"capability":"pari_gcd","reason":"r","input_refs":["q"],"required":false,"parallel_group":"p"}],)"
      R"("completion_condition":"c-c","fallback":"f"},)"
      R"({"step_id":"d","goal":"g","depends_on":["a","c"],"expected_artifact":"x","method":"m2","tool_intents":[],)"
      R"("completion_condition":"c-d","fallback":"f"}],)"
      R"("verification_obligations":[{"obligation_id":"o1"},{"description":"x"},"str",{"obligation_id":""}],)"
      R"("budgets":{"max_nodes":8,"max_tokens":100}})";
  const json::Value g = compile(text);
  // The hash covers the whole graph document, so any change to node members, slot names, edge
  // numbering or order breaks this line. The counts and lists below help to narrow down what has
  // moved.
  EXPECT_EQ(g.find("graph_hash")->as_string(), "9489c77fa24ed8a6d5421c0fefe8c908b20f4c85fe7e8776212fda41b8073074");
  // Step a has two tools and gives 5 nodes, c has one and gives 4, b and d give 2 each, which
  // makes 13 plus the two shared nodes.
  EXPECT_EQ(g.find("nodes")->as_array().size(), 15u);
  // Inside the steps there are 6 edges for a, 4 for c and 1 each for b and d. Three dependencies,
  // two final steps and the edge to synthesis add 6 more: 12 + 6 = 18.
  EXPECT_EQ(g.find("edges")->as_array().size(), 18u);
  EXPECT_EQ(strings(*g.find("entry_nodes")), R"(["a:reason:0","c:reason:0"])");
  // Both b and d are final steps. All verifications are listed before all artifacts, not paired
  // step by step.
  EXPECT_EQ(strings(*node(g, "verify:terminal").find("input_refs")),
            R"(["verification:b","verification:d","artifact:b","artifact:d","obligation:o1",)"
            R"("obligation:index:1","obligation:index:2","obligation:index:3"])");
}

TEST(BlueprintCompilerTest, HostilePlansNeverCrash) {
  // Budgets nested far beyond the parser's depth, built in memory: copied
  // into every node and hashed without recursion.
  json::Value deep(json::Object{{"max_nodes", json::Value(1)}});
  for (int i = 0; i < 100000; ++i) {
    json::Object wrapper;
    // Repeated at each level so that the outermost object, the one read as budgets, holds a
    // published limit and passes validation.
    wrapper.insert_or_assign("max_nodes", json::Value(1));
    wrapper.insert_or_assign("nested", std::move(deep));
    deep = json::Value(std::move(wrapper));
  }
  json::Value bp = testing::valid_blueprint();
  bp.as_object().insert_or_assign("budgets", std::move(deep));
  auto g = compile_blueprint_graph(bp, tools());
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(g->find("graph_hash")->as_string(), graph_hash(*g));

  // A wide plan: 2000 steps in a chain, each with a tool intent.
  std::string steps = "[" + step("s0", "[]", "[" + intent("sympy_solve", false) + "]");
  for (int i = 1; i < 2000; ++i) {
    // Each step depends on the one before it, which makes the dependency path 2000 steps long. The
    // required and the optional intent both give four nodes per step, hence 2000 * 4 + 2.
    steps += "," + step("s" + std::to_string(i), R"(["s)" + std::to_string(i - 1) + R"("])",
                        "[" + intent("pari_gcd", true) + "]");
  }
  auto wide = compile_blueprint_graph(parse_or_die(blueprint_text(steps + "]")), tools());
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(wide->find("nodes")->as_array().size(), 2000u * 4 + 2);

  // Wrong types everywhere: findings, never a crash.
  for (const char* text : {"[]", "3", R"({"steps":[1,[2],{"step_id":{}}]})", R"({"steps":{"a":1},"budgets":[]})"}) {
    auto r = compile_blueprint_graph(parse_or_die(text), tools());
    ASSERT_FALSE(r.has_value()) << text;
    EXPECT_EQ(r.error().kind, BlueprintCompileError::Kind::Validation);
  }
}

}  // namespace
}  // namespace pellrun::reasoning
