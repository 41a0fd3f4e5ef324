/*
 * Builds the two errors for a portfolio thread that gave no result, and recognises them later by
 * the component they share, not by their codes.
 */
#include "orchestrator/portfolio/portfolio_thread_failure.h"

#include <fmt/format.h>

namespace pellrun::orchestrator {

SolveError portfolio_thread_unwound(std::string_view id) {
  return SolveError::node_failed(
      id, kPortfolioThreadComponent,
      core::PortError(core::PortErrorKind::Internal, kPortfolioThreadUnwound,
                      fmt::format("portfolio thread {} ended without reporting its result", id)));
}

SolveError portfolio_thread_start_failed(std::string_view id) {
  return SolveError::node_failed(id, kPortfolioThreadComponent,
                                 core::PortError(core::PortErrorKind::Internal, kPortfolioThreadStartFailed,
                                                 fmt::format("portfolio thread {} could not be started", id)));
}

bool is_portfolio_thread_failure(const SolveError& error) noexcept {
  const auto* failed = error.get_if<solve_error::NodeFailed>();
  // Any NodeFailed with this component matches, whatever its code, so other errors must not reuse
  // kPortfolioThreadComponent.
  return failed != nullptr && failed->component == kPortfolioThreadComponent;
}

}  // namespace pellrun::orchestrator
