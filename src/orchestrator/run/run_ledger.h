// RunLedger: hands out single-use admission tokens to the steps of a run
// that commit facts (planning, graph, ...), and counts the commits. A token
// goes from open to committed once; one never committed stays open until the
// next reset.
//
// Thread safety: the ledger lives in a shared_ptr and every token holds a
// share of it, so a token may be committed on another thread than the one
// that opened it. The ledger's own mutex is taken only inside open, commit,
// reset and the observers, never together with another lock. A token itself
// must not be used from two threads at once.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

// What an admission admits, in this order.
enum class AdmissionKind : std::uint8_t { Planning, Graph, Portfolio, Tool, Verification, Synthesis, Publication };

// "planning", "graph", "portfolio", "tool", "verification", "synthesis",
// "publication".
std::string_view admission_kind_name(AdmissionKind kind) noexcept;

class RunLedger;

// One admission, held by the step that opened it. Move-only.
class AdmissionToken {
 public:
  AdmissionToken(AdmissionToken&&) noexcept = default;
  AdmissionToken& operator=(AdmissionToken&&) noexcept = default;
  AdmissionToken(const AdmissionToken&) = delete;
  AdmissionToken& operator=(const AdmissionToken&) = delete;

  std::uint64_t id() const noexcept { return id_; }
  AdmissionKind kind() const noexcept { return kind_; }
  bool committed() const noexcept { return committed_; }

 private:
  friend class RunLedger;
  AdmissionToken(std::uint64_t id, std::uint64_t epoch, std::shared_ptr<RunLedger> ledger, AdmissionKind kind) noexcept
      : id_(id), epoch_(epoch), ledger_(std::move(ledger)), kind_(kind) {}

  std::uint64_t id_;
  std::uint64_t epoch_;  // the ledger's reset count when the token was opened
  std::shared_ptr<RunLedger> ledger_;
  AdmissionKind kind_;
  bool committed_ = false;
};

class RunLedger : public std::enable_shared_from_this<RunLedger> {
 public:
  // Without trace id, next token id 1, nothing open, nothing committed.
  static std::shared_ptr<RunLedger> create();

  RunLedger(const RunLedger&) = delete;
  RunLedger& operator=(const RunLedger&) = delete;

  // Starts the ledger over for the run named `trace_id` (copied): next id
  // 1, no open token, no commit. Tokens opened before a reset can no longer
  // be committed.
  void reset(std::string_view trace_id);

  // Opens a token of `kind` with the next id (ids saturate at the largest
  // 64-bit value). Never fails.
  AdmissionToken open(AdmissionKind kind);

  // Commits `token` (marked committed). Errors, with the kind's name as node
  // id and component "admission":
  //   Internal "admission_double_commit" "runtime admission token was
  //     committed twice" when the token is already committed (the ledger is
  //     not touched);
  //   Internal "admission_token_missing" "runtime admission token was not
  //     open" when the ledger holds no such open token (it was opened
  //     before the last reset).
  static std::expected<void, SolveError> commit(AdmissionToken& token);

  std::optional<std::string> trace_id() const;
  std::uint64_t committed_count() const;
  std::size_t open_count() const;

 private:
  RunLedger() = default;

  mutable std::mutex mutex_;
  std::optional<std::string> trace_id_;  // guarded by mutex_
  std::uint64_t next_token_id_ = 1;      // guarded
  std::set<std::uint64_t> open_tokens_;  // guarded
  std::uint64_t committed_count_ = 0;    // guarded; saturating
  std::uint64_t epoch_ = 0;              // guarded; raised by every reset
};

}  // namespace pellrun::orchestrator
