// The solve facade: the one entry through which a host runs a canonical
// solve and receives its delivery. The host builds a fresh facade for every
// solve: it hands over the model, tool and verifier ports and an in-memory
// public event sink, sets the limits and the cancellation token, and
// optionally a strategy configuration, an argument materializer and a tool
// dispatch descriptor; solve_and_deliver then runs one CanonicalRuntime on
// the calling thread, reads the public events back and passes the run
// result with the events to the canonical delivery.
//
// The builder is a value moved through its steps (each consumes it and
// returns it); the finished builder is the facade, with no separate build
// step. A facade serves exactly one solve: solve_and_deliver consumes it.
// Concurrent solves each build their own facade. The facade starts no
// thread itself (the run may, and joins them before it returns); the ports,
// the sink, the token and the run usage are shared handles: the token is
// also held by the host's verifier port, so cancelling it stops both.
//
// Beyond the host's steps, three are for callers that archive runs or
// replay them: with_trace_binding (a trace directory and trace id: the
// request is checked against the bound id, and after a successful run the
// manifest and result files are written), with_event_source (where the
// public events are read back from) and with_driver (the run's driver;
// tests script one).
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "contracts/canonical_delivery.h"
#include "contracts/strategy_portfolio_config.h"
#include "core/cancellation.h"
#include "core/port_error.h"
#include "core/tool_dispatch.h"
#include "json/value.h"
#include "orchestrator/delivery/build_provenance.h"
#include "orchestrator/delivery/facade_error.h"
#include "orchestrator/delivery/file_trace_writer.h"
#include "orchestrator/run/argument_materializer.h"
#include "orchestrator/run/host_limits.h"
#include "orchestrator/run/in_memory_public_event_sink.h"
#include "orchestrator/run/model_port.h"
#include "orchestrator/run/run_usage.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/run/tool_port.h"
#include "orchestrator/run/verifier_port.h"
#include "orchestrator/solve/canonical_run_result.h"

namespace pellrun::orchestrator {

// The model label every facade gives its runs.
inline constexpr std::string_view kInjectedModelLabel = "injected-model-port";

// Where the facade reads the public events of a run from.
namespace facade_events {
// No events: the delivery's public trace is empty.
struct NoEvents {};
// The in-memory sink the runtime recorded into.
struct InMemory {
  std::shared_ptr<InMemoryPublicEventSink> sink;
};
// The trace event file of a trace (read and checked line by line).
struct TraceFile {
  std::shared_ptr<const FileTraceAdapter> adapter;
  std::string trace_id;
};
}  // namespace facade_events
using FacadeEventSource = std::variant<facade_events::NoEvents, facade_events::InMemory, facade_events::TraceFile>;

// What a facade solve returns before the delivery: the run result and its
// public events (JSON objects, as read; the delivery redacts them).
struct FacadeSolveOutput {
  CanonicalRunResult run;
  std::vector<json::Value> events;
};

class CanonicalFacade {
 public:
  // A builder over the four ports (none null): no deadline, a fresh root
  // token, the host limits of canonical_host_limits, no configuration, model
  // label kInjectedModelLabel, the built-in conservative descriptor, a new
  // zeroed run usage, no materializer, synthesis repair on, no trace
  // binding, the sink as event source, the canonical driver. The built-in
  // descriptor is computed here; it cannot fail in a correct build, and
  // should it ever, its Internal PortError is returned instead of a builder.
  static std::expected<CanonicalFacade, core::PortError> builder(std::shared_ptr<ModelPort> model,
                                                                 std::shared_ptr<ToolPort> tool,
                                                                 std::shared_ptr<VerifierPort> verifier,
                                                                 std::shared_ptr<InMemoryPublicEventSink> sink);

  CanonicalFacade(CanonicalFacade&&) noexcept = default;
  CanonicalFacade& operator=(CanonicalFacade&&) noexcept = default;
  CanonicalFacade(const CanonicalFacade&) = delete;
  CanonicalFacade& operator=(const CanonicalFacade&) = delete;

  // ---- Builder steps ----

  // All five limit members zero: canonical_host_limits instead; otherwise
  // the five values as given, unchecked. The token replaces the builder's;
  // the deadline stays. Never fails.
  CanonicalFacade with_limits(const CanonicalHostLimits& limits, core::CancellationToken token) &&;
  // With a configuration: installs it and the descriptor derived from it
  // (derived_tool_dispatch). Without one: nothing changes. Never fails.
  CanonicalFacade with_strategy_profile(std::optional<contracts::StrategyPortfolioConfigV1> config) &&;
  // Installs the materializer (null removes it). Never fails.
  CanonicalFacade with_materializer(std::shared_ptr<JsonArgumentMaterializer> materializer) &&;
  // Validates the descriptor; a refusal drops the builder and gives
  // DeliveryAssembly "invalid tool dispatch descriptor: {PortError display}".
  std::expected<CanonicalFacade, CanonicalFacadeError> with_tool_dispatch(core::ToolDispatchDescriptorV1 descriptor) &&;
  // The run's absolute deadline (Unix milliseconds), or none.
  CanonicalFacade with_deadline(std::optional<std::uint64_t> deadline_ms) &&;
  // Binds the solve to a file trace: requests must then carry a run id and
  // exactly this trace id, and a successful run is archived
  // (build_run_manifest, write_file_trace). The adapter must not be null.
  CanonicalFacade with_trace_binding(TraceBinding binding) &&;
  CanonicalFacade with_event_source(FacadeEventSource source) &&;
  // The driver that runs the run once the entry has set it up
  // (run_canonical_solve unless replaced). An empty driver fails every run
  // with NodeFailed "solve_pipeline_stage_missing".
  CanonicalFacade with_driver(CanonicalRunDriver driver) &&;
  // Where the build variables of the manifest and the evidence are read
  // (the process environment by default).
  CanonicalFacade with_environment(EnvironmentLookup lookup) &&;

  // ---- What the steps set ----

  const CanonicalHostLimits& host_limits() const noexcept { return host_limits_; }
  const core::CancellationToken& cancellation() const noexcept { return cancellation_; }
  const std::optional<std::uint64_t>& deadline() const noexcept { return deadline_; }
  const std::optional<contracts::StrategyPortfolioConfigV1>& strategy_config() const noexcept { return strategy_config_; }
  const core::ToolDispatchDescriptorV1& tool_dispatch() const noexcept { return tool_dispatch_; }
  const std::string& model_label() const noexcept { return model_label_; }
  const std::shared_ptr<JsonArgumentMaterializer>& materializer() const noexcept { return materializer_; }
  // The shared run usage cell: the host may read it after the solve.
  const std::shared_ptr<RunUsage>& run_usage() const noexcept { return run_usage_; }
  bool synthesis_repair_enabled() const noexcept { return synthesis_repair_enabled_; }
  const std::optional<TraceBinding>& trace_binding() const noexcept { return trace_binding_; }
  const FacadeEventSource& event_source() const noexcept { return event_source_; }

  // ---- The solve ----

  // Runs the solve and delivers it: solve(), then canonical_delivery with
  // the run result and the events. Consumes the facade.
  std::expected<contracts::CanonicalDelivery, CanonicalFacadeError> solve_and_deliver(const SolveRequest& request) &&;

 private:
  // The solve without the delivery, in this order:
  //  1. with a bound trace id, the request must carry a run id and a trace
  //     id equal to it byte for byte, else TraceMismatch (request id, bound
  //     id) before anything runs;
  //  2. the run (solve_entry); its SolveError becomes Solve with its display;
  //  3. the events from the source: none; the sink's (its PortError, as
  //     DeliveryProjection with its display), each written as a JSON
  //     object; or the trace file's (read_trace_events; Replay with its
  //     text). The delivery redacts each event before it chains them.
  std::expected<FacadeSolveOutput, CanonicalFacadeError> solve(const SolveRequest& request);

  // The run itself: the configuration checked (validate_portfolio_config;
  // StrategyProfileRejected), the start time noted, one runtime built over
  // the ports (plus the compile port and a reason port over the model) with
  // the facade's deadline, token, limits, run usage, configuration,
  // materializer and synthesis repair switch, the descriptor installed
  // (StrategyProfileRejected), the run (its SolveError as it is), the model
  // label stored, and with a trace binding the manifest built and the files
  // written (TraceArchiveFailed with the writer's text).
  std::expected<CanonicalRunResult, SolveError> solve_entry(const SolveRequest& request);

  CanonicalFacade(std::shared_ptr<ModelPort> model, std::shared_ptr<ToolPort> tool,
                  std::shared_ptr<VerifierPort> verifier, std::shared_ptr<InMemoryPublicEventSink> sink,
                  core::ToolDispatchDescriptorV1 builtin_descriptor);

  std::expected<std::vector<json::Value>, CanonicalFacadeError> read_events() const;

  // Request controls.
  std::optional<std::uint64_t> deadline_;
  core::CancellationToken cancellation_;
  CanonicalHostLimits host_limits_;
  // Configuration.
  std::optional<contracts::StrategyPortfolioConfigV1> strategy_config_;
  std::string model_label_;
  core::ToolDispatchDescriptorV1 tool_dispatch_;
  // Ports.
  std::shared_ptr<ModelPort> model_;
  std::shared_ptr<ToolPort> tool_;
  std::shared_ptr<VerifierPort> verifier_;
  std::shared_ptr<InMemoryPublicEventSink> sink_;
  std::shared_ptr<RunUsage> run_usage_;
  std::shared_ptr<JsonArgumentMaterializer> materializer_;
  bool synthesis_repair_enabled_ = true;
  // Archiving and replay.
  std::optional<TraceBinding> trace_binding_;
  std::optional<std::string> bound_trace_id_;
  FacadeEventSource event_source_;
  CanonicalRunDriver driver_;
  EnvironmentLookup environment_;
};

// The builder under the name its steps are known by.
using CanonicalFacadeBuilder = CanonicalFacade;

}  // namespace pellrun::orchestrator
