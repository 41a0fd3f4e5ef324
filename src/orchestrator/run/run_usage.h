// RunUsage: the runtime's own usage record of one run (nodes, tool calls
// and wall time, checked against the host limits), and the provider's token
// counts. One per runtime (or the facade's, shared), reset by every solve.
//
// Thread safety: every operation takes the record's own mutex, which is
// never held together with any other lock. Counters saturate at their
// largest value instead of wrapping.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "contracts/canonical_delivery.h"

namespace pellrun::orchestrator {

// The token counts a provider reported, and where they came from.
struct ProviderTokenUsage {
  std::optional<std::uint64_t> input_tokens;
  std::optional<std::uint64_t> output_tokens;
  std::optional<std::uint64_t> total_tokens;
  contracts::ProviderTokenUsageSource source = contracts::ProviderTokenUsageSource::OfficialClientUnavailable;

  friend bool operator==(const ProviderTokenUsage&, const ProviderTokenUsage&) = default;
};

// A copy of the counters.
struct RunUsageSnapshot {
  std::uint64_t tokens = 0;
  std::uint64_t tool_calls = 0;
  std::uint64_t nodes = 0;
  std::uint64_t wall_ms = 0;
  std::uint64_t local_cost_micro_usd = 0;

  friend bool operator==(const RunUsageSnapshot&, const RunUsageSnapshot&) = default;
};

class RunUsage;

// One tool call claimed against the host tool-call limit and not yet
// counted. Move-only. commit() turns the claim into a counted call; a claim
// destroyed uncommitted is given back, so a call that never reached its
// budget commit leaves the count as it was. Must not outlive its RunUsage.
class ToolCallClaim {
 public:
  ToolCallClaim(ToolCallClaim&& other) noexcept : usage_(std::exchange(other.usage_, nullptr)) {}
  ToolCallClaim& operator=(ToolCallClaim&& other) noexcept;
  ToolCallClaim(const ToolCallClaim&) = delete;
  ToolCallClaim& operator=(const ToolCallClaim&) = delete;
  ~ToolCallClaim() { release(); }

  // Counts the call (tool calls plus one) and ends the claim; later calls
  // do nothing.
  void commit() noexcept;
  // Gives the claim back uncounted; later calls do nothing.
  void release() noexcept;
  bool open() const noexcept { return usage_ != nullptr; }

 private:
  friend class RunUsage;
  explicit ToolCallClaim(RunUsage* usage) noexcept : usage_(usage) {}

  RunUsage* usage_;  // null once committed or released
};

class RunUsage {
 public:
  RunUsage() = default;
  RunUsage(const RunUsage&) = delete;
  RunUsage& operator=(const RunUsage&) = delete;

  // Every counter 0; provider counts absent with source
  // official_client_unavailable.
  void reset();
  // Adds 1 to nodes / tool_calls (saturating).
  void record_node();
  void record_tool_call();
  // Claims one tool call against `max_tool_calls` (0: no limit). Refused
  // (nothing) when the counted calls plus the open claims already reach the
  // limit, so two executions cannot both pass at the limit. Open claims are
  // not part of the snapshot.
  std::optional<ToolCallClaim> claim_tool_call(std::uint64_t max_tool_calls);
  // The claims handed out and neither committed nor given back.
  std::uint64_t open_tool_call_claims() const;
  // wall_ms = milliseconds elapsed since `start` on the monotonic clock
  // (0 when `start` lies in the future; saturating).
  void set_wall_time(std::chrono::steady_clock::time_point start);
  RunUsageSnapshot snapshot() const;
  ProviderTokenUsage provider_usage() const;

 private:
  friend class ToolCallClaim;
  void settle_tool_call_claim(bool counted) noexcept;

  mutable std::mutex mutex_;
  RunUsageSnapshot counters_;
  ProviderTokenUsage provider_;
  std::uint64_t open_tool_call_claims_ = 0;  // reset() drops them; a late release never goes below 0
};

// Milliseconds from `start` to `now` (seconds x 1000 plus nanoseconds /
// 1000000), 0 when `now` is earlier, saturating at the largest 64-bit value.
std::uint64_t elapsed_ms(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point now);

// a + b, saturating at the largest value of the type.
template <class U>
constexpr U saturating_add(U a, U b) noexcept {
  U sum{};
  return __builtin_add_overflow(a, b, &sum) ? static_cast<U>(~U{}) : sum;
}

}  // namespace pellrun::orchestrator
