/*
 * Admits work against the limits of one request in two steps: a reservation holds its amounts
 * open, and committing it charges them to the search ledger, while dropping it gives them back.
 * Admission adds up committed totals, open reservations and the new request under one mutex, so
 * parallel callers cannot pass a limit together. The first limit crossed is stored as the
 * exhaustion, and the run token is cancelled once the mutex is free. Nodes and concurrency slots
 * are counted separately, and the snapshot cell, if there is one, receives the usage as it
 * changes.
 */
#include "orchestrator/run/request_budget_ledger.h"

#include <algorithm>

#include "orchestrator/run/canonical_json.h"
#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

using reasoning::SearchBudgetError;

namespace {

// The budget reference and root branch of every request ledger.
constexpr std::string_view kRequestBudgetRef = "request-budget://canonical-exact-v1";
constexpr std::string_view kRootBranchOwner = "brimsel-portfolio-runtime";
constexpr std::string_view kRootBranchVersion = "1.0.0";
// Local cost rate: micro-USD per reserved token (10,000,000 per million).
constexpr std::uint64_t kMicroUsdPerReservedToken = 10;

// Running sums of one reservation check; every addition is checked.
struct RunningSums {
  std::uint32_t model_calls = 0;
  std::uint64_t tokens = 0;
  std::uint32_t tool_calls = 0;
  std::uint32_t verifier_calls = 0;
  // The largest reading, not a sum: each reservation is stamped with the time elapsed since the
  // ledger began, so adding the readings would count the same time repeatedly.
  std::uint64_t wall_time_ms = 0;
  std::uint64_t cost = 0;
};

// Reaching the limit exactly is allowed: with a limit of 10, 7 + 3 passes and 7 + 4 fails. A
// failed call leaves `sum` as it was. Overflow is tested first, because a wrapped sum could look
// small enough to pass.
template <class U>
bool add_within(U& sum, U amount, U limit) {
  U next{};
  if (__builtin_add_overflow(sum, amount, &next) || next > limit) return false;
  sum = next;
  return true;
}

// Adds one usage to the sums in check order; the first limit crossed (or
// overflowed) is returned and the sums stop there.
std::optional<BudgetLimit> add_usage(RunningSums& sums, const SearchBudgetUsage& usage, std::uint64_t cost,
                                     const RequestBudgetLimits& limits) {
  if (!add_within(sums.model_calls, usage.model_calls, limits.max_model_calls)) {
    return BudgetLimit::of(SearchBudgetDimension::ModelCalls);
  }
  if (!add_within(sums.tokens, usage.tokens, limits.max_tokens)) return BudgetLimit::of(SearchBudgetDimension::Tokens);
  if (!add_within(sums.tool_calls, usage.tool_calls, limits.max_tool_calls)) {
    return BudgetLimit::of(SearchBudgetDimension::ToolCalls);
  }
  if (!add_within(sums.verifier_calls, usage.verifier_calls, limits.max_verifier_calls)) {
    return BudgetLimit::of(SearchBudgetDimension::VerifierCalls);
  }
  sums.wall_time_ms = std::max(sums.wall_time_ms, usage.wall_time_ms);
  if (sums.wall_time_ms > limits.max_wall_time_ms) return BudgetLimit::of(SearchBudgetDimension::WallTime);
  if (!add_within(sums.cost, cost, limits.max_cost_micro_usd)) return BudgetLimit::local_admission_cost();
  return std::nullopt;
}

// Errors that name no dimension give nullopt, and commit_reservation then chooses the limit to
// record.
std::optional<SearchBudgetDimension> refused_dimension(SearchBudgetError error) {
  switch (error) {
    case SearchBudgetError::ModelCallsExceeded: return SearchBudgetDimension::ModelCalls;
    case SearchBudgetError::TokensExceeded: return SearchBudgetDimension::Tokens;
    case SearchBudgetError::ToolCallsExceeded: return SearchBudgetDimension::ToolCalls;
    case SearchBudgetError::VerifierCallsExceeded: return SearchBudgetDimension::VerifierCalls;
    case SearchBudgetError::WallTimeExceeded: return SearchBudgetDimension::WallTime;
    default: return std::nullopt;
  }
}

}  // namespace

std::string_view budget_phase_name(BudgetPhase phase) noexcept {
  switch (phase) {
    case BudgetPhase::Direct: return "Direct";
    case BudgetPhase::Plan: return "Plan";
    case BudgetPhase::Tool: return "Tool";
    case BudgetPhase::Critic: return "Critic";
    case BudgetPhase::RoleChain: return "RoleChain";
    case BudgetPhase::Swarm: return "Swarm";
    case BudgetPhase::BestOfN: return "BestOfN";
    case BudgetPhase::RStar: return "RStar";
    case BudgetPhase::Fallback: return "Fallback";
    case BudgetPhase::Retry: return "Retry";
    case BudgetPhase::TerminalSynthesis: return "TerminalSynthesis";
  }
  // Reached only by a value that is none of the phases above, so the function has a result for
  // every input.
  return "Direct";
}

std::string_view budget_dimension_name(SearchBudgetDimension dimension) noexcept {
  switch (dimension) {
    case SearchBudgetDimension::ModelCalls: return "ModelCalls";
    case SearchBudgetDimension::Tokens: return "Tokens";
    case SearchBudgetDimension::ToolCalls: return "ToolCalls";
    case SearchBudgetDimension::VerifierCalls: return "VerifierCalls";
    case SearchBudgetDimension::WallTime: return "WallTime";
  }
  return "Tokens";
}

std::string optional_name(std::optional<std::string_view> name) {
  if (!name) return "None";
  return "Some(" + std::string(*name) + ")";
}

// An empty `request` means the local cost limit, which is not a dimension of the search ledger. A
// crossed token limit reads "Request(Tokens)".
std::string BudgetLimit::name() const {
  if (!request) return "LocalAdmissionCost";
  return "Request(" + std::string(budget_dimension_name(*request)) + ")";
}

const json::RecordDesc& LocalAdmissionCostModel::json_record() {
  using R = LocalAdmissionCostModel;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("LocalAdmissionCostModel", json::Closed, {
        json::field<&R::source>("source"),
        json::field<&R::version>("version"),
        json::field<&R::micro_usd_per_million_reserved_tokens>("micro_usd_per_million_reserved_tokens"),
    });
  });
  return desc;
}

json::Value local_admission_cost_model_to_value(const LocalAdmissionCostModel& model) {
  return json::to_value(model);
}

json::Value request_budget_usage_to_value(const RequestBudgetUsage& usage) { return json::to_value(usage); }

// Usage without model calls costs nothing, even when it carries tokens. Otherwise each token costs
// 10 micro-USD with a floor of 1, so 250 tokens cost 2500 and a call with 0 tokens costs 1. Above
// kMaxCostedTokens there is no price, and reserve turns the nullopt into a refusal.
std::optional<std::uint64_t> local_admission_cost(const SearchBudgetUsage& usage) noexcept {
  if (usage.model_calls == 0) return 0;
  if (usage.tokens > kMaxCostedTokens) return std::nullopt;
  return std::max<std::uint64_t>(usage.tokens * kMicroUsdPerReservedToken, 1);
}

// All fields are replaced under the cell's own lock, so load returns one whole snapshot and not a
// mix of two.
void LedgerUsageCell::store(const RequestBudgetUsage& usage) {
  std::lock_guard lock(mutex_);
  usage_ = usage;
}

RequestBudgetUsage LedgerUsageCell::load() const {
  std::lock_guard lock(mutex_);
  return usage_;
}

// Reservation -----------------------------------------------------------------

RuntimeReservation::RuntimeReservation(RuntimeReservation&& other) noexcept
    : id_(other.id_), ledger_(std::move(other.ledger_)), active_(std::exchange(other.active_, false)) {}

// The reservation held so far is released before the other one is taken over. The exchange leaves
// the source inactive, so one id is released by one owner. Without the self-assignment test,
// release would drop the very reservation being kept.
RuntimeReservation& RuntimeReservation::operator=(RuntimeReservation&& other) noexcept {
  if (this != &other) {
    release();
    id_ = other.id_;
    ledger_ = std::move(other.ledger_);
    active_ = std::exchange(other.active_, false);
  }
  return *this;
}

RuntimeReservation::~RuntimeReservation() { release(); }

// Clearing the flag makes a second call do nothing, and so does the destructor after an explicit
// release or a commit.
void RuntimeReservation::release() noexcept {
  if (active_ && ledger_) ledger_->release(id_);
  active_ = false;
}

// Works once: a second call, or a call on a moved-from reservation, finds the flag down and is
// refused without reaching the ledger. The flag can be cleared up front because commit_reservation
// leaves no entry open for the id on any of its paths.
std::expected<SearchBudgetUsage, SolveError> RuntimeReservation::commit() {
  const bool was_active = active_;
  active_ = false;  // consumed, whatever happens next
  if (!was_active || !ledger_) return std::unexpected(SolveError::budget_exhausted());
  return ledger_->commit_reservation(id_);
}

// Slot ------------------------------------------------------------------------

ConcurrencySlot::ConcurrencySlot(ConcurrencySlot&& other) noexcept : ledger_(std::move(other.ledger_)) {}

// Leaves the slot held so far, then takes the other's. Moving the pointer empties the source, so
// each slot lowers the count once.
ConcurrencySlot& ConcurrencySlot::operator=(ConcurrencySlot&& other) noexcept {
  if (this != &other) {
    release();
    ledger_ = std::move(other.ledger_);
  }
  return *this;
}

void ConcurrencySlot::release() noexcept {
  // A non-null pointer is the only sign that a slot is held; resetting it keeps a repeated call
  // from lowering the count twice.
  if (ledger_) {
    ledger_->release_concurrency_slot();
    ledger_.reset();
  }
}

// Ledger ----------------------------------------------------------------------

RequestBudgetLedger::RequestBudgetLedger(reasoning::SearchBudgetLedger search, reasoning::BudgetBranchHandle root,
                                         const RequestBudgetLimits& limits, core::CancellationToken run_token,
                                         std::shared_ptr<LedgerUsageCell> usage_snapshot)
    : limits_(limits),
      run_token_(std::move(run_token)),
      usage_snapshot_(std::move(usage_snapshot)),
      started_at_(std::chrono::steady_clock::now()),
      root_branch_(std::move(root)),
      search_(std::move(search)) {}

// Limits with a counterpart in the search ledger's configuration are copied there. Nodes and cost
// have none, so this class enforces them alone. Failure of either setup step is reported as an
// exhausted budget.
std::expected<std::shared_ptr<RequestBudgetLedger>, SolveError> RequestBudgetLedger::create(
    std::string_view trace_id, const RequestBudgetLimits& limits, core::CancellationToken run_token,
    std::shared_ptr<LedgerUsageCell> usage_snapshot) {
  reasoning::SearchBudgetConfig config;
  config.budget_ref = std::string(kRequestBudgetRef);
  config.max_tokens = limits.max_tokens;
  config.max_wall_time_ms = limits.max_wall_time_ms;
  config.max_model_calls = limits.max_model_calls;
  config.max_tool_calls = limits.max_tool_calls;
  config.max_verifier_calls = limits.max_verifier_calls;
  config.max_concurrency = limits.max_internal_concurrency;
  auto search = reasoning::SearchBudgetLedger::create(trace_id, std::move(config));
  if (!search) return std::unexpected(SolveError::budget_exhausted());
  auto root = search->start_branch(kRootBranchOwner, kRootBranchVersion);
  if (!root) return std::unexpected(SolveError::budget_exhausted());
  // Owned by a shared_ptr from the start, because reserve and enter_concurrency hand out handles
  // made with shared_from_this().
  return std::shared_ptr<RequestBudgetLedger>(new RequestBudgetLedger(
      std::move(*search), std::move(*root), limits, std::move(run_token), std::move(usage_snapshot)));
}

// Measured on the steady clock, so a change of the system time does not move it.
std::uint64_t RequestBudgetLedger::elapsed_ms() const {
  return orchestrator::elapsed_ms(started_at_, std::chrono::steady_clock::now());
}

// A reservation that crosses a limit cancels the token too, so the token alone does not tell the
// cause; a stored exhaustion marks the budget as the reason. Locks mutex_ itself, so callers must
// not hold it.
SolveError RequestBudgetLedger::cancelled_error() const {
  std::lock_guard lock(mutex_);
  return exhaustion_ ? SolveError::budget_exhausted() : SolveError::cancelled();
}

// The caller must hold mutex_. The cell's lock is taken inside it, so code in the cell must not
// call back into the ledger. Tokens, calls and cost cover committed work only; open reservations
// are left out.
void RequestBudgetLedger::publish_locked() const {
  if (!usage_snapshot_) return;
  const SearchBudgetUsage& totals = search_.totals();
  RequestBudgetUsage usage;
  usage.tokens = totals.tokens;
  usage.wall_time_ms = totals.wall_time_ms;
  usage.model_calls = totals.model_calls;
  usage.tool_calls = totals.tool_calls;
  usage.verifier_calls = totals.verifier_calls;
  usage.nodes = admitted_nodes_;
  usage.cost_micro_usd = committed_cost_micro_usd_;
  usage.peak_internal_concurrency = peak_concurrency_;
  usage_snapshot_->store(usage);
}

// Nothing is inserted unless the whole sum fits. With max_tokens at 1000, 400 committed and 300
// open, a request for 300 more fits the token limit, while one for 301 crosses it, is stored as
// the exhaustion and ends the run.
std::expected<RuntimeReservation, SolveError> RequestBudgetLedger::reserve(BudgetPhase phase,
                                                                          SearchBudgetUsage usage) {
  if (run_token_.is_cancelled()) return std::unexpected(cancelled_error());
  // Replaces whatever wall time the caller passed in with the ledger's own reading.
  usage.wall_time_ms = elapsed_ms();
  {
    std::unique_lock lock(mutex_);
    if (exhaustion_) return std::unexpected(SolveError::budget_exhausted());

    const SearchBudgetUsage& totals = search_.totals();
    RunningSums sums{totals.model_calls, totals.tokens, totals.tool_calls, totals.verifier_calls,
                     totals.wall_time_ms, committed_cost_micro_usd_};
    std::optional<BudgetLimit> violation;
    for (const auto& [id, open] : open_) {
      violation = add_usage(sums, open.usage, open.cost, limits_);
      if (violation) break;
    }
    const std::optional<std::uint64_t> cost = local_admission_cost(usage);
    // A request too large to price is refused here, before an exhaustion is stored or the run is
    // cancelled.
    if (!cost) return std::unexpected(SolveError::budget_exhausted());
    if (!violation) violation = add_usage(sums, usage, *cost, limits_);

    if (!violation) {
      const std::uint64_t id = next_reservation_id_;
      // Identifiers saturate; a saturated id still in use is never reused.
      if (open_.contains(id)) return std::unexpected(SolveError::budget_exhausted());
      next_reservation_id_ = saturating_add<std::uint64_t>(id, 1);
      // Inserted under the same lock as the check, so the next caller's sum already includes this
      // reservation. The handle returned below shares ownership and keeps the ledger alive until
      // it is gone.
      open_.emplace(id, OpenReservation{usage, phase, *cost});
      return RuntimeReservation(id, shared_from_this());
    }
    // exhaustion_ was found empty under this same lock, so no earlier cause is overwritten. It
    // records the refused request together with the totals committed at that moment.
    exhaustion_ = RequestBudgetExhaustion{*violation, phase, usage, *cost, totals, committed_cost_micro_usd_};
  }
  // The mutex is already released here, so work set off by the cancellation does not meet a lock
  // held by this thread.
  run_token_.cancel();
  return std::unexpected(SolveError::budget_exhausted());
}

// The reservation is gone whichever way this ends: a cancelled run releases it, and otherwise it
// is erased before the charge is tried. An id that is not open is refused without a charge.
std::expected<SearchBudgetUsage, SolveError> RequestBudgetLedger::commit_reservation(std::uint64_t id) {
  // Handled before mutex_ is taken, because release and cancelled_error each lock it themselves.
  if (run_token_.is_cancelled()) {
    release(id);
    return std::unexpected(cancelled_error());
  }
  {
    std::unique_lock lock(mutex_);
    auto found = open_.find(id);
    if (found == open_.end()) return std::unexpected(SolveError::budget_exhausted());
    // A copy, since erasing the entry destroys the original while its usage, phase and cost are
    // still needed.
    const OpenReservation reserved = found->second;
    open_.erase(found);

    SearchBudgetUsage charge = reserved.usage;
    // The time is read again: a reservation made at 200 ms and committed at 900 ms is charged with
    // 900. The charge can therefore be over the wall-time limit although the reservation was not.
    charge.wall_time_ms = elapsed_ms();
    auto charged = search_.charge(root_branch_, reserved.phase, charge);
    if (charged) {
      // Uses the cost fixed at reservation, and only after the search ledger has accepted the
      // charge, so a refused commit adds no cost.
      committed_cost_micro_usd_ = saturating_add(committed_cost_micro_usd_, reserved.cost);
      publish_locked();
      return *charged;
    }
    // An exhaustion stored earlier by another caller is kept. Otherwise the limit comes from the
    // search ledger's own record if it has one, then from the error code; an arithmetic overflow
    // is filed under Tokens and whatever remains under WallTime.
    if (!exhaustion_) {
      BudgetLimit limit;
      if (const auto& search_exhaustion = search_.exhaustion()) {
        limit = BudgetLimit::of(search_exhaustion->dimension);
      } else if (auto dimension = refused_dimension(charged.error())) {
        limit = BudgetLimit::of(*dimension);
      } else if (charged.error() == SearchBudgetError::ArithmeticOverflow) {
        limit = BudgetLimit::of(SearchBudgetDimension::Tokens);
      } else {
        limit = BudgetLimit::of(SearchBudgetDimension::WallTime);
      }
      exhaustion_ = RequestBudgetExhaustion{limit,           reserved.phase, charge, reserved.cost,
                                            search_.totals(), committed_cost_micro_usd_};
    }
  }
  run_token_.cancel();
  return std::unexpected(SolveError::budget_exhausted());
}

// An id that is no longer open is ignored. There is nothing to publish, because the snapshot does
// not include open reservations.
void RequestBudgetLedger::release(std::uint64_t reservation_id) {
  std::lock_guard lock(mutex_);
  open_.erase(reservation_id);
}

// A full ledger refuses the caller without ending the run, so the same call can succeed once a
// slot is left. With a limit of 4, the fourth entry passes and the fifth is refused.
std::expected<ConcurrencySlot, SolveError> RequestBudgetLedger::enter_concurrency() {
  if (run_token_.is_cancelled()) return std::unexpected(cancelled_error());
  std::lock_guard lock(mutex_);
  if (exhaustion_ || active_concurrency_ >= limits_.max_internal_concurrency) {
    return std::unexpected(SolveError::budget_exhausted());
  }
  ++active_concurrency_;
  peak_concurrency_ = std::max(peak_concurrency_, active_concurrency_);
  publish_locked();
  return ConcurrencySlot(shared_from_this());
}

void RequestBudgetLedger::release_concurrency_slot() noexcept {
  std::lock_guard lock(mutex_);
  // The test keeps the unsigned count from wrapping below 0. The snapshot needs no update, as it
  // holds the peak and not the current count.
  if (active_concurrency_ > 0) --active_concurrency_;
}

// Counts one node, and no later step takes it back. With max_nodes at 8, the eighth call passes
// and the ninth cancels the run.
std::expected<void, SolveError> RequestBudgetLedger::admit_node() {
  if (run_token_.is_cancelled()) return std::unexpected(cancelled_error());
  {
    std::lock_guard lock(mutex_);
    if (!exhaustion_ && admitted_nodes_ < limits_.max_nodes) {
      ++admitted_nodes_;
      // A node may be admitted before any slot was entered; this keeps usage with nodes from
      // showing a peak of 0.
      if (peak_concurrency_ == 0) peak_concurrency_ = 1;
      publish_locked();
      return {};
    }
  }
  run_token_.cancel();
  return std::unexpected(SolveError::budget_exhausted());
}

// Only asks, without setting nodes aside, so a later admit_node can still be refused if others
// used the room. With 10 allowed and 7 admitted, a demand of 3 passes and 4 fails, and the run is
// not cancelled. Testing for room first keeps the unsigned subtraction from wrapping.
std::expected<void, SolveError> RequestBudgetLedger::check_node_demand(std::uint64_t nodes) const {
  std::lock_guard lock(mutex_);
  const bool room = !exhaustion_ && admitted_nodes_ < limits_.max_nodes;
  const std::uint64_t left = room ? limits_.max_nodes - admitted_nodes_ : 0;
  if (nodes > left) return std::unexpected(SolveError::budget_exhausted());
  return {};
}

// The search ledger receives references, not the candidate itself. A call without evidence is
// rejected before anything is recorded.
std::expected<void, SolveError> RequestBudgetLedger::record_terminal_candidate(
    std::string_view trace_id, const json::Value& candidate, std::optional<std::string_view> evidence_ref) {
  if (!evidence_ref) {
    return std::unexpected(SolveError::node_failed(
        "terminal-verifier", component::kVerifier,
        core::PortError(core::PortErrorKind::Rejected, "terminal_pass_without_evidence",
                        "a terminal Pass candidate requires public verification evidence")));
  }
  reasoning::SearchBudgetCandidate offer;
  // Hashed before the mutex is taken, so a large candidate does not hold up other callers.
  offer.candidate_ref = "candidate-sha256://" + canonical_json_sha256(candidate);
  offer.trace_ref = "trace://" + std::string(trace_id);
  offer.source_ref = std::string(*evidence_ref);
  std::lock_guard lock(mutex_);
  const SearchBudgetUsage& totals = search_.totals();
  // A plain sum of counts, not the micro-USD cost: 1200 tokens, 3 model calls, 2 tool calls and 1
  // verifier call give 1206. It saturates, since a wrapped sum would make an expensive candidate
  // look cheap.
  offer.cost = saturating_add<std::uint64_t>(
      saturating_add<std::uint64_t>(saturating_add<std::uint64_t>(totals.tokens, totals.model_calls),
                                    totals.tool_calls),
      totals.verifier_calls);
  if (!search_.record_candidate(root_branch_, std::move(offer))) {
    return std::unexpected(SolveError::budget_exhausted());
  }
  return {};
}

std::optional<RequestBudgetExhaustion> RequestBudgetLedger::exhaustion() const {
  std::lock_guard lock(mutex_);
  return exhaustion_;
}

std::expected<SearchBudgetUsage, SolveError> RequestBudgetLedger::committed_usage() const {
  std::lock_guard lock(mutex_);
  return search_.totals();
}

// Publishing and building the result happen under one lock, so the returned usage equals the
// snapshot. Without a snapshot cell the result is still complete.
std::expected<RequestBudgetUsage, SolveError> RequestBudgetLedger::final_usage() {
  std::lock_guard lock(mutex_);
  publish_locked();
  const SearchBudgetUsage& totals = search_.totals();
  RequestBudgetUsage usage;
  usage.tokens = totals.tokens;
  usage.wall_time_ms = totals.wall_time_ms;
  usage.model_calls = totals.model_calls;
  usage.tool_calls = totals.tool_calls;
  usage.verifier_calls = totals.verifier_calls;
  usage.nodes = admitted_nodes_;
  usage.cost_micro_usd = committed_cost_micro_usd_;
  usage.peak_internal_concurrency = peak_concurrency_;
  return usage;
}

std::size_t RequestBudgetLedger::open_reservations() const {
  std::lock_guard lock(mutex_);
  return open_.size();
}

std::uint16_t RequestBudgetLedger::active_concurrency() const {
  std::lock_guard lock(mutex_);
  return active_concurrency_;
}

std::optional<reasoning::SearchBudgetCandidate> RequestBudgetLedger::best_candidate() const {
  std::lock_guard lock(mutex_);
  return search_.best_candidate();
}

// Charges usage in one call, under the Plan phase. If the commit is refused, the handle is already
// inactive and its destructor releases nothing.
std::expected<SearchBudgetUsage, SolveError> reserve_and_commit(RequestBudgetLedger& ledger,
                                                                const SearchBudgetUsage& usage) {
  auto reservation = ledger.reserve(BudgetPhase::Plan, usage);
  if (!reservation) return std::unexpected(std::move(reservation.error()));
  return reservation->commit();
}

}  // namespace pellrun::orchestrator
