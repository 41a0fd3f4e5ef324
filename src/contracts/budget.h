// Budget documents: the version-1 budget records that portfolio
// configurations, run manifests and delivery envelopes carry, and the two
// unsigned runtime forms the solve driver counts against.
//
// Every integer of a V1 record is a signed 64-bit JSON integer ("i64"); its
// sign is not checked here (the request-limit validation refuses what does
// not fit a runtime width). The runtime forms have fixed unsigned widths and
// only a value writer; converting them back to V1 widens 32- and 16-bit
// members and saturates 64-bit members at the largest signed 64-bit value.
//
// Closed records refuse undeclared members; open records skip them:
//   BudgetV1                                   open    (every member optional)
//   RequestBudgetLimitsV1, RequestBudgetUsageV1 closed  (every member required)
//   StrategyPortfolioConfigV1Budget            closed
//   StrategyPortfolioConfigV1BudgetEscalation  open
#pragma once

#include <cstdint>
#include <optional>

#include "json/record.h"

namespace pellrun::contracts {

// Up to five optional limits; absent and null read as absent, absent members
// are left out by the writers.
struct BudgetV1 {
  std::optional<std::int64_t> max_tokens;
  std::optional<std::int64_t> max_tool_calls;
  std::optional<std::int64_t> max_nodes;
  std::optional<std::int64_t> max_wall_time_ms;
  std::optional<std::int64_t> max_cost_micro_usd;

  static const json::RecordDesc& json_record();
  friend bool operator==(const BudgetV1&, const BudgetV1&) = default;
};

// The eight hard limits of one solve request.
struct RequestBudgetLimitsV1 {
  std::int64_t max_model_calls = 0;
  std::int64_t max_tokens = 0;
  std::int64_t max_tool_calls = 0;
  std::int64_t max_verifier_calls = 0;
  std::int64_t max_nodes = 0;
  std::int64_t max_internal_concurrency = 0;
  std::int64_t max_wall_time_ms = 0;
  std::int64_t max_cost_micro_usd = 0;

  static const json::RecordDesc& json_record();
  friend bool operator==(const RequestBudgetLimitsV1&, const RequestBudgetLimitsV1&) = default;
};

// What one request consumed, member by member matching the limits.
struct RequestBudgetUsageV1 {
  std::int64_t model_calls = 0;
  std::int64_t tokens = 0;
  std::int64_t tool_calls = 0;
  std::int64_t verifier_calls = 0;
  std::int64_t nodes = 0;
  std::int64_t peak_internal_concurrency = 0;
  std::int64_t wall_time_ms = 0;
  std::int64_t cost_micro_usd = 0;

  static const json::RecordDesc& json_record();
  friend bool operator==(const RequestBudgetUsageV1&, const RequestBudgetUsageV1&) = default;
};

struct StrategyPortfolioConfigV1BudgetEscalation {
  bool enabled = false;
  std::int64_t max_levels = 0;
  BudgetV1 per_level;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyPortfolioConfigV1BudgetEscalation&,
                         const StrategyPortfolioConfigV1BudgetEscalation&) = default;
};

// The `budget` member of a strategy portfolio configuration.
struct StrategyPortfolioConfigV1Budget {
  BudgetV1 initial;
  std::optional<RequestBudgetLimitsV1> request_limits;  // left out when absent
  StrategyPortfolioConfigV1BudgetEscalation escalation;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyPortfolioConfigV1Budget&, const StrategyPortfolioConfigV1Budget&) = default;
};

// Runtime form of the limits; written (never read) under the V1 names as
// non-negative integers of their full width.
struct RequestBudgetLimits {
  std::uint32_t max_model_calls = 0;
  std::uint64_t max_tokens = 0;
  std::uint32_t max_tool_calls = 0;
  std::uint32_t max_verifier_calls = 0;
  std::uint64_t max_nodes = 0;
  std::uint16_t max_internal_concurrency = 0;
  std::uint64_t max_wall_time_ms = 0;
  std::uint64_t max_cost_micro_usd = 0;

  static const json::RecordDesc& json_record();
  friend bool operator==(const RequestBudgetLimits&, const RequestBudgetLimits&) = default;
};

// Runtime form of the usage; written (never read) under the V1 names.
struct RequestBudgetUsage {
  std::uint32_t model_calls = 0;
  std::uint64_t tokens = 0;
  std::uint32_t tool_calls = 0;
  std::uint32_t verifier_calls = 0;
  std::uint64_t nodes = 0;
  std::uint16_t peak_internal_concurrency = 0;
  std::uint64_t wall_time_ms = 0;
  std::uint64_t cost_micro_usd = 0;

  static const json::RecordDesc& json_record();
  friend bool operator==(const RequestBudgetUsage&, const RequestBudgetUsage&) = default;
};

// The largest V1 integer; runtime 64-bit values above it saturate to it.
inline constexpr std::int64_t kMaxV1Integer = 9223372036854775807;

// Runtime to V1: narrow members widen unchanged, 64-bit members saturate at
// kMaxV1Integer (never wrap). Cannot fail.
RequestBudgetLimitsV1 to_v1(const RequestBudgetLimits& limits) noexcept;
RequestBudgetUsageV1 to_v1(const RequestBudgetUsage& usage) noexcept;

}  // namespace pellrun::contracts
