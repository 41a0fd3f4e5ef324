// Blueprint documents shared by the reasoning tests.
#pragma once

#include <string>
#include <vector>

#include "json/parser.h"
#include "json/value.h"

namespace pellrun::reasoning::testing {

// A valid one-step plan; `steps_json` replaces the steps array when given.
inline std::string blueprint_text(const std::string& steps_json = "") {
  // An empty string selects the default step. To get a plan with no steps, pass "[]", which is not
  // empty and is inserted as given.
  const std::string steps = steps_json.empty()
                                ? R"([{"step_id":"solve","goal":"derive the answer","depends_on":[],"method":"direct",)"
                                  R"("expected_artifact":"candidate","tool_intents":[],"completion_condition":"done",)"
                                  R"("fallback":"check manually"}])"
                                : steps_json;
  return R"({"schema_version":"v1","blueprint_id":"bp-1","problem_ref":"problem:1","revision":0,)"
         R"("math_signature":{"domain":"algebra"},"normalized_goal":"find x","assumptions":[],"strategy":"direct",)"
         R"("steps":)" +
         steps +
         R"(,"verification_obligations":[{"obligation_id":"correctness","description":"check"}],)"
         R"("budgets":{"max_model_calls":2,"max_tool_calls":1,"max_nodes":8}})";
}

// Throws on malformed text, which GoogleTest reports as a failure of the running test. Meant for
// input that has to parse; refusals by the parser are tested through parse_blueprint_json.
inline json::Value parse_or_die(const std::string& text) {
  auto v = json::parse(text);
  if (!v) throw std::runtime_error(v.error().message() + " in " + text);
  return std::move(*v);
}

// Inside pellrun::reasoning the name testing finds this namespace and not GoogleTest's own, so
// tests there can write testing::valid_blueprint().
inline json::Value valid_blueprint() { return parse_or_die(blueprint_text()); }

// A step object text.
inline std::string step(const std::string& id, const std::string& depends_on = "[]",
                        const std::string& tool_intents = "[]") {
  // The last two arguments are JSON array texts, brackets included, and the id is inserted without
  // escaping. The completion condition is derived from the id, so step "a" gets "c-a".
  return R"({"step_id":")" + id + R"(","goal":"g","depends_on":)" + depends_on +
         R"(,"method":"m","expected_artifact":"a","tool_intents":)" + tool_intents +
         R"(,"completion_condition":"c-)" + id + R"(","fallback":"f"})";
}

// The extra text goes in just before the closing brace, so it must begin with a comma, as in
// ,"args":{"e":"x=1"}.
inline std::string intent(const std::string& capability, bool required, const std::string& extra = "") {
  return R"({"capability":")" + capability + R"(","reason":"r","input_refs":["problem_text"],"required":)" +
         (required ? "true" : "false") + R"(,"parallel_group":"serial")" + extra + "}";
}

// Built once on first use and returned by reference. C++ makes that first initialisation
// thread-safe, so threads may share the list.
inline const std::vector<std::string>& tools() {
  static const std::vector<std::string> t{"sympy_solve", "pari_gcd", "z3_prove"};
  return t;
}

}  // namespace pellrun::reasoning::testing
