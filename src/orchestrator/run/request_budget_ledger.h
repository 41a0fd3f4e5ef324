// The request budget ledger: the request-wide budget of one run. Every
// model, tool and verifier call first reserves its worst case; the
// reservation is checked against the exact request limits together with
// everything committed and everything still reserved, and is later
// committed exactly once (or released). The first limit that would be
// crossed is recorded once as the run's budget exhaustion and cancels the
// run token, so every later reservation, node admission and context check
// fails fast. The ledger also admits graph nodes against the node limit,
// hands out internal-concurrency slots, remembers the cheapest terminal
// candidate and publishes its usage into the runtime's shared snapshot.
//
// Thread safety: the ledger may be used from the solving thread and from
// portfolio branch and lineage threads at once. Its state sits behind one
// mutex; the usage snapshot's mutex is taken only while the ledger's is held
// (order: ledger, then snapshot); the run token is cancelled only after the
// ledger's mutex is released. The ledger lives in a shared_ptr; reservations
// and slots hold a share of it, so it outlives them.
//
// Sums never wrap: a sum that overflows counts as crossing its limit.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "contracts/budget.h"
#include "core/cancellation.h"
#include "json/record.h"
#include "json/value.h"
#include "orchestrator/run/solve_error.h"
#include "reasoning/analysis/search_budget_ledger.h"

namespace pellrun::orchestrator {

using contracts::RequestBudgetLimits;
using contracts::RequestBudgetUsage;
using reasoning::BudgetPhase;
using reasoning::SearchBudgetDimension;
using reasoning::SearchBudgetUsage;

// "Direct", "Plan", ..., "TerminalSynthesis".
std::string_view budget_phase_name(BudgetPhase phase) noexcept;
// "ModelCalls", "Tokens", "ToolCalls", "VerifierCalls", "WallTime".
std::string_view budget_dimension_name(SearchBudgetDimension dimension) noexcept;
// "Some({name})" for a present name, "None" for an absent one: how texts
// print an optional outcome, limit or phase.
std::string optional_name(std::optional<std::string_view> name);

// The limit an exhaustion names: one request dimension, or the local
// admission cost (max_cost_micro_usd).
struct BudgetLimit {
  std::optional<SearchBudgetDimension> request;  // absent: LocalAdmissionCost

  static BudgetLimit of(SearchBudgetDimension dimension) { return BudgetLimit{dimension}; }
  static BudgetLimit local_admission_cost() { return BudgetLimit{}; }
  // "Request(Tokens)", ..., or "LocalAdmissionCost".
  std::string name() const;
  friend bool operator==(const BudgetLimit&, const BudgetLimit&) = default;
};

// The first exhaustion of a run.
struct RequestBudgetExhaustion {
  BudgetLimit limit;
  BudgetPhase phase = BudgetPhase::Direct;  // of the refused reservation or charge
  SearchBudgetUsage attempted;
  std::uint64_t attempted_cost_micro_usd = 0;
  SearchBudgetUsage committed;  // committed totals at that moment
  std::uint64_t committed_cost_micro_usd = 0;

  friend bool operator==(const RequestBudgetExhaustion&, const RequestBudgetExhaustion&) = default;
};

// The one local admission cost model: 10 micro-USD per reserved token.
struct LocalAdmissionCostModel {
  std::string source = "local_admission_budget";
  std::string version = "local-reserved-token-ceiling-v1";
  std::uint64_t micro_usd_per_million_reserved_tokens = 10000000;

  static LocalAdmissionCostModel standard() { return LocalAdmissionCostModel{}; }
  // Value form {micro_usd_per_million_reserved_tokens, source, version}.
  static const json::RecordDesc& json_record();
  friend bool operator==(const LocalAdmissionCostModel&, const LocalAdmissionCostModel&) = default;
};
json::Value local_admission_cost_model_to_value(const LocalAdmissionCostModel& model);

// Value form of the published usage under the V1 member names (key order).
json::Value request_budget_usage_to_value(const RequestBudgetUsage& usage);

// Largest token count whose cost fits 64 bits.
inline constexpr std::uint64_t kMaxCostedTokens = 1844674407370955161;

// The local admission cost of a usage: 0 without model calls, else
// tokens x 10 and at least 1; nothing when the tokens exceed
// kMaxCostedTokens.
std::optional<std::uint64_t> local_admission_cost(const SearchBudgetUsage& usage) noexcept;

// The runtime's shared usage snapshot: the ledger publishes into it, the
// runtime resets and copies it. Its own mutex guards it.
class LedgerUsageCell {
 public:
  LedgerUsageCell() = default;
  LedgerUsageCell(const LedgerUsageCell&) = delete;
  LedgerUsageCell& operator=(const LedgerUsageCell&) = delete;

  void store(const RequestBudgetUsage& usage);
  void reset() { store(RequestBudgetUsage{}); }
  RequestBudgetUsage load() const;

 private:
  mutable std::mutex mutex_;
  RequestBudgetUsage usage_;
};

class RequestBudgetLedger;

// A single-use reservation. Move-only; destroying a still-active
// reservation releases it. Must not be shared between threads.
class RuntimeReservation {
 public:
  RuntimeReservation(RuntimeReservation&& other) noexcept;
  RuntimeReservation& operator=(RuntimeReservation&& other) noexcept;
  RuntimeReservation(const RuntimeReservation&) = delete;
  RuntimeReservation& operator=(const RuntimeReservation&) = delete;
  ~RuntimeReservation();

  // Consumes the reservation and charges its reserved worst case (wall time
  // as the elapsed time now). The new committed totals, or BudgetExhausted
  // (a limit refused the charge, an exhaustion is recorded, or the
  // reservation was released meanwhile) or Cancelled (run cancelled without
  // an exhaustion; the reservation is released). A second commit is
  // BudgetExhausted.
  std::expected<SearchBudgetUsage, SolveError> commit();

  std::uint64_t id() const noexcept { return id_; }
  bool active() const noexcept { return active_; }

 private:
  friend class RequestBudgetLedger;
  RuntimeReservation(std::uint64_t id, std::shared_ptr<RequestBudgetLedger> ledger) noexcept
      : id_(id), ledger_(std::move(ledger)), active_(true) {}
  void release() noexcept;

  std::uint64_t id_ = 0;
  std::shared_ptr<RequestBudgetLedger> ledger_;
  bool active_ = false;
};

// One internal-concurrency slot. Move-only; it is moved into the thread it
// admits and given back exactly once: by release() or by the destructor
// (also when the thread's body unwinds).
class ConcurrencySlot {
 public:
  ConcurrencySlot(ConcurrencySlot&& other) noexcept;
  ConcurrencySlot& operator=(ConcurrencySlot&& other) noexcept;
  ConcurrencySlot(const ConcurrencySlot&) = delete;
  ConcurrencySlot& operator=(const ConcurrencySlot&) = delete;
  ~ConcurrencySlot() { release(); }

  // Gives the slot back; later calls do nothing.
  void release() noexcept;
  bool released() const noexcept { return ledger_ == nullptr; }

 private:
  friend class RequestBudgetLedger;
  explicit ConcurrencySlot(std::shared_ptr<RequestBudgetLedger> ledger) noexcept : ledger_(std::move(ledger)) {}

  std::shared_ptr<RequestBudgetLedger> ledger_;  // null once released
};

class RequestBudgetLedger : public std::enable_shared_from_this<RequestBudgetLedger> {
 public:
  // A ledger over the exact request limits, with its search ledger
  // ("request-budget://canonical-exact-v1") and root branch
  // ("brimsel-portfolio-runtime" "1.0.0"). BudgetExhausted when either is
  // refused: a blank trace id or a zero model-call, token, concurrency or
  // wall-time limit makes the ledger impossible. The snapshot is not
  // written. `usage_snapshot` may be null (nothing is published).
  static std::expected<std::shared_ptr<RequestBudgetLedger>, SolveError> create(
      std::string_view trace_id, const RequestBudgetLimits& limits, core::CancellationToken run_token,
      std::shared_ptr<LedgerUsageCell> usage_snapshot);

  RequestBudgetLedger(const RequestBudgetLedger&) = delete;
  RequestBudgetLedger& operator=(const RequestBudgetLedger&) = delete;

  // Reserves `usage` (its wall time replaced by the elapsed time) under
  // `phase`. The sums of committed totals, every open reservation in id
  // order and then the request are checked dimension by dimension (model
  // calls, tokens, tool calls, verifier calls, wall time as the largest
  // value, local cost); a sum above its limit or one that overflows is a
  // violation, a sum equal to its limit passes. The first violation is
  // recorded as the run's exhaustion (once) and cancels the run token.
  // Errors: Cancelled (run token cancelled, no exhaustion), BudgetExhausted
  // (exhaustion recorded, violation, or tokens too large to cost, which
  // records nothing and cancels nothing).
  std::expected<RuntimeReservation, SolveError> reserve(BudgetPhase phase, SearchBudgetUsage usage);

  // Drops an open reservation without charging it; an unknown id is
  // ignored.
  void release(std::uint64_t reservation_id);

  // One internal-concurrency slot, raising the active count and its peak.
  // Cancelled (run cancelled, no exhaustion) or BudgetExhausted (exhaustion
  // recorded, or every slot in use: nothing recorded, nothing cancelled).
  std::expected<ConcurrencySlot, SolveError> enter_concurrency();

  // Admits one graph node. Cancelled (run cancelled, no exhaustion);
  // BudgetExhausted when an exhaustion is recorded or the node limit is
  // reached, which cancels the run token without recording an exhaustion.
  std::expected<void, SolveError> admit_node();

  // Whether `nodes` more graph nodes could all be admitted: BudgetExhausted
  // when they are more than the node limit leaves (an exhaustion recorded
  // leaves none). Admits, records and cancels nothing. Every node of a graph
  // is admitted before the graph completes, so a graph needing more can
  // never finish and is refused before anything is built for it.
  std::expected<void, SolveError> check_node_demand(std::uint64_t nodes) const;

  // Offers the terminal candidate to the search ledger. NodeFailed
  // {"terminal-verifier", "verifier", Rejected "terminal_pass_without_evidence"}
  // without an evidence reference; BudgetExhausted when the search ledger
  // refuses it. Its cost is committed tokens + model + tool + verifier
  // calls (saturating).
  std::expected<void, SolveError> record_terminal_candidate(std::string_view trace_id, const json::Value& candidate,
                                                            std::optional<std::string_view> evidence_ref);

  // A copy of the first exhaustion, or none.
  std::optional<RequestBudgetExhaustion> exhaustion() const;
  // The search ledger's committed totals.
  std::expected<SearchBudgetUsage, SolveError> committed_usage() const;
  // Publishes the snapshot and returns the same figures.
  std::expected<RequestBudgetUsage, SolveError> final_usage();

  const RequestBudgetLimits& limits() const noexcept { return limits_; }
  std::uint16_t max_internal_concurrency() const noexcept { return limits_.max_internal_concurrency; }
  // Observers for the runtime's reports and tests.
  std::size_t open_reservations() const;
  std::uint16_t active_concurrency() const;
  std::optional<reasoning::SearchBudgetCandidate> best_candidate() const;

 private:
  struct OpenReservation {
    SearchBudgetUsage usage;
    BudgetPhase phase;
    std::uint64_t cost;
  };

  RequestBudgetLedger(reasoning::SearchBudgetLedger search, reasoning::BudgetBranchHandle root,
                      const RequestBudgetLimits& limits, core::CancellationToken run_token,
                      std::shared_ptr<LedgerUsageCell> usage_snapshot);

  friend class RuntimeReservation;
  friend class ConcurrencySlot;
  std::expected<SearchBudgetUsage, SolveError> commit_reservation(std::uint64_t id);
  void release_concurrency_slot() noexcept;

  std::uint64_t elapsed_ms() const;
  // The error of a refused operation when the run token is cancelled.
  SolveError cancelled_error() const;
  // Under mutex_: writes the snapshot.
  void publish_locked() const;

  const RequestBudgetLimits limits_;
  const core::CancellationToken run_token_;
  const std::shared_ptr<LedgerUsageCell> usage_snapshot_;
  const std::chrono::steady_clock::time_point started_at_;
  const reasoning::BudgetBranchHandle root_branch_;

  mutable std::mutex mutex_;
  reasoning::SearchBudgetLedger search_;                   // guarded by mutex_
  std::optional<RequestBudgetExhaustion> exhaustion_;      // guarded; set at most once
  std::map<std::uint64_t, OpenReservation> open_;          // guarded
  std::uint64_t next_reservation_id_ = 1;                  // guarded; saturating
  std::uint64_t admitted_nodes_ = 0;                       // guarded
  std::uint64_t committed_cost_micro_usd_ = 0;             // guarded
  std::uint16_t active_concurrency_ = 0;                   // guarded
  std::uint16_t peak_concurrency_ = 0;                     // guarded
};

// Reserves `usage` under Plan and commits it at once.
std::expected<SearchBudgetUsage, SolveError> reserve_and_commit(RequestBudgetLedger& ledger,
                                                                const SearchBudgetUsage& usage);

}  // namespace pellrun::orchestrator
