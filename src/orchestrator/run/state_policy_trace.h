// StatePolicyTrace: the public part of every event a run published, in
// publication order, kept so that later prompts of the run may quote the
// run's own public history. One per runtime, emptied by every solve.
//
// Thread safety: every operation takes the trace's own mutex, which is never
// held together with another lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace pellrun::orchestrator {

// One published event as later prompts may see it.
struct StatePolicyTraceEntry {
  std::string kind;
  std::string message;  // the event's summary
  std::vector<std::string> evidence_refs;
  std::uint64_t sequence = 0;

  friend bool operator==(const StatePolicyTraceEntry&, const StatePolicyTraceEntry&) = default;
};

class StatePolicyTrace {
 public:
  StatePolicyTrace() = default;
  StatePolicyTrace(const StatePolicyTrace&) = delete;
  StatePolicyTrace& operator=(const StatePolicyTrace&) = delete;

  // Appends the entry (consumed).
  void append(StatePolicyTraceEntry entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
  }
  // A deep copy of the entries, in order.
  std::vector<StatePolicyTraceEntry> snapshot() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<StatePolicyTraceEntry> entries_;  // guarded by mutex_
};

}  // namespace pellrun::orchestrator
