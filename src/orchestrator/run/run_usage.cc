#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

std::uint64_t elapsed_ms(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point now) {
  if (now <= start) return 0;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
  return elapsed < 0 ? 0 : static_cast<std::uint64_t>(elapsed);
}

void RunUsage::reset() {
  std::lock_guard lock(mutex_);
  counters_ = RunUsageSnapshot{};
  provider_ = ProviderTokenUsage{};
}

void RunUsage::record_node() {
  std::lock_guard lock(mutex_);
  counters_.nodes = saturating_add<std::uint64_t>(counters_.nodes, 1);
}

void RunUsage::record_tool_call() {
  std::lock_guard lock(mutex_);
  counters_.tool_calls = saturating_add<std::uint64_t>(counters_.tool_calls, 1);
}

void RunUsage::set_wall_time(std::chrono::steady_clock::time_point start) {
  const std::uint64_t wall = elapsed_ms(start, std::chrono::steady_clock::now());
  std::lock_guard lock(mutex_);
  counters_.wall_ms = wall;
}

RunUsageSnapshot RunUsage::snapshot() const {
  std::lock_guard lock(mutex_);
  return counters_;
}

ProviderTokenUsage RunUsage::provider_usage() const {
  std::lock_guard lock(mutex_);
  return provider_;
}

}  // namespace pellrun::orchestrator
