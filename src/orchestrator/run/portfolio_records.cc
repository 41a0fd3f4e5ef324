/*
 * Holds the small rules of the portfolio records: status wording, the mapping from verification to
 * lineage status, and the merging of usage.
 */
#include "orchestrator/run/portfolio_records.h"

#include <algorithm>

#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

std::string_view lineage_status_text(LineageStatus status) noexcept {
  switch (status) {
    case LineageStatus::Pass: return "pass";
    case LineageStatus::Fail: return "fail";
    case LineageStatus::Unavailable: return "unavailable";
    case LineageStatus::Error: return "error";
  }
  // Reached only by a value outside the enumerators. Without a default case, compilers can warn
  // when a new enumerator is left unhandled.
  return "error";
}

LineageStatus lineage_status_of(VerificationStatus status) noexcept {
  switch (status) {
    case VerificationStatus::Pass: return LineageStatus::Pass;
    case VerificationStatus::Fail: return LineageStatus::Fail;
    case VerificationStatus::Unavailable: return LineageStatus::Unavailable;
    case VerificationStatus::Error: return LineageStatus::Error;
    case VerificationStatus::SkippedByPolicy: return LineageStatus::Fail;
  }
  return LineageStatus::Error;
}

// Merging tokens 300 and wall time 500 with tokens 200 and wall time 400 gives 500 tokens but
// still 500 ms.
void PortfolioUsage::add(const PortfolioUsage& other) noexcept {
  tokens = saturating_add(tokens, other.tokens);
  tool_calls = saturating_add(tool_calls, other.tool_calls);
  nodes = saturating_add(nodes, other.nodes);
  cost_micro_usd = saturating_add(cost_micro_usd, other.cost_micro_usd);
  wall_ms = std::max(wall_ms, other.wall_ms);
}

}  // namespace pellrun::orchestrator
