// The error of a portfolio thread that did not report: its body unwound
// (an exception escaped it) or it could not be started. Such a thread says
// nothing about its branch, so the error is never read as a branch verdict:
// the coordinator returns it as it is, after every thread of the cycle has
// been joined.
#pragma once

#include <string_view>

#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kPortfolioThreadComponent = "portfolio_thread";
inline constexpr std::string_view kPortfolioThreadUnwound = "portfolio_thread_unwound";
inline constexpr std::string_view kPortfolioThreadStartFailed = "portfolio_thread_start_failed";

// NodeFailed {id, "portfolio_thread", Internal "portfolio_thread_unwound"
// "portfolio thread {id} ended without reporting its result"}; `id` names
// the branch or lineage the thread ran.
SolveError portfolio_thread_unwound(std::string_view id);
// NodeFailed {id, "portfolio_thread", Internal
// "portfolio_thread_start_failed" "portfolio thread {id} could not be
// started"}.
SolveError portfolio_thread_start_failed(std::string_view id);
// True for the two errors above (a NodeFailed of the "portfolio_thread"
// component).
bool is_portfolio_thread_failure(const SolveError& error) noexcept;

}  // namespace pellrun::orchestrator
