// Evidence references: the one rule that maps a reference text to its
// evidence kind by its scheme prefix, and the collectors built on it. Pure
// functions; nothing is kept between calls.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "contracts/verification_report.h"
#include "json/value.h"

namespace pellrun::contracts {

// The kind of a reference by its prefix (byte for byte, case-sensitive; the
// prefix alone counts): tool for "embedded-tool-sha256:", "mcp:" and
// "tool-transaction-sha256://"; verifier for "verifier-audit:"; derivation
// for "router://", "router-prior://", "graph-node://", "derivation-sha256://",
// "blueprint-binding://" and "verification://"; artifact for "artifact://".
// Any other text, and any text shorter than 4 bytes, has no kind. Never
// gives citation.
std::optional<EvidenceRefV1Kind> classify_evidence_ref(std::string_view ref) noexcept;

// The recognised references of a sequence of values, in order, duplicates
// kept. A value whose "tool_transaction_committed" is false contributes
// nothing; when it is true the value contributes only with "trusted" true and
// a "typed_result" member. A value without that member, or with a non-boolean
// one, is not gated. Then the string items of its "evidence_refs" array that
// classify are appended.
std::vector<std::string> collect_committed_tool_evidence_refs(std::span<const json::Value> values);
// The same over a map's values in key order.
std::vector<std::string> collect_typed_evidence_refs(const json::Object& inputs);

// Builds the evidence list of a verification report: one EvidenceRefV1 per
// distinct text in first-seen order (evidence_id the text, kind by
// classify_evidence_ref, no artifact reference); texts of no kind are
// skipped. Feed it each verification record's references in record order,
// then any further list.
class EvidenceRefCollector {
 public:
  EvidenceRefCollector() = default;
  EvidenceRefCollector(const EvidenceRefCollector&) = delete;
  EvidenceRefCollector& operator=(const EvidenceRefCollector&) = delete;

  void add(std::span<const std::string> refs);
  // The collected list; the collector is left empty.
  std::vector<EvidenceRefV1> take();

 private:
  std::unordered_set<std::string> seen_;
  std::vector<EvidenceRefV1> refs_;
};

// One call over several reference lists, in order.
std::vector<EvidenceRefV1> collect_unique_evidence_refs(std::span<const std::vector<std::string>> ref_lists);

}  // namespace pellrun::contracts
