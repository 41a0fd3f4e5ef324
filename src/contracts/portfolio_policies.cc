/*
 * Holds the member tables of the three portfolio policy records. Each table only names members and
 * fields; the accepted texts come from the json_spellings overloads in the header, and integers
 * are not range-checked here. A change to a member name alters both what is read and what is
 * written, and with it the configuration hash.
 */
#include "contracts/portfolio_policies.h"

namespace pellrun::contracts {

const json::RecordDesc& StrategyPortfolioConfigV1RoutingPolicy::json_record() {
  using R = StrategyPortfolioConfigV1RoutingPolicy;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("StrategyPortfolioConfigV1RoutingPolicy", json::Open, {json::field<&R::mode>("mode")});
  });
  return desc;
}

// Being closed, this record refuses a misspelt member, where the open routing record above would
// skip it and then report only that "mode" is missing.
const json::RecordDesc& StrategyPortfolioConfigV1ContextAdmissionPolicy::json_record() {
  using R = StrategyPortfolioConfigV1ContextAdmissionPolicy;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("StrategyPortfolioConfigV1ContextAdmissionPolicy", json::Closed, {
        json::field<&R::mode>("mode"),
        json::field<&R::assessment_schema>("assessment_schema"),
        json::field<&R::route_tree_schema>("route_tree_schema"),
        json::field<&R::max_route_decisions>("max_route_decisions"),
        json::field<&R::low_confidence_fallback_mode>("low_confidence_fallback_mode"),
    });
  });
  return desc;
}

const json::RecordDesc& StrategyPortfolioConfigV1StatePolicy::json_record() {
  using R = StrategyPortfolioConfigV1StatePolicy;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("StrategyPortfolioConfigV1StatePolicy", json::Closed, {
        json::field<&R::contract_version>("contract_version"),
        json::field<&R::memory_policy>("memory_policy"),
        json::field<&R::history_policy>("history_policy"),
        json::field<&R::max_memory_chars>("max_memory_chars"),
        json::field<&R::max_prompt_tokens>("max_prompt_tokens"),
    });
  });
  return desc;
}

}  // namespace pellrun::contracts
