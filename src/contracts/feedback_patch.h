// StrategyFeedbackPatch: a verification outcome fed back to a strategy node
// so that the node revises its candidate.
//
// Its typed text (compact, members in declaration order) is kept verbatim as
// the node's output "strategy_feedback_patch", so every byte of
// feedback_patch_text() is part of the contract. The value writer (keys
// sorted) feeds the run manifest. The patch's contents (version, operation,
// revision = base + 1, target node) are checked by the graph executor before
// a patch is ever written; the writers themselves never fail.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/port_error.h"
#include "core/validated_json.h"
#include "json/record.h"

namespace pellrun::contracts {

inline constexpr std::string_view kStrategyFeedbackPatchVersion = "strategy-feedback-patch-v1";
inline constexpr std::string_view kFeedbackPatchOperationReviseCandidate = "revise_candidate";
// The name under which a node keeps its patch text among its outputs.
inline constexpr std::string_view kStrategyFeedbackPatchOutput = "strategy_feedback_patch";

struct StrategyFeedbackPatch {
  std::string schema_version;
  std::string patch_id;
  std::string target_node_id;
  std::uint32_t base_revision = 0;
  std::uint32_t revision = 0;
  std::string feedback_status;
  std::string feedback_source;
  std::string operation;
  std::string public_summary;
  std::vector<std::string> evidence_refs;
  std::string candidate_hash;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyFeedbackPatch&, const StrategyFeedbackPatch&) = default;
};

// The patch's compact typed text, members in declaration order.
std::string feedback_patch_text(const StrategyFeedbackPatch& patch);

// The typed text held as ValidatedJson, the form a node keeps as its output.
// A text member that is not UTF-8 would not read back: Internal
// "json_encode_failed".
std::expected<core::ValidatedJson, core::PortError> encode_feedback_patch(const StrategyFeedbackPatch& patch);

}  // namespace pellrun::contracts
