// A whole canonical solve in process with a zero-latency scripted model:
// "What is 2 + 3*4?" planned as one reason step, answered 14 by the reason
// node, verified by the deterministic public arithmetic check (the inner
// language-model verifier is never asked), committed, delivered with its
// hash-chained trace and runtime evidence. Every iteration checks the
// delivered answer.
//
//   BM_FacadeSolve   what a host pays per solve: fresh ports, a fresh facade
//                    (builder, limits, descriptor), the run and the delivery.
//                    Goal: under 2 ms of CPU per solve beside the model's time
//                    (which is zero here); solves per second on 1, 4 and 8
//                    threads, one facade per solve, near-linear.
//   BM_RuntimeSolve  the same run through the runtime and driver alone (no
//                    facade, no delivery), to show what the facade and the
//                    delivery add.
//   BM_Delivery      the delivery alone (checks, redacted result, runtime
//                    evidence, redacted and chained trace) over the result
//                    and the events of one such run.
//
// Run the two interleaved for a fair comparison:
//   solve_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/cancellation.h"
#include "core/port_error.h"
#include "orchestrator/answers/reason_node.h"
#include "contracts/public_trace_event.h"
#include "orchestrator/delivery/canonical_delivery.h"
#include "orchestrator/delivery/canonical_facade.h"
#include "orchestrator/delivery/inline_profile_intake.h"
#include "orchestrator/graph/compiler_adapter.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/in_memory_public_event_sink.h"
#include "orchestrator/delivery/canonical_driver.h"
#include "orchestrator/tools/unavailable_tool_port.h"
#include "orchestrator/verification/in_memory_verifier_audit_sink.h"
#include "orchestrator/verification/layered_verifier.h"

namespace {

using namespace pellrun;
using namespace pellrun::orchestrator;

constexpr std::string_view kBlueprint =
    R"({"schema_version":"v1","blueprint_id":"bp-arith","problem_ref":"problem:1","revision":0,)"
    R"("math_signature":{"domain":"algebra"},"normalized_goal":"evaluate the expression","assumptions":[],)"
    R"("strategy":"direct","steps":[{"step_id":"evaluate","goal":"evaluate the expression","depends_on":[],)"
    R"("method":"direct","expected_artifact":"candidate","tool_intents":[],"completion_condition":"value found",)"
    R"("fallback":"recompute"}],"verification_obligations":[{"obligation_id":"correctness",)"
    R"("description":"check the value"}],"budgets":{"max_model_calls":4,"max_tool_calls":1,"max_nodes":8}})";
constexpr std::string_view kReasonReply =
    R"({"candidate":14,"reasoning_summary":"Multiply first, then add the public terms."})";

// Answers each model operation with its fixed reply at once; stateless, so
// any number of solves may share it.
class ScriptedModelPort final : public ModelPort {
 public:
  std::expected<std::string, core::PortError> complete(const core::OperationContext&,
                                                       const ModelRequest& request) override {
    if (request.operation == "blueprint") return std::string(kBlueprint);
    if (request.operation == "reason") return std::string(kReasonReply);
    return std::unexpected(core::PortError(core::PortErrorKind::Unavailable, "bench_model_unscripted", request.operation));
  }
};

// The language-model verifier behind the layered one; the public
// arithmetic check settles this problem first, so it is never reached.
class UnusedVerifierPort final : public VerifierPort {
 public:
  std::expected<VerifierDecision, core::PortError> verify(const core::OperationContext&,
                                                          const VerificationRequest&) override {
    return std::unexpected(core::PortError(core::PortErrorKind::Unavailable, "bench_verifier_unused", "unused"));
  }
};

SolveRequest arithmetic_request() {
  return SolveRequest{.request_id = "1", .problem = "What is 2 + 3*4?", .math_signature = "GeneralMathQuestion",
                      .run_id = "run-1", .trace_id = "trace-1"};
}

const std::shared_ptr<ModelPort>& shared_model() {
  static const std::shared_ptr<ModelPort> model = std::make_shared<ScriptedModelPort>();
  return model;
}

void BM_FacadeSolve(benchmark::State& state) {
  const SolveRequest request = arithmetic_request();
  // The host keeps its descriptor from construction, as a solver does.
  const core::ToolDispatchDescriptorV1 descriptor = builtin_conservative_profile().value();
  for (auto _ : state) {
    core::CancellationToken token;
    auto audit = std::make_shared<InMemoryVerifierAuditSink>();
    auto facade = CanonicalFacade::builder(shared_model(), std::make_shared<UnavailableToolPort>(),
                                           layered_verifier_port(std::make_shared<UnusedVerifierPort>(), audit),
                                           std::make_shared<InMemoryPublicEventSink>());
    if (!facade) {
      state.SkipWithError("builder failed");
      break;
    }
    auto bound = std::move(*facade).with_limits(CanonicalHostLimits{0, 0, 0, 0, 0}, token).with_tool_dispatch(descriptor);
    if (!bound) {
      state.SkipWithError("descriptor refused");
      break;
    }
    auto delivery = std::move(*bound).solve_and_deliver(request);
    if (!delivery || delivery->internal_result.answer != json::Value(14)) {
      state.SkipWithError(delivery ? "wrong answer" : delivery.error().display().c_str());
      break;
    }
    benchmark::DoNotOptimize(delivery);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FacadeSolve)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
// CPU per solve on one thread, measured on that thread's clock.
BENCHMARK(BM_FacadeSolve)->Name("BM_FacadeSolve/cpu");

void BM_RuntimeSolve(benchmark::State& state) {
  const SolveRequest request = arithmetic_request();
  const core::ToolDispatchDescriptorV1 descriptor = builtin_conservative_profile().value();
  for (auto _ : state) {
    auto audit = std::make_shared<InMemoryVerifierAuditSink>();
    CanonicalRuntime runtime(RuntimePorts{
        .model = shared_model(),
        .tool = std::make_shared<UnavailableToolPort>(),
        .verifier = layered_verifier_port(std::make_shared<UnusedVerifierPort>(), audit),
        .event_sink = std::make_shared<InMemoryPublicEventSink>(),
        .compile = std::make_shared<CompilerAdapter>(),
        .reason = make_reason_port(shared_model()),
    });
    if (!runtime.with_tool_dispatch(descriptor)) {
      state.SkipWithError("descriptor refused");
      break;
    }
    auto run = solve(runtime, request);
    if (!run || run->result.answer != json::Value(14)) {
      state.SkipWithError(run ? "wrong answer" : run.error().display().c_str());
      break;
    }
    benchmark::DoNotOptimize(run);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RuntimeSolve)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(BM_RuntimeSolve)->Name("BM_RuntimeSolve/cpu");

void BM_Delivery(benchmark::State& state) {
  auto sink = std::make_shared<InMemoryPublicEventSink>();
  CanonicalRuntime runtime(RuntimePorts{
      .model = shared_model(),
      .tool = std::make_shared<UnavailableToolPort>(),
      .verifier = layered_verifier_port(std::make_shared<UnusedVerifierPort>(),
                                        std::make_shared<InMemoryVerifierAuditSink>()),
      .event_sink = sink,
      .compile = std::make_shared<CompilerAdapter>(),
      .reason = make_reason_port(shared_model()),
  });
  if (!runtime.with_tool_dispatch(builtin_conservative_profile().value())) {
    state.SkipWithError("descriptor refused");
    return;
  }
  auto run = solve(runtime, arithmetic_request());
  if (!run) {
    state.SkipWithError(run.error().display().c_str());
    return;
  }
  std::vector<PublicTraceEvent> recorded = sink->events().value();
  std::vector<json::Value> events;
  for (PublicTraceEvent& event : recorded) {
    events.push_back(contracts::public_trace_event_to_value(std::move(event)));
  }
  const EnvironmentLookup environment = process_environment_lookup();
  for (auto _ : state) {
    auto delivery = canonical_delivery(*run, events, environment);
    if (!delivery || delivery->public_trace.size() != events.size()) {
      state.SkipWithError("delivery refused");
      break;
    }
    benchmark::DoNotOptimize(delivery);
  }
  state.counters["events"] = static_cast<double>(events.size());
}
BENCHMARK(BM_Delivery);

}  // namespace

BENCHMARK_MAIN();
