#include "python/solve_bridge.h"

#include "contracts/canonical_delivery.h"
#include "core/cancellation.h"
#include "json/writer.h"
#include "orchestrator/delivery/canonical_facade.h"
#include "orchestrator/delivery/host_ports.h"

namespace pellrun::python {

std::expected<std::string, std::string> solve_without_interpreter_lock(const SolveHandles& handles,
                                                                       const orchestrator::SolveRequest& request) {
  // Only the runtime itself cancels this token (for example when the run's
  // budget is exhausted); the verifier port holds it as well.
  core::CancellationToken cancellation;
  orchestrator::HostSolvePorts ports = orchestrator::make_host_solve_ports(handles.client, handles.tools, cancellation);

  auto builder = orchestrator::CanonicalFacade::builder(ports.model, ports.tool, ports.verifier, ports.events);
  if (!builder) return std::unexpected(builder.error().display());
  // All limits zero: the host limits from the environment.
  const orchestrator::CanonicalHostLimits from_environment{
      .max_tokens = 0, .max_tool_calls = 0, .max_nodes = 0, .max_wall_time_ms = 0, .max_cost_micro_usd = 0};
  orchestrator::CanonicalFacade facade = std::move(*builder).with_limits(from_environment, cancellation);
  if (handles.strategy_config) facade = std::move(facade).with_strategy_profile(handles.strategy_config);
  if (handles.tools) facade = std::move(facade).with_materializer(handles.tools);
  auto dispatched = std::move(facade).with_tool_dispatch(handles.tool_dispatch);
  if (!dispatched) return std::unexpected(dispatched.error().display());

  auto delivery = std::move(*dispatched).solve_and_deliver(request);
  if (!delivery) return std::unexpected(delivery.error().display());
  return json::to_compact_string(contracts::canonical_delivery_to_value(*delivery));
}

}  // namespace pellrun::python
