// The run's checks on operation contexts: the check that turns a refused
// context into the SolveError that stops a run, and child contexts bounded
// by a timeout. Pure apart from reading the wall clock; safe on any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

// OperationContext::check_active, mapped: DeadlineExceeded gives
// SolveError::DeadlineExceeded, Cancelled gives SolveError::Cancelled (the
// PortError is dropped in both cases), any other PortError gives NodeFailed
// {the context's operation id, "operation_context", error}.
std::expected<void, SolveError> check_operation_context(const core::OperationContext& context);

// The same mapping for a PortError a context check already returned.
SolveError operation_context_failure(const core::OperationContext& context, core::PortError error);

// OperationContext::child (or child_str) whose deadline is the earlier of
// the inherited deadline and now + timeout_ms (saturating; a wall clock
// before the epoch counts as 0), so the child never outlives its parent.
// The child's errors are returned as they are.
std::expected<core::OperationContext, core::PortError> child_with_timeout(const core::OperationContext& parent,
                                                                          std::string operation_id,
                                                                          std::uint64_t timeout_ms);
std::expected<core::OperationContext, core::PortError> child_str_with_timeout(const core::OperationContext& parent,
                                                                              std::string_view operation_id,
                                                                              std::uint64_t timeout_ms);

// The same with the current wall clock given as `now_ms`.
std::expected<core::OperationContext, core::PortError> child_with_timeout_at(const core::OperationContext& parent,
                                                                             std::string operation_id,
                                                                             std::uint64_t timeout_ms,
                                                                             std::uint64_t now_ms);

}  // namespace pellrun::orchestrator
