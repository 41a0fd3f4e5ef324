// Whole canonical runs over stand-ins: a model port answering by operation
// (the planner and the reason port go through it), a tool port without
// capabilities, the real layered verifier over a scripted inner verifier
// port and an in-memory audit sink, the real compile port, and a sink that
// records every event. The runtime carries the built-in conservative tool
// dispatch descriptor, as the solve facade installs it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "cpp/orchestrator/run/runtime_fakes.h"
#include "orchestrator/answers/reason_node.h"
#include "orchestrator/delivery/inline_profile_intake.h"
#include "orchestrator/graph/compiler_adapter.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/verification/in_memory_verifier_audit_sink.h"
#include "orchestrator/verification/layered_verifier.h"

// Each test folder's helpers sit in an inline namespace of their own: all
// orchestrator tests link into one binary, where two helpers of one name
// would silently share a definition.
namespace pellrun::orchestrator::testing {
inline namespace whole_run_fixtures {

// Replies by operation: each operation has a queue of replies, used in
// order; an operation without a reply left gets Unavailable
// "fake_port_unused". Every request is recorded.
class OperationModelPort final : public ModelPort {
 public:
  OperationModelPort& reply(std::string operation, std::string text) {
    std::lock_guard lock(mutex_);
    script_[std::move(operation)].push_back(std::move(text));
    return *this;
  }
  OperationModelPort& fail(std::string operation, core::PortError error) {
    std::lock_guard lock(mutex_);
    script_[std::move(operation)].push_back(std::unexpected(std::move(error)));
    return *this;
  }

  std::expected<std::string, core::PortError> complete(const core::OperationContext&,
                                                       const ModelRequest& request) override {
    std::expected<std::string, core::PortError> reply = std::unexpected(unused_port());
    {
      std::lock_guard lock(mutex_);
      operations_.push_back(request.operation);
      auto found = script_.find(request.operation);
      if (found != script_.end() && !found->second.empty()) {
        reply = std::move(found->second.front());
        found->second.pop_front();
      }
    }
    if (during) during(request);
    return reply;
  }

  // Runs inside every call, outside the port's lock, before it answers.
  std::function<void(const ModelRequest&)> during;

  std::vector<std::string> operations() const {
    std::lock_guard lock(mutex_);
    return operations_;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::deque<std::expected<std::string, core::PortError>>, std::less<>> script_;
  std::vector<std::string> operations_;
};

// An inner verifier port with scripted decisions; unscripted calls get
// Unavailable (which the verify node records as a non-pass decision).
class InnerVerifierPort final : public VerifierPort {
 public:
  std::expected<VerifierDecision, core::PortError> verify(const core::OperationContext&,
                                                          const VerificationRequest&) override {
    std::lock_guard lock(mutex_);
    ++calls;
    if (replies.empty()) return std::unexpected(unused_port());
    auto reply = std::move(replies.front());
    replies.pop_front();
    return reply;
  }

  std::deque<std::expected<VerifierDecision, core::PortError>> replies;
  int calls = 0;

 private:
  std::mutex mutex_;
};

// A blueprint for the problem of request "1" with the given steps.
inline std::string whole_run_blueprint(std::string_view steps) {
  return std::string(R"({"schema_version":"v1","blueprint_id":"bp-arith","problem_ref":"problem:1","revision":0,)") +
         R"("math_signature":{"domain":"algebra"},"normalized_goal":"evaluate the expression","assumptions":[],)"
         R"("strategy":"direct","steps":)" +
         std::string(steps) +
         R"(,"verification_obligations":[{"obligation_id":"correctness","description":"check the value"}],)"
         R"("budgets":{"max_model_calls":4,"max_tool_calls":1,"max_nodes":8}})";
}

inline std::string one_step_blueprint() {
  return whole_run_blueprint(
      R"([{"step_id":"evaluate","goal":"evaluate the expression","depends_on":[],"method":"direct",)"
      R"("expected_artifact":"candidate","tool_intents":[],"completion_condition":"value found",)"
      R"("fallback":"recompute"}])");
}

// A reason node reply with `candidate` (JSON text).
inline std::string reason_reply(std::string_view candidate) {
  return std::string(R"({"candidate":)") + std::string(candidate) +
         R"(,"reasoning_summary":"Multiply first, then add the public terms."})";
}

// The runtime of one whole run; the test keeps the handles.
struct WholeRun {
  std::shared_ptr<OperationModelPort> model = std::make_shared<OperationModelPort>();
  std::shared_ptr<FakeToolPort> tool = std::make_shared<FakeToolPort>();
  std::shared_ptr<InnerVerifierPort> inner_verifier = std::make_shared<InnerVerifierPort>();
  std::shared_ptr<InMemoryVerifierAuditSink> audit = std::make_shared<InMemoryVerifierAuditSink>();
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  std::unique_ptr<CanonicalRuntime> runtime;

  WholeRun() {
    runtime = std::make_unique<CanonicalRuntime>(RuntimePorts{
        .model = model,
        .tool = tool,
        .verifier = std::make_shared<LayeredVerifier>(inner_verifier, audit),
        .event_sink = sink,
        .compile = std::make_shared<CompilerAdapter>(),
        .reason = make_reason_port(model),
    });
    set_controls(core::CancellationToken(), std::nullopt);
    auto descriptor = builtin_conservative_profile();
    EXPECT_TRUE(descriptor.has_value());
    if (descriptor) {
      EXPECT_TRUE(runtime->with_tool_dispatch(*descriptor).has_value());
    }
  }

  void set_controls(core::CancellationToken token, std::optional<std::uint64_t> deadline,
                    CanonicalHostLimits limits = CanonicalHostLimits{.max_tokens = 1250000, .max_tool_calls = 8,
                                                                     .max_nodes = 128, .max_wall_time_ms = 1200000,
                                                                     .max_cost_micro_usd = 12500000}) {
    runtime->with_request_controls(
        RequestControls{.deadline = deadline, .cancellation = std::move(token), .host_limits = limits});
  }

  // The planner and reason replies of an arithmetic run answering `answer`.
  void script_arithmetic(std::string_view answer = "14") {
    model->reply("blueprint", one_step_blueprint());
    model->reply("reason", reason_reply(answer));
  }

  std::vector<std::string> kinds() const { return sink->kept_kinds(); }
};

inline SolveRequest arithmetic_request(std::string request_id = "1") {
  return SolveRequest{.request_id = std::move(request_id), .problem = "What is 2 + 3*4?",
                      .math_signature = "GeneralMathQuestion", .run_id = "run-1", .trace_id = "trace-1"};
}

}  // inline namespace whole_run_fixtures
}  // namespace pellrun::orchestrator::testing
