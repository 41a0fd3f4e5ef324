/*
 * Gives a ToolTransactionStatus two fixed spellings, the variant name and the lower-case record
 * label, each from its own switch. A new status therefore needs a case in both.
 */
#include "orchestrator/run/tool_call_records.h"

namespace pellrun::orchestrator {

std::string_view tool_transaction_status_name(ToolTransactionStatus status) noexcept {
  switch (status) {
    case ToolTransactionStatus::Completed: return "Completed";
    case ToolTransactionStatus::Failed: return "Failed";
    case ToolTransactionStatus::TimedOut: return "TimedOut";
    case ToolTransactionStatus::Cancelled: return "Cancelled";
    case ToolTransactionStatus::Rejected: return "Rejected";
    case ToolTransactionStatus::Quarantined: return "Quarantined";
  }
  // Only a value outside the enumerators gets here; it reads as a failure, so it cannot pass for a
  // completed call.
  return "Failed";
}

std::string_view tool_transaction_status_label(ToolTransactionStatus status) noexcept {
  switch (status) {
    case ToolTransactionStatus::Completed: return "completed";
    case ToolTransactionStatus::Failed: return "failed";
    case ToolTransactionStatus::TimedOut: return "timedout";
    case ToolTransactionStatus::Cancelled: return "cancelled";
    case ToolTransactionStatus::Rejected: return "rejected";
    case ToolTransactionStatus::Quarantined: return "quarantined";
  }
  // Same fallback as the name, in label form.
  return "failed";
}

}  // namespace pellrun::orchestrator
