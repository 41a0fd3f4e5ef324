/*
 * Keeps one run's counters behind a single mutex and hands out tool-call claims that hold room
 * under a limit until the call is counted. Committing or releasing a claim clears its pointer and
 * calls back into the record, which drops the open claim and, for a commit, adds the counted call.
 */
#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

std::uint64_t elapsed_ms(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point now) {
  // Leaving early here keeps the difference positive, so the unsigned cast below cannot turn a
  // negative count into a huge one.
  if (now <= start) return 0;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
  return elapsed < 0 ? 0 : static_cast<std::uint64_t>(elapsed);
}

void RunUsage::reset() {
  std::lock_guard lock(mutex_);
  counters_ = RunUsageSnapshot{};
  provider_ = ProviderTokenUsage{};
  open_tool_call_claims_ = 0;
}

void RunUsage::record_node() {
  std::lock_guard lock(mutex_);
  counters_.nodes = saturating_add<std::uint64_t>(counters_.nodes, 1);
}

void RunUsage::record_tool_call() {
  std::lock_guard lock(mutex_);
  counters_.tool_calls = saturating_add<std::uint64_t>(counters_.tool_calls, 1);
}

std::optional<ToolCallClaim> RunUsage::claim_tool_call(std::uint64_t max_tool_calls) {
  std::lock_guard lock(mutex_);
  // Open claims count as taken: with a limit of 3, two counted calls and one open claim make 3,
  // and the next claim is refused.
  const std::uint64_t taken = saturating_add<std::uint64_t>(counters_.tool_calls, open_tool_call_claims_);
  if (max_tool_calls != 0 && taken >= max_tool_calls) return std::nullopt;
  open_tool_call_claims_ = saturating_add<std::uint64_t>(open_tool_call_claims_, 1);
  return ToolCallClaim(this);
}

std::uint64_t RunUsage::open_tool_call_claims() const {
  std::lock_guard lock(mutex_);
  return open_tool_call_claims_;
}

// Both changes happen under one lock, so claim_tool_call() cannot see a committed call as neither
// open nor counted.
void RunUsage::settle_tool_call_claim(bool counted) noexcept {
  std::lock_guard lock(mutex_);
  if (open_tool_call_claims_ > 0) --open_tool_call_claims_;
  if (counted) counters_.tool_calls = saturating_add<std::uint64_t>(counters_.tool_calls, 1);
}

ToolCallClaim& ToolCallClaim::operator=(ToolCallClaim&& other) noexcept {
  if (this != &other) {
    // The claim already held is given back before the new one replaces it; without the self-move
    // test, this would release the claim being assigned.
    release();
    usage_ = std::exchange(other.usage_, nullptr);
  }
  return *this;
}

void ToolCallClaim::commit() noexcept {
  if (usage_ == nullptr) return;
  // The pointer is cleared first, so the destructor's release() finds nothing left to settle.
  std::exchange(usage_, nullptr)->settle_tool_call_claim(true);
}

void ToolCallClaim::release() noexcept {
  if (usage_ == nullptr) return;
  std::exchange(usage_, nullptr)->settle_tool_call_claim(false);
}

void RunUsage::set_wall_time(std::chrono::steady_clock::time_point start) {
  // The clock is read before locking, so time spent waiting for the mutex is not measured.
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
