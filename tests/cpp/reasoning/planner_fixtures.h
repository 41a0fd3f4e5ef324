// Blueprint texts shared by the planner tests: a valid plan built from small
// pieces, so each test states only what differs.
#pragma once

#include <string>
#include <string_view>

#include "json/parser.h"
#include "json/value.h"

namespace pellrun::reasoning::testing {

inline std::string step_text(std::string_view id, std::string_view depends = "[]", std::string_view intents = "[]") {
  return std::string(R"({"step_id":")") + std::string(id) + R"(","goal":"g","depends_on":)" + std::string(depends) +
         R"(,"method":"m","expected_artifact":"a","tool_intents":)" + std::string(intents) +
         R"(,"completion_condition":"c","fallback":"f"})";
}

inline constexpr std::string_view kDefaultBudgets =
    R"({"max_model_calls":2,"max_tool_calls":0,"max_verifier_calls":1,"max_nodes":5})";

inline std::string plan_text(std::string_view steps, std::string_view domain = "algebra",
                             std::string_view budgets = kDefaultBudgets, std::string_view id = "bp-1") {
  return std::string(R"({"schema_version":"v1","blueprint_id":")") + std::string(id) +
         R"(","problem_ref":"p1","revision":0,"math_signature":{"domain":")" + std::string(domain) +
         R"("},"normalized_goal":"g","assumptions":[],"strategy":"s","steps":[)" + std::string(steps) +
         R"(],"verification_obligations":[{"obligation_id":"check","description":"d"}],"budgets":)" +
         std::string(budgets) + "}";
}

inline json::Value plan(std::string_view steps, std::string_view domain = "algebra",
                        std::string_view budgets = kDefaultBudgets, std::string_view id = "bp-1") {
  auto v = json::parse(plan_text(steps, domain, budgets, id));
  return v ? std::move(*v) : json::Value();
}

}  // namespace pellrun::reasoning::testing
