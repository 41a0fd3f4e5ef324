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
  // wall_ms = milliseconds elapsed since `start` on the monotonic clock
  // (0 when `start` lies in the future; saturating).
  void set_wall_time(std::chrono::steady_clock::time_point start);
  RunUsageSnapshot snapshot() const;
  ProviderTokenUsage provider_usage() const;

 private:
  mutable std::mutex mutex_;
  RunUsageSnapshot counters_;
  ProviderTokenUsage provider_;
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
