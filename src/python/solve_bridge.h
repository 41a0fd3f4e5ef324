// The native half of CanonicalSolver.solve: everything the solve does with
// the interpreter lock released. For one solve it builds the ports over the
// solver's shared objects (model and verifier ports over the Python client,
// the tool port over the tool callback or the port without tools, the
// callback as argument materializer), each reaching Python only through the
// solve's relay, and a fresh event sink; assembles the solve facade with the
// solver's strategy profile, tool dispatch descriptor and the solve's
// cancellation token; runs it on the calling thread and writes the delivery
// envelope as compact JSON text with sorted keys.
//
// Touches no Python object itself; the ports take the interpreter lock for
// each call into Python. Everything built here is dropped before it
// returns. Safe to run on several threads at once over the same prepared
// handles.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/strategy_portfolio_config.h"
#include "core/cancellation.h"
#include "core/tool_dispatch.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/verification/official_chat_client.h"
#include "python/caller_relay.h"
#include "python/python_tool_callback.h"

namespace pellrun::python {

// What one solve shares with its solver: read-only for the solve.
struct SolveHandles {
  std::shared_ptr<orchestrator::OfficialChatClient> client;  // never null
  std::shared_ptr<PythonToolCallback> tools;                 // null: no tools
  // The inline profile's configuration; absent: the built-in profile.
  std::optional<contracts::StrategyPortfolioConfigV1> strategy_config;
  core::ToolDispatchDescriptorV1 tool_dispatch;
};

// The delivery envelope as compact JSON text (members sorted by key at
// every depth), or the failure's display text: the facade error's
// ("canonical solve failed: {}", "canonical delivery assembly failed: {}",
// "canonical delivery projection failed: {}", ...), or the PortError
// display of a facade that could not be assembled. Every call into Python
// goes through `relay` (CallerRelay::call); `cancellation` is the solve's
// token, the one the relay's interruption record cancels.
std::expected<std::string, std::string> solve_without_interpreter_lock(const SolveHandles& handles,
                                                                       const orchestrator::SolveRequest& request,
                                                                       CallerRelay& relay,
                                                                       core::CancellationToken cancellation);

}  // namespace pellrun::python
