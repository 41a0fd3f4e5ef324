// NodeRun: one execution of one graph node as the node executor hands it
// to the routine of the node's kind, with the members the executor has
// already read and checked. Everything is borrowed for the execution.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/operation_context.h"
#include "json/value.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_request.h"

namespace pellrun::orchestrator {

struct NodeRun {
  CanonicalRuntime& runtime;
  const core::OperationContext& parent;  // the attempt's context; port calls run on children of it
  const SolveRequest& request;
  const GraphNode& node;
  std::string_view node_id;
  std::span<const std::string> output_slots;
  const json::Object& inputs;     // resolved input references (and "state_policy:prepared")
  const json::Object& committed;  // every output committed so far
  RequestBudgetLedger& ledger;
  std::uint32_t attempt;          // from 1
};

}  // namespace pellrun::orchestrator
