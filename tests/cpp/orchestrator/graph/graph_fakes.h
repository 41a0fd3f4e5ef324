// Scripted stand-ins for the graph executor's ports (reason, tool, verifier,
// model, argument materializer), each answering from a script and
// recording what it was given, and a harness that runs one node on a
// runtime built over them with a roomy request budget.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/operation_context.h"
#include "core/validated_json.h"
#include "json/parser.h"
#include "json/value.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/graph/node_executor.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_request.h"
#include "cpp/orchestrator/run/runtime_fakes.h"

// Each test folder's helpers sit in an inline namespace of their own: all
// orchestrator tests link into one binary, where two helpers of one name
// would silently share a definition.
namespace pellrun::orchestrator::testing {
// Inline, so callers write testing::parse_value without naming this inner namespace.
inline namespace graph_fakes {

// Malformed text marks the test as failed but does not stop it: the caller gets a null value and
// goes on. An ASSERT macro could not be used here, because it returns without a value.
inline json::Value parse_value(std::string_view text) {
  auto parsed = json::parse(text);
  EXPECT_TRUE(parsed.has_value()) << text;
  return parsed ? std::move(*parsed) : json::Value();
}

// The counterpart of parse_value for ports that take already validated JSON. After a failed parse
// it returns the document null, obtained through the same parser.
inline core::ValidatedJson validated(std::string_view text) {
  auto parsed = core::parse_json_text(std::string(text));
  EXPECT_TRUE(parsed.has_value()) << text;
  return parsed ? std::move(*parsed) : core::parse_json_text("null").value();
}

inline core::PortError port_error(core::PortErrorKind kind, std::string_view code, std::string_view message = "m") {
  return core::PortError(kind, code, message);
}

// A well-formed embedded tool identity.
inline std::string embedded_tool_ref(char digit = 'a') {
  // The digit is repeated 64 times and the context part is always 64 times b. Two different digits
  // therefore give two distinct references that share one context.
  return "embedded-tool-sha256:" + std::string(64, digit) + ":ctx:" + std::string(64, 'b');
}

// The error of a SolveError's NodeFailed, or null.
inline const solve_error::NodeFailed* node_failure(const SolveError& error) {
  // The pointer refers into the given error, so that error has to outlive every use of it.
  return error.get_if<solve_error::NodeFailed>();
}

// Answers calls from a queue, one reply per call in order. A call is recorded before the queue is
// looked at, so one that finds no reply still shows up in requests.
class ScriptedReasonPort final : public ReasonPort {
 public:
  std::expected<ReasonNodeOutput, core::PortError> run(const core::OperationContext& context,
                                                       ReasonNodeRequest request) override {
    // Guards calls that arrive from several threads at once. The public fields are open to the
    // test without this lock, so fill them before a run and read them after it has ended.
    std::lock_guard lock(mutex_);
    // Both lists grow under the same lock, so equal indexes belong to the same call.
    operation_ids.push_back(context.operation_id());
    requests.push_back(std::move(request));
    // Must come before front(), which is undefined on an empty deque. An unscripted call becomes a
    // port error and not a crash.
    if (replies.empty()) return std::unexpected(unused_port());
    auto reply = std::move(replies.front());
    replies.pop_front();
    return reply;
  }

  std::deque<std::expected<ReasonNodeOutput, core::PortError>> replies;
  std::vector<ReasonNodeRequest> requests;
  std::vector<std::string> operation_ids;

 private:
  std::mutex mutex_;
};

// Contract, execute and audit answer from their scripts; every call is
// recorded with the operation id of its context.
class ScriptedToolPort final : public ToolPort {
 public:
  // A fixed answer that is neither scripted nor recorded, and so needs no lock.
  std::expected<std::vector<std::string>, core::PortError> capabilities(const core::OperationContext&) override {
    return std::vector<std::string>{"sympy_solve"};
  }
  std::expected<RuntimeToolContract, core::PortError> contract(const core::OperationContext& context,
                                                               std::string_view capability) override {
    std::lock_guard lock(mutex_);
    contract_calls.emplace_back(capability);
    contract_operation_ids.push_back(context.operation_id());
    // The reply is copied and not used up, so every contract call gets the same one whatever
    // capability it names. With no reply set, the call fails as InvalidInput.
    if (contract_reply) return *contract_reply;
    return std::unexpected(port_error(core::PortErrorKind::InvalidInput, "embedded_tool_capability_unavailable"));
  }
  std::expected<ToolObservation, core::PortError> execute(const core::OperationContext& context,
                                                          ToolExecutionRequest request) override {
    std::lock_guard lock(mutex_);
    execute_operation_ids.push_back(context.operation_id());
    // Keeps the idempotency key beside the operation id and the request. The three lists share
    // their indexes, so a test can compare the keys of repeated calls.
    execute_keys.push_back(context.idempotency_key());
    executed.push_back(std::move(request));
    return execute_reply;
  }
  std::expected<void, core::PortError> audit(const core::OperationContext&, const ToolCallRecord& record) override {
    std::lock_guard lock(mutex_);
    // Recorded before the scripted error is returned, so a test can inspect the record even when
    // the audit fails.
    audits.push_back(record);
    if (audit_error) return std::unexpected(*audit_error);
    return {};
  }

  std::optional<RuntimeToolContract> contract_reply;
  // Starts as an error, so a test that expects execution to succeed must set an observation first.
  // Unlike the queues of the other ports, it serves any number of calls.
  std::expected<ToolObservation, core::PortError> execute_reply =
      std::unexpected(port_error(core::PortErrorKind::Unavailable, "fake_port_unused"));
  std::optional<core::PortError> audit_error;
  std::vector<std::string> contract_calls;
  std::vector<std::string> contract_operation_ids;
  std::vector<std::string> execute_operation_ids;
  std::vector<std::string> execute_keys;
  std::vector<ToolExecutionRequest> executed;
  std::vector<ToolCallRecord> audits;

 private:
  std::mutex mutex_;
};

// Works like the reason port: one queued reply per call, recorded first, and a port error once the
// queue is empty. Requests arrive by reference and are copied, so they stay readable after the
// call.
class ScriptedVerifierPort final : public VerifierPort {
 public:
  std::expected<VerifierDecision, core::PortError> verify(const core::OperationContext& context,
                                                          const VerificationRequest& request) override {
    std::lock_guard lock(mutex_);
    operation_ids.push_back(context.operation_id());
    requests.push_back(request);
    if (replies.empty()) return std::unexpected(unused_port());
    auto reply = std::move(replies.front());
    replies.pop_front();
    return reply;
  }

  std::deque<std::expected<VerifierDecision, core::PortError>> replies;
  std::vector<VerificationRequest> requests;
  std::vector<std::string> operation_ids;

 private:
  std::mutex mutex_;
};

// Queues replies in the same way but keeps only the requests, not the operation ids of their
// contexts.
class ScriptedModelPort final : public ModelPort {
 public:
  std::expected<std::string, core::PortError> complete(const core::OperationContext&,
                                                       const ModelRequest& request) override {
    std::lock_guard lock(mutex_);
    requests.push_back(request);
    if (replies.empty()) return std::unexpected(unused_port());
    auto reply = std::move(replies.front());
    replies.pop_front();
    return reply;
  }

  std::deque<std::expected<std::string, core::PortError>> replies;
  std::vector<ModelRequest> requests;

 private:
  std::mutex mutex_;
};

// Holds a single reply that is returned on each call. Until a test replaces it, materializing
// fails as Unavailable.
class ScriptedMaterializer final : public JsonArgumentMaterializer {
 public:
  std::expected<core::ToolArgumentMaterialization, core::PortError> materialize(
      const core::OperationContext&, const core::ToolArgumentMaterializationRequest& request) override {
    std::lock_guard lock(mutex_);
    requests.push_back(request);
    return reply;
  }

  std::expected<core::ToolArgumentMaterialization, core::PortError> reply =
      std::unexpected(port_error(core::PortErrorKind::Unavailable, "python_blueprint_materializer_unavailable"));
  std::vector<core::ToolArgumentMaterializationRequest> requests;

 private:
  std::mutex mutex_;
};

// A contract of `capability` with an empty object schema.
inline RuntimeToolContract tool_contract(std::string_view capability = "sympy_solve") {
  // The schema asks for an object and names no properties, so it puts no demand on the arguments
  // inside. Returned by value, so a test can alter single fields before scripting it.
  return RuntimeToolContract{
      .tool_id = "tool-1",
      .capability = std::string(capability),
      .version = "1.0.0",
      .preconditions = {},
      .postconditions = {},
      .args_schema = validated(R"({"type":"object"})"),
      .timeout_ms = 1000,
      .idempotent = true,
  };
}

// A completed observation of `capability` with a typed result and one
// reviewed evidence reference.
inline ToolObservation completed_observation(std::string_view capability = "sympy_solve",
                                             std::string_view output = R"({"value":12})") {
  // The output text must be valid JSON, or validated marks the test as failed and puts null in its
  // place. The default output carries the value 12.
  return ToolObservation{
      .capability = std::string(capability),
      .summary = "Portable in-process capability sympy_solve completed.",
      .evidence_refs = {embedded_tool_ref()},
      .artifact_ref = std::nullopt,
      .output = validated(output),
      .status = ToolTransactionStatus::Completed,
  };
}

// Wide enough that a single node does not run into them. A test of budget refusal passes its own
// tighter limits to GraphHarness.
inline RequestBudgetLimits roomy_request_limits() {
  RequestBudgetLimits limits;
  limits.max_model_calls = 64;
  limits.max_tokens = 1000000;
  limits.max_tool_calls = 64;
  limits.max_verifier_calls = 64;
  limits.max_nodes = 64;
  limits.max_internal_concurrency = 4;
  limits.max_wall_time_ms = 600000;
  // The largest 64-bit value, which in practice means no cost limit.
  limits.max_cost_micro_usd = UINT64_MAX;
  return limits;
}

// A runtime over the scripted ports with host limits (tool calls 8), a
// ledger over roomy limits, the request "req-1" of run "run-1", trace
// "trace-1", and its root context.
struct GraphHarness {
  // The ports are shared with the runtime, so a test can script replies after the harness is built
  // and later read from the same objects what the runtime passed in.
  std::shared_ptr<ScriptedModelPort> model = std::make_shared<ScriptedModelPort>();
  std::shared_ptr<ScriptedToolPort> tool = std::make_shared<ScriptedToolPort>();
  std::shared_ptr<ScriptedVerifierPort> verifier = std::make_shared<ScriptedVerifierPort>();
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  std::shared_ptr<ScriptedReasonPort> reason = std::make_shared<ScriptedReasonPort>();
  std::unique_ptr<CanonicalRuntime> runtime;
  std::shared_ptr<RequestBudgetLedger> ledger;
  SolveRequest request{
      .request_id = "req-1",
      .problem = "Solve x + 1 = 13 for x.",
      .math_signature = "general",
      .run_id = "run-1",
      .trace_id = "trace-1",
  };
  core::OperationContext root = test_root();

  // The runtime has to exist before set_max_tool_calls, which calls through it. The limits given
  // here go to the ledger; the host limits are separate.
  explicit GraphHarness(RequestBudgetLimits limits = roomy_request_limits()) {
    runtime = std::make_unique<CanonicalRuntime>(RuntimePorts{
        .model = model,
        .tool = tool,
        .verifier = verifier,
        .event_sink = sink,
        .compile = std::make_shared<FakeCompilePort>(),
        .reason = reason,
    });
    // The host's limit of 8 tool calls lies well below the ledger's default of 64, so in a default
    // harness the host limit is the tighter one.
    set_max_tool_calls(8);
    ledger = RequestBudgetLedger::create("trace-1", limits, core::CancellationToken(), nullptr).value();
  }

  void set_max_tool_calls(std::uint64_t max) {
    // Starts from default host limits each time and replaces the request controls as a whole, so a
    // repeated call also sets a new cancellation token and no deadline.
    CanonicalHostLimits limits;
    limits.max_tool_calls = max;
    runtime->with_request_controls(
        RequestControls{.deadline = std::nullopt, .cancellation = core::CancellationToken(), .host_limits = limits});
  }

  // Takes the node as JSON text and runs it once, by default as attempt 1 with no committed values
  // and no terminal commit. The ledger belongs to the harness, so several runs on one harness draw
  // on the same budget.
  std::expected<NodeExecution, SolveError> run(std::string_view node, const json::Object& committed = {},
                                               const TerminalCandidateCommit* commit = nullptr,
                                               std::uint32_t attempt = 1) {
    GraphNode typed(parse_value(node));
    return execute_graph_node(*runtime, root, request, typed, committed, *ledger, commit, attempt);
  }

  SearchBudgetUsage committed_usage() const { return ledger->committed_usage().value(); }
};

}  // inline namespace graph_fakes
}  // namespace pellrun::orchestrator::testing
