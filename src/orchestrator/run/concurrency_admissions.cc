/*
 * Admits one wave of lineage attempts index by index, returning either an entry for each index or
 * the ledger's refusal.
 */
#include "orchestrator/run/concurrency_admissions.h"

namespace pellrun::orchestrator {

std::expected<std::vector<WaveAdmission>, SolveError> acquire_wave_concurrency_slots(RequestBudgetLedger& ledger,
                                                                                     std::uint32_t attempts,
                                                                                     std::uint32_t first,
                                                                                     std::uint32_t end) {
  std::vector<WaveAdmission> wave;
  // Guards the unsigned subtraction: first 3 and end 2 would wrap to 4294967295 entries, whereas
  // the loop just leaves the wave empty.
  if (end > first) wave.reserve(end - first);
  for (std::uint32_t index = first; index < end; ++index) {
    if (attempts < 2) {
      wave.push_back(WaveAdmission{index, std::nullopt});
      continue;
    }
    auto slot = ledger.enter_concurrency();
    if (!slot) return std::unexpected(std::move(slot.error()));  // `wave` drops its slots
    wave.push_back(WaveAdmission{index, std::move(*slot)});
  }
  return wave;
}

}  // namespace pellrun::orchestrator
