// Blueprint texts shared by the planner tests: a valid plan built from small
// pieces, so each test states only what differs.
#pragma once

#include <string>
#include <string_view>

#include "json/parser.h"
#include "json/value.h"

namespace pellrun::reasoning::testing {

// The arguments are pasted into raw JSON. The id lands between quotes without escaping, so it must
// hold no quote or backslash, while depends and intents must be whole JSON arrays such as ["a"].
inline std::string step_text(std::string_view id, std::string_view depends = "[]", std::string_view intents = "[]") {
  return std::string(R"({"step_id":")") + std::string(id) + R"(","goal":"g","depends_on":)" + std::string(depends) +
         R"(,"method":"m","expected_artifact":"a","tool_intents":)" + std::string(intents) +
         R"(,"completion_condition":"c","fallback":"f"})";
}

// Allows no tool calls, so a test that reads max_tool_calls as 1 in the result knows that planning
// raised it.
inline constexpr std::string_view kDefaultBudgets =
    R"({"max_model_calls":2,"max_tool_calls":0,"max_verifier_calls":1,"max_nodes":5})";

// Takes the steps without their outer brackets: one step_text result, or several joined by commas.
// Budgets must be a complete JSON object; domain and id are pasted unescaped inside quotes.
inline std::string plan_text(std::string_view steps, std::string_view domain = "algebra",
                             std::string_view budgets = kDefaultBudgets, std::string_view id = "bp-1") {
  return std::string(R"({"schema_version":"v1","blueprint_id":")") + std::string(id) +
         R"(","problem_ref":"p1","revision":0,"math_signature":{"domain":")" + std::string(domain) +
         R"("},"normalized_goal":"g","assumptions":[],"strategy":"s","steps":[)" + std::string(steps) +
         R"(],"verification_obligations":[{"obligation_id":"check","description":"d"}],"budgets":)" +
         std::string(budgets) + "}";
}

// Gives back a default Value when the pieces do not form valid JSON, so a broken fixture does not
// fail here.
inline json::Value plan(std::string_view steps, std::string_view domain = "algebra",
                        std::string_view budgets = kDefaultBudgets, std::string_view id = "bp-1") {
  auto v = json::parse(plan_text(steps, domain, budgets, id));
  return v ? std::move(*v) : json::Value();
}

}  // namespace pellrun::reasoning::testing

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "reasoning/planning/model_phase_port.h"

namespace pellrun::reasoning::testing {

// A model phase port that plays a fixed script of (operation, reply) turns
// and fails the test on any turn it did not expect. Every call is recorded.
class ScriptedPort {
 public:
  struct Turn {
    std::string operation;
    ModelPhaseResult reply;
  };
  struct Call {
    std::string operation;
    std::string prompt;
  };

  explicit ScriptedPort(std::vector<Turn> turns) : state_(std::make_shared<State>()) {
    state_->turns.assign(std::make_move_iterator(turns.begin()), std::make_move_iterator(turns.end()));
  }

  // The returned callable shares ownership of the state, so it may outlive this object, and its
  // calls still show up in calls(). The method can be const because only the pointed-to state
  // changes.
  ModelPhasePort port() const {
    return [state = state_](std::string_view operation, std::string_view prompt) -> ModelPhaseResult {
      // Recorded before any check, so unexpected calls are listed too. The views are copied
      // because the caller's text may be gone when a test reads the list.
      state->calls.push_back(Call{std::string(operation), std::string(prompt)});
      if (state->turns.empty()) {
        ADD_FAILURE() << "unexpected model turn " << operation;
        return std::unexpected(ModelPhaseError{ModelPhaseError::Kind::ScriptExhausted, std::string(operation)});
      }
      // Taken off the queue before the operation is compared, so a mismatched turn is used up as
      // well and finished() can still be true after that failure.
      Turn turn = std::move(state->turns.front());
      state->turns.pop_front();
      if (turn.operation != operation) {
        ADD_FAILURE() << "expected model turn " << turn.operation << ", got " << operation;
        return std::unexpected(ModelPhaseError{ModelPhaseError::Kind::ScriptExhausted, std::string(operation)});
      }
      return std::move(turn.reply);
    };
  }

  const std::vector<Call>& calls() const { return state_->calls; }
  // True when every scripted turn was played.
  bool finished() const { return state_->turns.empty(); }

 private:
  struct State {
    std::deque<Turn> turns;
    std::vector<Call> calls;
  };
  std::shared_ptr<State> state_;
};

inline ModelPhaseResult reply(std::string text) { return ModelPhaseResult(std::move(text)); }
// Scripts a port failure as an expected turn: the planner receives the error, but the port records
// no test failure.
inline ModelPhaseResult rejected(std::string message) {
  return std::unexpected(ModelPhaseError{ModelPhaseError::Kind::PortRejected, std::move(message)});
}

}  // namespace pellrun::reasoning::testing
