// PublicationLedger: the runtime's proof that a run's public events were
// published in strictly growing sequence order, and the set of event kinds
// the run published. One per runtime, reset at the start of every solve.
//
// Thread safety: every operation takes the ledger's own mutex, which is
// never held together with another lock.
#pragma once

#include <cstdint>
#include <expected>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

class PublicationLedger {
 public:
  PublicationLedger() = default;
  PublicationLedger(const PublicationLedger&) = delete;
  PublicationLedger& operator=(const PublicationLedger&) = delete;

  // Accepts `sequence` when it is greater than the last accepted one; it
  // becomes the last, and `kind` joins the published kinds. Otherwise
  // NodeFailed {"publication", "fact_publication", Internal
  // "publication_sequence_not_monotonic" "sequence {new} followed {last}"}
  // and nothing changes.
  std::expected<void, SolveError> publish(std::uint64_t sequence, std::string_view kind);

  // Last sequence 0, no kinds.
  void reset();

  std::uint64_t last_sequence() const;
  // The distinct kinds published since the last reset, in byte order.
  std::set<std::string, std::less<>> published_kinds() const;

 private:
  mutable std::mutex mutex_;
  std::uint64_t last_sequence_ = 0;                     // guarded by mutex_
  std::set<std::string, std::less<>> published_kinds_;  // guarded by mutex_
};

}  // namespace pellrun::orchestrator
