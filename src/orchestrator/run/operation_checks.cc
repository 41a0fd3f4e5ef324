/*
 * Translates refused contexts into run errors and derives child contexts with a shorter deadline.
 * The timeout functions form a chain: the string-view form makes an owned name, the next reads the
 * clock, and the last does the deadline arithmetic on a given time, which keeps that step
 * independent of the real clock.
 */
#include "orchestrator/run/operation_checks.h"

#include <algorithm>

#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

using core::OperationContext;
using core::PortError;
using core::PortErrorKind;

// The error is taken by value so that the default case can move it into the node failure and keep
// its details.
SolveError operation_context_failure(const OperationContext& context, PortError error) {
  switch (error.kind()) {
    case PortErrorKind::DeadlineExceeded: return SolveError::deadline_exceeded();
    case PortErrorKind::Cancelled: return SolveError::cancelled();
    default: return SolveError::node_failed(context.operation_id(), component::kOperationContext, std::move(error));
  }
}

std::expected<void, SolveError> check_operation_context(const OperationContext& context) {
  auto active = context.check_active();
  if (!active) return std::unexpected(operation_context_failure(context, std::move(active).error()));
  return {};
}

std::expected<OperationContext, PortError> child_with_timeout_at(const OperationContext& parent,
                                                                 std::string operation_id, std::uint64_t timeout_ms,
                                                                 std::uint64_t now_ms) {
  // The child's own checks (blank name, blank key) come first.
  auto child = OperationContext::child(parent, operation_id);
  if (!child) return child;
  // Saturation keeps a huge timeout from wrapping round to a deadline in the past.
  const std::uint64_t candidate = saturating_add<std::uint64_t>(now_ms, timeout_ms);
  // With now 1000 and timeout 500 the candidate is 1500: a parent deadline of 1200 wins, one of
  // 2000 gives way, and a parent without a deadline takes 1500.
  const std::uint64_t deadline = parent.deadline() ? std::min(*parent.deadline(), candidate) : candidate;
  // An empty optional never equals a number, so a parent without a deadline goes on to the rebuild
  // below; otherwise equality means the inherited deadline is already the earlier one.
  if (parent.deadline() == deadline) return child;
  // A context carrying the parent's identity and token with the shorter
  // deadline; its child is then the parent's child in every part but the
  // deadline (the key never includes the parent's operation id).
  auto bounded = OperationContext::root(parent.run_id(), parent.trace_id(), deadline, parent.cancellation());
  if (!bounded) return std::unexpected(std::move(bounded).error());
  // The name is moved only here, its last use; the first child call needed its own copy.
  return OperationContext::child(*bounded, std::move(operation_id));
}

std::expected<OperationContext, PortError> child_with_timeout(const OperationContext& parent, std::string operation_id,
                                                              std::uint64_t timeout_ms) {
  const std::uint64_t now_ms = core::now_unix_ms().value_or(0);
  return child_with_timeout_at(parent, std::move(operation_id), timeout_ms, now_ms);
}

std::expected<OperationContext, PortError> child_str_with_timeout(const OperationContext& parent,
                                                                  std::string_view operation_id,
                                                                  std::uint64_t timeout_ms) {
  return child_with_timeout(parent, std::string(operation_id), timeout_ms);
}

}  // namespace pellrun::orchestrator
