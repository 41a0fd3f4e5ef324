/*
 * Binds OutcomeRecord members to JSON keys of the same names, converts records to JSON values and
 * counts those that passed.
 */
#include "orchestrator/run/run_records.h"

#include <algorithm>

namespace pellrun::orchestrator {

const json::RecordDesc& OutcomeRecord::json_record() {
  using R = OutcomeRecord;
  // Callers receive a reference, so the descriptor must outlive this call; a plain local would
  // dangle.
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("OutcomeRecord", json::Closed, {
        json::field<&R::branch_id>("branch_id"),
        json::field<&R::status>("status"),
        json::field<&R::summary>("summary"),
        json::field<&R::candidate>("candidate"),
        json::field<&R::evidence_refs>("evidence_refs"),
        json::field<&R::selected>("selected"),
    });
  });
  return desc;
}

json::Value outcome_record_to_value(const OutcomeRecord& record) { return json::to_value(record); }

std::size_t count_passing_outcomes(std::span<const OutcomeRecord> records) {
  // The match is exact: "pass", "Pass" and "fail" count as 1, and an empty span gives 0.
  return static_cast<std::size_t>(
      std::count_if(records.begin(), records.end(), [](const OutcomeRecord& r) { return r.status == "pass"; }));
}

}  // namespace pellrun::orchestrator
