/*
 * Defines the JSON tables of the budget records and the conversion from the runtime counters to
 * their version-1 form. The limits and usage tables come from two templates, each instantiated for
 * a V1 type and a runtime type, so both forms share member names and order. The to_v1 functions
 * copy member by member and send each 64-bit value through saturate.
 */
#include "contracts/budget.h"

namespace pellrun::contracts {

namespace {

// The document forms and the runtime forms of the request limits and usage
// carry the same members; only their integer types differ.
template <class R>
json::RecordDesc limits_record(std::string_view name) {
  // R must have all eight members under these names, or the instantiation fails to compile. A
  // limit added here therefore has to be added to both structs, and to to_v1 as well, where a
  // forgotten member would silently stay 0.
  return json::record<R>(name, json::Closed, {
      json::field<&R::max_model_calls>("max_model_calls"),
      json::field<&R::max_tokens>("max_tokens"),
      json::field<&R::max_tool_calls>("max_tool_calls"),
      json::field<&R::max_verifier_calls>("max_verifier_calls"),
      json::field<&R::max_nodes>("max_nodes"),
      json::field<&R::max_internal_concurrency>("max_internal_concurrency"),
      json::field<&R::max_wall_time_ms>("max_wall_time_ms"),
      json::field<&R::max_cost_micro_usd>("max_cost_micro_usd"),
  });
}

template <class R>
json::RecordDesc usage_record(std::string_view name) {
  // Works like limits_record, with one table body for both usage types. The name is passed in
  // because it is the only part of the table text that differs between them.
  return json::record<R>(name, json::Closed, {
      json::field<&R::model_calls>("model_calls"),
      json::field<&R::tokens>("tokens"),
      json::field<&R::tool_calls>("tool_calls"),
      json::field<&R::verifier_calls>("verifier_calls"),
      json::field<&R::nodes>("nodes"),
      json::field<&R::peak_internal_concurrency>("peak_internal_concurrency"),
      json::field<&R::wall_time_ms>("wall_time_ms"),
      json::field<&R::cost_micro_usd>("cost_micro_usd"),
  });
}

}  // namespace

const json::RecordDesc& BudgetV1::json_record() {
  using R = BudgetV1;
  const json::RecordDesc& desc = json::made_once([&] {
    // The members are optional and carry no null_when_absent, so an unset limit is left out of the
    // output rather than written as null.
    return json::record<R>("BudgetV1", json::Open, {
        json::field<&R::max_tokens>("max_tokens"),
        json::field<&R::max_tool_calls>("max_tool_calls"),
        json::field<&R::max_nodes>("max_nodes"),
        json::field<&R::max_wall_time_ms>("max_wall_time_ms"),
        json::field<&R::max_cost_micro_usd>("max_cost_micro_usd"),
    });
  });
  return desc;
}

const json::RecordDesc& RequestBudgetLimitsV1::json_record() {
  const json::RecordDesc& desc =
      json::made_once([] { return limits_record<RequestBudgetLimitsV1>("RequestBudgetLimitsV1"); });
  return desc;
}

const json::RecordDesc& RequestBudgetUsageV1::json_record() {
  const json::RecordDesc& desc =
      json::made_once([] { return usage_record<RequestBudgetUsageV1>("RequestBudgetUsageV1"); });
  return desc;
}

const json::RecordDesc& StrategyPortfolioConfigV1BudgetEscalation::json_record() {
  using R = StrategyPortfolioConfigV1BudgetEscalation;
  const json::RecordDesc& desc = json::made_once([&] {
    // per_level is itself a BudgetV1, so its limits may each be missing even though the object
    // around them is declared here.
    return json::record<R>("StrategyPortfolioConfigV1BudgetEscalation", json::Open, {
        json::field<&R::enabled>("enabled"),
        json::field<&R::max_levels>("max_levels"),
        json::field<&R::per_level>("per_level"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyPortfolioConfigV1Budget::json_record() {
  using R = StrategyPortfolioConfigV1Budget;
  const json::RecordDesc& desc = json::made_once([&] {
    // Closed governs only this object's own members. An undeclared member beside initial is
    // refused, while one inside initial is skipped, because BudgetV1 is open.
    return json::record<R>("StrategyPortfolioConfigV1Budget", json::Closed, {
        json::field<&R::initial>("initial"),
        json::field<&R::request_limits>("request_limits"),
        json::field<&R::escalation>("escalation"),
    });
  });
  return desc;
}

// The runtime forms are only written; their table gives the value writer.
const json::RecordDesc& RequestBudgetLimits::json_record() {
  // Closed comes along with the shared template and has no effect here, since it concerns reading
  // and this form is only written. Values go out at their full unsigned width, without the
  // saturation of to_v1.
  const json::RecordDesc& desc =
      json::made_once([] { return limits_record<RequestBudgetLimits>("RequestBudgetLimits"); });
  return desc;
}

const json::RecordDesc& RequestBudgetUsage::json_record() {
  const json::RecordDesc& desc = json::made_once([] { return usage_record<RequestBudgetUsage>("RequestBudgetUsage"); });
  return desc;
}

namespace {

std::int64_t saturate(std::uint64_t v) noexcept {
  // Compares as unsigned before converting. A value of 9223372036854775808, one above the limit,
  // becomes 9223372036854775807; a direct cast would make it negative.
  return v > static_cast<std::uint64_t>(kMaxV1Integer) ? kMaxV1Integer : static_cast<std::int64_t>(v);
}

}  // namespace

RequestBudgetLimitsV1 to_v1(const RequestBudgetLimits& l) noexcept {
  // The 32- and 16-bit members fit a signed 64-bit integer whole, so 4294967295 stays 4294967295.
  // The 64-bit ones need saturate, because braces reject a narrowing conversion. Designated
  // initializers must follow the declaration order of the struct.
  return RequestBudgetLimitsV1{
      .max_model_calls = l.max_model_calls,
      .max_tokens = saturate(l.max_tokens),
      .max_tool_calls = l.max_tool_calls,
      .max_verifier_calls = l.max_verifier_calls,
      .max_nodes = saturate(l.max_nodes),
      .max_internal_concurrency = l.max_internal_concurrency,
      .max_wall_time_ms = saturate(l.max_wall_time_ms),
      .max_cost_micro_usd = saturate(l.max_cost_micro_usd),
  };
}

RequestBudgetUsageV1 to_v1(const RequestBudgetUsage& u) noexcept {
  // Follows the same rule as the limits: if a counter's runtime type grows to 64 bits, its line
  // must go through saturate too. A usage at the ceiling may therefore stand for a larger real
  // count.
  return RequestBudgetUsageV1{
      .model_calls = u.model_calls,
      .tokens = saturate(u.tokens),
      .tool_calls = u.tool_calls,
      .verifier_calls = u.verifier_calls,
      .nodes = saturate(u.nodes),
      .peak_internal_concurrency = u.peak_internal_concurrency,
      .wall_time_ms = saturate(u.wall_time_ms),
      .cost_micro_usd = saturate(u.cost_micro_usd),
  };
}

}  // namespace pellrun::contracts
