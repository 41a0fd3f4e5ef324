// Concurrency admissions and result draining for the portfolio runtime:
// internal-concurrency slots taken all-or-nothing before threads start, and
// the results gathered from their channels after.
//
// A slot is moved into the thread it admits and given back exactly once by
// that thread's body after it has sent its result (or when the body
// unwinds); see ConcurrencySlot. These operations run on the coordinating
// thread.
//
// Channels: the drains accept any receiving end with
//   std::optional<Message> receive();
// that blocks until a message arrives and returns nothing once every sender
// is gone. The receiving end is taken over and released on return.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <utility>
#include <vector>

#include "orchestrator/run/portfolio_records.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

// One lineage attempt index of a wave with its slot (none when the lineage
// runs a single attempt under the branch's own slot).
struct WaveAdmission {
  std::uint32_t attempt_index = 0;
  std::optional<ConcurrencySlot> slot;
};

// For each attempt index in [first, end): a slot from the ledger when the
// lineage has at least 2 attempts, none otherwise (the ledger is then not
// touched). The first refusal drops the slots already taken (they return
// to the ledger at once) and is returned.
std::expected<std::vector<WaveAdmission>, SolveError> acquire_wave_concurrency_slots(RequestBudgetLedger& ledger,
                                                                                     std::uint32_t attempts,
                                                                                     std::uint32_t first,
                                                                                     std::uint32_t end);

// A pending item paired with its run-level admission.
template <class Item>
struct AdmittedItem {
  Item item;
  std::optional<ConcurrencySlot> slot;  // none when the portfolio fans out
};

// What admit_until_refused handed out, and the refusal that stopped it.
template <class Item>
struct AdmissionPass {
  std::vector<AdmittedItem<Item>> admitted;
  std::optional<SolveError> refusal;
};

// Pairs each pending item (branch leases in lease order), in order, with an
// internal-concurrency slot. With `fan_out` set (a recipe fans out into
// more than one branch) every item passes without a slot. Otherwise the
// first refusal of the ledger (BudgetExhausted, or Cancelled) stops the
// pairing and is kept; later items are not looked at.
template <class Item>
AdmissionPass<Item> admit_until_refused(std::vector<Item> pending, bool fan_out, RequestBudgetLedger& ledger) {
  AdmissionPass<Item> pass;
  pass.admitted.reserve(pending.size());
  for (Item& item : pending) {
    if (fan_out) {
      pass.admitted.push_back(AdmittedItem<Item>{std::move(item), std::nullopt});
      continue;
    }
    auto slot = ledger.enter_concurrency();
    if (!slot) {
      pass.refusal = std::move(slot.error());
      break;
    }
    pass.admitted.push_back(AdmittedItem<Item>{std::move(item), std::move(*slot)});
  }
  return pass;
}

// admit_until_refused, all or nothing: on a refusal every admission taken
// so far is dropped (its slot given back) and the refusal returned.
template <class Item>
std::expected<std::vector<AdmittedItem<Item>>, SolveError> admit_pending_branches(std::vector<Item> pending,
                                                                                  bool fan_out,
                                                                                  RequestBudgetLedger& ledger) {
  AdmissionPass<Item> pass = admit_until_refused(std::move(pending), fan_out, ledger);
  if (pass.refusal) return std::unexpected(std::move(*pass.refusal));
  return std::move(pass.admitted);
}

// Receives until every sender is gone, appending attempts in arrival
// order; the first message carrying a SolveError ends the drain with it
// (later messages stay unread).
template <class Receiver>
std::expected<std::vector<LineageAttempt>, SolveError> drain_lineage_results(Receiver receiver) {
  std::vector<LineageAttempt> attempts;
  while (auto message = receiver.receive()) {
    std::expected<LineageAttempt, SolveError> result = std::move(*message);
    if (!result) return std::unexpected(std::move(result.error()));
    attempts.push_back(std::move(*result));
  }
  return attempts;
}

// Receives until every sender is gone and returns every message in arrival
// order.
template <class Receiver>
auto drain_branch_results(Receiver receiver) {
  using Message = typename decltype(receiver.receive())::value_type;
  std::vector<Message> results;
  while (auto message = receiver.receive()) results.push_back(std::move(*message));
  return results;
}

}  // namespace pellrun::orchestrator
