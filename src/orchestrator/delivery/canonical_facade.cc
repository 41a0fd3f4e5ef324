/*
 * Collects the ports, limits and options of a solve through chained with_ calls, runs it, and
 * turns the outcome into a delivery. solve_and_deliver calls solve, which checks a bound trace id,
 * runs solve_entry and then reads the events back from the chosen source; canonical_delivery
 * builds the envelope from both. solve_entry makes a fresh runtime from the stored settings on
 * each call, while the sink and the usage object are shared through pointers. With a trace binding
 * it also archives a manifest and the result before solve reads the events.
 */
#include "orchestrator/delivery/canonical_facade.h"

#include <cassert>
#include <utility>

#include "contracts/public_trace_event.h"
#include "core/utc_time.h"
#include "orchestrator/answers/reason_node.h"
#include "orchestrator/delivery/canonical_delivery.h"
#include "orchestrator/delivery/inline_profile_intake.h"
#include "orchestrator/delivery/run_manifest.h"
#include "orchestrator/graph/compiler_adapter.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/delivery/canonical_driver.h"
#include "orchestrator/solve/run_entry.h"
#include "orchestrator/strategy/strategy_facade.h"

namespace pellrun::orchestrator {

namespace {

bool all_limits_zero(const CanonicalHostLimits& limits) noexcept {
  return limits.max_tokens == 0 && limits.max_tool_calls == 0 && limits.max_nodes == 0 &&
         limits.max_wall_time_ms == 0 && limits.max_cost_micro_usd == 0;
}

}  // namespace

std::expected<CanonicalFacade, core::PortError> CanonicalFacade::builder(std::shared_ptr<ModelPort> model,
                                                                         std::shared_ptr<ToolPort> tool,
                                                                         std::shared_ptr<VerifierPort> verifier,
                                                                         std::shared_ptr<InMemoryPublicEventSink> sink) {
  // The descriptor is obtained before construction, so a failure comes back as a PortError and no
  // facade is made.
  auto descriptor = builtin_conservative_profile();
  if (!descriptor) return std::unexpected(std::move(descriptor.error()));
  return CanonicalFacade(std::move(model), std::move(tool), std::move(verifier), std::move(sink),
                         std::move(*descriptor));
}

// The initialiser of event_source_ copies the member sink_, because the parameter has been moved
// from by then; sink_ must therefore stay declared before event_source_. The cast on
// run_canonical_solve selects its one-argument overload, which the name alone leaves open.
CanonicalFacade::CanonicalFacade(std::shared_ptr<ModelPort> model, std::shared_ptr<ToolPort> tool,
                                 std::shared_ptr<VerifierPort> verifier, std::shared_ptr<InMemoryPublicEventSink> sink,
                                 core::ToolDispatchDescriptorV1 builtin_descriptor)
    : host_limits_(canonical_host_limits()),
      model_label_(kInjectedModelLabel),
      tool_dispatch_(std::move(builtin_descriptor)),
      model_(std::move(model)),
      tool_(std::move(tool)),
      verifier_(std::move(verifier)),
      sink_(std::move(sink)),
      run_usage_(std::make_shared<RunUsage>()),
      event_source_(facade_events::InMemory{sink_}),
      driver_(static_cast<std::expected<CanonicalRunResult, SolveError> (*)(const RunScope&)>(run_canonical_solve)),
      environment_(process_environment_lookup()) {
  assert(model_ && tool_ && verifier_ && sink_);
}

CanonicalFacade CanonicalFacade::with_limits(const CanonicalHostLimits& limits, core::CancellationToken token) && {
  // Only an all-zero set is replaced by the defaults. One non-zero field keeps the set as given:
  // max_tokens of 1000 with the rest zero is stored with those four zeros.
  host_limits_ = all_limits_zero(limits) ? canonical_host_limits() : limits;
  cancellation_ = std::move(token);
  return std::move(*this);
}

CanonicalFacade CanonicalFacade::with_strategy_profile(std::optional<contracts::StrategyPortfolioConfigV1> config) && {
  if (config) {
    // The dispatch is derived before config is moved from. It replaces a dispatch set earlier, so
    // a custom one must be installed with with_tool_dispatch after this call; nullopt leaves both
    // settings alone.
    tool_dispatch_ = derived_tool_dispatch(*config);
    strategy_config_ = std::move(config);
  }
  return std::move(*this);
}

CanonicalFacade CanonicalFacade::with_materializer(std::shared_ptr<JsonArgumentMaterializer> materializer) && {
  materializer_ = std::move(materializer);
  return std::move(*this);
}

std::expected<CanonicalFacade, CanonicalFacadeError> CanonicalFacade::with_tool_dispatch(
    core::ToolDispatchDescriptorV1 descriptor) && {
  // The check comes before the assignment, so a refused descriptor leaves tool_dispatch_ as it
  // was; the error carries the validator's text.
  if (auto valid = descriptor.validate(); !valid) {
    return std::unexpected(
        CanonicalFacadeError::delivery_assembly("invalid tool dispatch descriptor: " + valid.error().display()));
  }
  tool_dispatch_ = std::move(descriptor);
  return std::move(*this);
}

CanonicalFacade CanonicalFacade::with_deadline(std::optional<std::uint64_t> deadline_ms) && {
  deadline_ = deadline_ms;
  return std::move(*this);
}

CanonicalFacade CanonicalFacade::with_trace_binding(TraceBinding binding) && {
  assert(binding.adapter != nullptr);
  // The id is copied out before binding is moved from. solve compares this copy with the request,
  // while solve_entry archives under the id inside the binding. The event source is not changed
  // here and is set separately through with_event_source.
  bound_trace_id_ = binding.trace_id;
  trace_binding_ = std::move(binding);
  return std::move(*this);
}

CanonicalFacade CanonicalFacade::with_event_source(FacadeEventSource source) && {
  event_source_ = std::move(source);
  return std::move(*this);
}

CanonicalFacade CanonicalFacade::with_driver(CanonicalRunDriver driver) && {
  driver_ = std::move(driver);
  return std::move(*this);
}

CanonicalFacade CanonicalFacade::with_environment(EnvironmentLookup lookup) && {
  environment_ = std::move(lookup);
  return std::move(*this);
}

std::expected<contracts::CanonicalDelivery, CanonicalFacadeError> CanonicalFacade::solve_and_deliver(
    const SolveRequest& request) && {
  auto solved = solve(request);
  if (!solved) return std::unexpected(std::move(solved.error()));
  return canonical_delivery(solved->run, std::move(solved->events), environment_);
}

std::expected<FacadeSolveOutput, CanonicalFacadeError> CanonicalFacade::solve(const SolveRequest& request) {
  // With a bound trace the request must name both ids, and its trace id must equal the bound one;
  // a missing run id is reported as a mismatch as well. The test precedes the solve, so a refused
  // request has run nothing.
  if (bound_trace_id_ && (!request.run_id || !request.trace_id || *request.trace_id != *bound_trace_id_)) {
    return std::unexpected(CanonicalFacadeError::trace_mismatch(request.request_id, *bound_trace_id_));
  }
  auto run = solve_entry(request);
  if (!run) return std::unexpected(CanonicalFacadeError::solve(run.error()));
  auto events = read_events();
  if (!events) return std::unexpected(std::move(events.error()));
  // Not redacted here: the delivery redacts every event before chaining
  // them, and redaction gives the same value however often it is applied.
  return FacadeSolveOutput{std::move(*run), std::move(*events)};
}

std::expected<std::vector<json::Value>, CanonicalFacadeError> CanonicalFacade::read_events() const {
  struct Reader {
    std::expected<std::vector<json::Value>, CanonicalFacadeError> operator()(const facade_events::NoEvents&) const {
      return std::vector<json::Value>();
    }
    std::expected<std::vector<json::Value>, CanonicalFacadeError> operator()(const facade_events::InMemory& source) const {
      auto recorded = source.sink->events();
      if (!recorded) return std::unexpected(CanonicalFacadeError::delivery_projection(recorded.error().display()));
      std::vector<json::Value> events;
      events.reserve(recorded->size());
      for (PublicTraceEvent& event : *recorded) events.push_back(contracts::public_trace_event_to_value(std::move(event)));
      return events;
    }
    std::expected<std::vector<json::Value>, CanonicalFacadeError> operator()(const facade_events::TraceFile& source) const {
      // solve reads the file after solve_entry has returned, thus after write_file_trace when a
      // trace is bound.
      auto events = read_trace_events(*source.adapter, source.trace_id);
      if (!events) return std::unexpected(CanonicalFacadeError::replay(std::move(events.error())));
      return std::move(*events);
    }
  };
  // A new kind of event source needs an overload in Reader that accepts it, or this visit does not
  // compile.
  return std::visit(Reader{}, event_source_);
}

std::expected<CanonicalRunResult, SolveError> CanonicalFacade::solve_entry(const SolveRequest& request) {
  // The profile is checked against the limits in force before a runtime exists, so a rejected one
  // reaches no port.
  if (auto valid = validate_portfolio_config(strategy_config_, host_limits_); !valid) {
    return std::unexpected(SolveError::strategy_profile_rejected(std::move(valid.error())));
  }
  const core::UtcTime started_at = core::utc_now();

  CanonicalRuntime runtime(RuntimePorts{
      .model = model_,
      .tool = tool_,
      .verifier = verifier_,
      .event_sink = sink_,
      .compile = std::make_shared<CompilerAdapter>(),
      .reason = make_reason_port(model_),
  });
  runtime.with_request_controls(RequestControls{
      .deadline = deadline_,
      .cancellation = cancellation_,
      .host_limits = host_limits_,
  });
  runtime.set_run_usage(run_usage_);
  runtime.set_strategy_config(strategy_config_);
  runtime.set_argument_materializer(materializer_);
  runtime.set_synthesis_envelope_repair(synthesis_repair_enabled_);
  // A dispatch the runtime refuses ends the call with the same kind of error as a bad profile,
  // still before the run starts.
  if (auto installed = runtime.with_tool_dispatch(tool_dispatch_); !installed) {
    return std::unexpected(SolveError::strategy_profile_rejected(std::move(installed.error())));
  }

  auto run = solve_canonical<CanonicalRunResult>(runtime, request, driver_);
  if (!run) return std::unexpected(std::move(run.error()));
  run->model_label = model_label_;
  if (!trace_binding_) return run;

  // The second utc_now is read after the run has ended, so the two times enclose the whole solve,
  // runtime setup included.
  const contracts::RunManifestV1 manifest = build_run_manifest(request, trace_binding_->trace_id, model_label_, *run,
                                                               started_at, core::utc_now(), environment_);
  auto archived = write_file_trace(*trace_binding_->adapter, trace_binding_->trace_id, manifest, run->result);
  // A run that solved but could not be archived is returned as an error, and its answer is
  // dropped.
  if (!archived) return std::unexpected(SolveError::trace_archive_failed(std::move(archived.error())));
  return run;
}

}  // namespace pellrun::orchestrator
