// The search budget ledger of one bounded search: named branches admitted
// under a concurrency limit, usage charged against five hard limits, the
// cheapest candidate remembered, and everything stopped at the first charge
// that would break a limit. Every step appends a SearchBudgetEvent.
//
// Plain single-owner state without locks: the holder serialises all calls.
// The only shared state is the process-wide instance counter (one atomic add
// per ledger created), so ledgers may be created on any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellrun::reasoning {

struct SearchBudgetConfig {
  std::string budget_ref;  // non-blank
  std::uint64_t max_tokens = 0;        // non-zero
  std::uint64_t max_wall_time_ms = 0;  // non-zero
  std::uint32_t max_model_calls = 0;   // non-zero
  std::uint32_t max_tool_calls = 0;    // zero allowed
  std::uint32_t max_verifier_calls = 0;  // zero allowed
  std::uint16_t max_concurrency = 0;   // non-zero
  friend bool operator==(const SearchBudgetConfig&, const SearchBudgetConfig&) = default;
};

// A charge, or the running totals. Wall time totals keep the largest value.
struct SearchBudgetUsage {
  std::uint64_t tokens = 0;
  std::uint64_t wall_time_ms = 0;
  std::uint32_t model_calls = 0;
  std::uint32_t tool_calls = 0;
  std::uint32_t verifier_calls = 0;
  friend bool operator==(const SearchBudgetUsage&, const SearchBudgetUsage&) = default;
};

// The limits in check order.
enum class SearchBudgetDimension : std::uint8_t { ModelCalls, Tokens, ToolCalls, VerifierCalls, WallTime };

enum class BudgetPhase : std::uint8_t {
  Direct, Plan, Tool, Critic, RoleChain, Swarm, BestOfN, RStar, Fallback, Retry, TerminalSynthesis,
};

struct SearchBudgetExhaustion {
  std::string budget_ref;
  SearchBudgetUsage attempted;
  SearchBudgetUsage committed;
  SearchBudgetDimension dimension = SearchBudgetDimension::ModelCalls;
  BudgetPhase phase = BudgetPhase::Direct;
  friend bool operator==(const SearchBudgetExhaustion&, const SearchBudgetExhaustion&) = default;
};

struct BudgetBranchHandle {
  std::string branch_id;  // "budget-branch-{n}"
  std::string owner;
  std::string owner_version;
  std::uint64_t ledger_instance = 0;
};

struct SearchBudgetCandidate {
  std::string candidate_ref;  // non-blank; the tie-break key
  std::string trace_ref;      // non-blank
  std::string source_ref;     // non-blank
  std::uint64_t cost = 0;     // lower is better
  bool disqualified = false;
  friend bool operator==(const SearchBudgetCandidate&, const SearchBudgetCandidate&) = default;
};

enum class BudgetBranchState : std::uint8_t { Active, Cancelled };

struct SearchBudgetEvent {
  std::uint64_t sequence = 0;  // 1-based position in the list
  std::string kind;            // "branch_started", "concurrency_rejected", "candidate_recorded", "charged",
                               // "charge_rejected", "charge_overflow_rejected", "branch_cancelled"
  std::optional<std::string> branch_id;
  SearchBudgetUsage usage;
  SearchBudgetUsage totals;
  std::optional<BudgetPhase> phase;
  std::optional<SearchBudgetExhaustion> exhaustion;
};

enum class SearchBudgetError : std::uint8_t {
  ModelCallsExceeded, TokensExceeded, ToolCallsExceeded, VerifierCallsExceeded, WallTimeExceeded,
  InvalidInput, ConcurrencyLimit, ForeignBranch, UnknownBranch, ArithmeticOverflow, LedgerExhausted,
  InvalidCandidate,
};

class SearchBudgetLedger {
 public:
  // InvalidInput for a blank trace id or budget_ref, or a zero model-call,
  // token, concurrency or wall-time limit. Instance numbers start at 1 per
  // process; a refused construction uses none.
  static std::expected<SearchBudgetLedger, SearchBudgetError> create(std::string_view trace_id,
                                                                     SearchBudgetConfig config);

  std::expected<BudgetBranchHandle, SearchBudgetError> start_branch(std::string_view owner,
                                                                    std::string_view owner_version);
  std::expected<void, SearchBudgetError> record_candidate(const BudgetBranchHandle& handle,
                                                          SearchBudgetCandidate candidate);
  // The new totals, or the refusal; a refused charge exhausts the ledger.
  std::expected<SearchBudgetUsage, SearchBudgetError> charge(const BudgetBranchHandle& handle, BudgetPhase phase,
                                                             const SearchBudgetUsage& usage);

  const std::string& trace_id() const noexcept { return trace_id_; }
  const SearchBudgetConfig& config() const noexcept { return config_; }
  std::uint64_t ledger_instance() const noexcept { return ledger_instance_; }
  const std::vector<SearchBudgetEvent>& events() const noexcept { return events_; }
  const SearchBudgetUsage& totals() const noexcept { return totals_; }
  const std::optional<SearchBudgetCandidate>& best_candidate() const noexcept { return best_candidate_; }
  const std::optional<SearchBudgetExhaustion>& exhaustion() const noexcept { return exhaustion_; }
  const std::map<std::string, BudgetBranchState, std::less<>>& branches() const noexcept { return branches_; }
  std::uint64_t next_branch_number() const noexcept { return next_branch_number_; }

 private:
  SearchBudgetLedger(std::string trace_id, SearchBudgetConfig config, std::uint64_t instance);

  std::expected<void, SearchBudgetError> lookup(const BudgetBranchHandle& handle) const;
  void append(std::string_view kind, std::optional<std::string> branch_id, const SearchBudgetUsage& usage,
              std::optional<BudgetPhase> phase, std::optional<SearchBudgetExhaustion> exhaustion);
  void cancel_active_branches(const SearchBudgetExhaustion& exhaustion);

  std::string trace_id_;
  SearchBudgetConfig config_;
  std::uint64_t ledger_instance_ = 0;
  std::vector<SearchBudgetEvent> events_;
  std::optional<SearchBudgetCandidate> best_candidate_;
  std::optional<SearchBudgetExhaustion> exhaustion_;
  SearchBudgetUsage totals_;
  std::map<std::string, BudgetBranchState, std::less<>> branches_;
  std::uint64_t next_branch_number_ = 1;
};

// Ids of the active branches, in byte order of the ids.
std::vector<std::string> running_branch_ids(const SearchBudgetLedger& ledger);

}  // namespace pellrun::reasoning
