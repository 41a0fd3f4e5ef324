// Stand-ins for planning tests: a model port that answers a script of
// expected turns by operation and fails the test on any turn it does not
// expect (and on turns left unused), and a harness that holds a runtime
// over it with a recording sink, the run's root and planner contexts, a
// request budget ledger, and a sleeper that records its waits.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cpp/orchestrator/run/runtime_fakes.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/solve/planner_model_call.h"
#include "orchestrator/solve/run_entry.h"
#include "orchestrator/solve/tool_catalogue.h"

// Each test folder's helpers sit in an inline namespace of their own: all
// orchestrator tests link into one binary, where two helpers of one name
// would silently share a definition.
namespace pellrun::orchestrator::testing {
inline namespace planning_fakes {

inline core::PortError port_error(core::PortErrorKind kind, std::string_view code,
                                  std::string_view message = "scripted failure") {
  return core::PortError(kind, code, message);
}

// Answers the scripted turns in order. A call whose operation is not the
// next expected one, or a call after the script ran out, fails the test and
// gets Internal "unexpected_model_turn". Turns left over when the port is
// destroyed fail the test too.
class ScriptedModelPort final : public ModelPort {
 public:
  struct Turn {
    std::string operation;
    std::expected<std::string, core::PortError> result;
    std::function<void()> during;  // runs inside the call, before it answers
  };

  ~ScriptedModelPort() override {
    for (const Turn& turn : script_) ADD_FAILURE() << "scripted model turn never sent: " << turn.operation;
  }

  ScriptedModelPort& reply(std::string operation, std::string text, std::function<void()> during = {}) {
    std::lock_guard lock(mutex_);
    script_.push_back(Turn{std::move(operation), std::move(text), std::move(during)});
    return *this;
  }
  ScriptedModelPort& fail(std::string operation, core::PortError error, std::function<void()> during = {}) {
    std::lock_guard lock(mutex_);
    script_.push_back(Turn{std::move(operation), std::unexpected(std::move(error)), std::move(during)});
    return *this;
  }

  std::expected<std::string, core::PortError> complete(const core::OperationContext& context,
                                                       const ModelRequest& request) override {
    Turn turn;
    {
      std::lock_guard lock(mutex_);
      requests.push_back(request);
      context_operations.push_back(context.operation_id());
      if (script_.empty() || script_.front().operation != request.operation) {
        ADD_FAILURE() << "unexpected model turn: " << request.operation
                      << (script_.empty() ? " (script exhausted)" : " (expected " + script_.front().operation + ")");
        return std::unexpected(
            core::PortError(core::PortErrorKind::Internal, "unexpected_model_turn", "turn not in the script"));
      }
      turn = std::move(script_.front());
      script_.pop_front();
    }
    if (turn.during) turn.during();
    return turn.result;
  }

  std::size_t remaining() const {
    std::lock_guard lock(mutex_);
    return script_.size();
  }
  std::vector<std::string> operations() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& request : requests) names.push_back(request.operation);
    return names;
  }

  std::vector<ModelRequest> requests;
  std::vector<std::string> context_operations;

 private:
  mutable std::mutex mutex_;
  std::deque<Turn> script_;
};

// Limits generous enough that no test hits them by accident.
inline RequestBudgetLimits generous_limits() {
  return RequestBudgetLimits{
      .max_model_calls = 64,
      .max_tokens = 1000000,
      .max_tool_calls = 4,
      .max_verifier_calls = 64,
      .max_nodes = 64,
      .max_internal_concurrency = 1,
      .max_wall_time_ms = 600000,
      .max_cost_micro_usd = 100000000,
  };
}

// One run's worth of planning state over a scripted model port.
class PlanningHarness {
 public:
  explicit PlanningHarness(RequestBudgetLimits limits = generous_limits())
      : runtime_(std::make_unique<CanonicalRuntime>(RuntimePorts{
            .model = model,
            .tool = tool,
            .verifier = std::make_shared<FakeVerifierPort>(),
            .event_sink = sink,
            .compile = std::make_shared<FakeCompilePort>(),
            .reason = std::make_shared<FakeReasonPort>(),
        })),
        root(core::OperationContext::root("run-1", "trace-1", std::nullopt, core::CancellationToken()).value()),
        planner(core::OperationContext::child_str(root, "planner").value()),
        ledger(RequestBudgetLedger::create("trace-1", limits, root.cancellation(), runtime_->ledger_usage()).value()) {
    runtime_->reset_run_state("trace-1");
  }

  CanonicalRuntime& runtime() { return *runtime_; }
  RunScope scope() {
    return RunScope{.runtime = *runtime_, .root = root, .request = request, .state = state,
                    .event_sequence = sequence, .started_at = started_at};
  }
  reasoning::PlannerRequest problem() const { return planner_problem(admit_request(request)); }

  // Records every wait instead of sleeping.
  RetrySleeper recording_sleeper() {
    return [this](std::chrono::milliseconds delay, const core::CancellationToken&) { sleeps.push_back(delay); };
  }

  std::vector<std::string> event_kinds() const { return sink->kept_kinds(); }
  std::vector<PublicTraceEvent> events_of(std::string_view kind) const {
    std::vector<PublicTraceEvent> found;
    for (auto& event : sink->kept()) {
      if (event.kind == kind) found.push_back(event);
    }
    return found;
  }
  core::FailureTrace failure_trace() const { return runtime_->failure_log().snapshot(); }

  std::shared_ptr<ScriptedModelPort> model = std::make_shared<ScriptedModelPort>();
  std::shared_ptr<FakeToolPort> tool = std::make_shared<FakeToolPort>();
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();

 private:
  std::unique_ptr<CanonicalRuntime> runtime_;

 public:
  SolveRequest request{.request_id = "r-1", .problem = "Find x.", .math_signature = "general",
                       .run_id = std::nullopt, .trace_id = std::nullopt};
  core::OperationContext root;
  core::OperationContext planner;
  std::shared_ptr<RequestBudgetLedger> ledger;
  SolveState state = SolveState::Received;
  std::uint64_t sequence = 0;
  std::chrono::steady_clock::time_point started_at = std::chrono::steady_clock::now();
  std::vector<std::chrono::milliseconds> sleeps;
};

}  // inline namespace planning_fakes
}  // namespace pellrun::orchestrator::testing
