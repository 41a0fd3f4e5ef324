/*
 * Writes each layer's record to the audit sink and later picks the one record that decides the
 * outcome. A caller passes every record through record_layer_decision, keeps the returned copy
 * with its audit reference, and hands the collected records in order to aggregate_layer_decisions.
 * That function takes its verdict and evidence from a single deciding record; the others appear
 * only in the summary text. No state is kept between calls, so the order of the records passed in
 * is what settles ties.
 */
#include "orchestrator/verification/layer_audit.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/ascii_needle_set.h"
#include "core/sort_unique.h"
#include "core/text.h"
#include "orchestrator/verification/public_evidence.h"

namespace pellrun::orchestrator {

namespace {

using core::PortError;
using core::PortErrorKind;

// Words a layer audit reference must not hold (compared lower-cased).
constexpr core::AsciiNeedleSet<4> kForbiddenRefWords(
    std::array<std::string_view, 4>{"bearer", "access_token", "api_key", "private"});
// Paths a layer audit reference must not hold (compared as they stand).
constexpr std::array<std::string_view, 2> kForbiddenRefPaths = {"/home/", "/tmp/"};

std::vector<std::string> advisory_layers_except(std::span<const LayerDecision> records, VerifierLayer deciding) {
  std::vector<std::string> items;
  for (const LayerDecision& record : records) {
    if (record.layer == deciding) continue;
    items.push_back(fmt::format("{}={}", verifier_layer_label(record.layer), verification_status_wire(record.status)));
  }
  return items;
}

// The deciding record by the precedence of the header, or null.
const LayerDecision* deciding_record(std::span<const LayerDecision> records) {
  // Scans from the back, so a later record of a layer replaces an earlier one. The three lookups
  // below run in order of precedence. The returned pointer refers into records and is valid only
  // as long as that storage is.
  auto last_where = [&](auto&& predicate) -> const LayerDecision* {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
      if (predicate(*it)) return &*it;
    }
    return nullptr;
  };
  // A toolgate record counts only when it passed. One with another status falls through to the
  // next lookups, whereas a deterministic or llm record decides with whatever status it has.
  if (const LayerDecision* toolgate = last_where([](const LayerDecision& r) {
        return r.layer == VerifierLayer::Toolgate && r.authoritative && r.status == VerificationStatus::Pass;
      })) {
    return toolgate;
  }
  if (const LayerDecision* deterministic = last_where([](const LayerDecision& r) {
        return r.layer == VerifierLayer::DeterministicPublic && r.authoritative;
      })) {
    return deterministic;
  }
  return last_where([](const LayerDecision& r) { return r.layer == VerifierLayer::Llm && r.authoritative; });
}

}  // namespace

// Expects a trimmed reference: leading or trailing white space makes it fail just as inner white
// space does.
bool is_valid_layer_audit_ref(std::string_view reference) {
  if (reference.empty() || reference.size() > kMaxPublicEvidenceRefBytes) return false;
  if (has_white_space_character(reference)) return false;
  if (kForbiddenRefWords.contains(reference)) return false;
  // The path may stand anywhere in the reference, so "log:/tmp/a" is refused too.
  for (std::string_view path : kForbiddenRefPaths) {
    if (reference.find(path) != std::string_view::npos) return false;
  }
  return true;
}

std::expected<LayerDecision, core::PortError> record_layer_decision(VerifierAuditSink& audit,
                                                                    const core::OperationContext& context,
                                                                    const VerificationRequest& request,
                                                                    LayerDecision record) {
  // Checked before the write, so a cancelled or expired operation leaves no audit entry.
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  VerificationRequest audit_request = request;
  // Gives each layer its own audit obligation: "ob-7" with the Z3 layer becomes "ob-7:layer:z3".
  audit_request.obligation_id =
      fmt::format("{}:layer:{}", request.obligation_id, verifier_layer_label(record.layer));
  const VerifierDecision audit_decision{record.status, record.summary, record.evidence_refs};

  const auto reference = audit.record(context, audit_request, audit_decision);
  if (!reference) {
    // The sink's own error is replaced by this fixed one, so callers see a single code for a
    // failed write.
    return std::unexpected(PortError(PortErrorKind::Internal, "layered_verifier_audit_failed",
                                     "layer decision could not be written to the audit sink"));
  }
  const std::string_view trimmed = core::trim_white_space(*reference);
  // The sink has already accepted the record here; a refused reference still ends in an error, and
  // the caller gets no record to aggregate.
  if (!is_valid_layer_audit_ref(trimmed)) {
    return std::unexpected(PortError(PortErrorKind::Internal, "layered_verifier_audit_ref_invalid",
                                     "layer audit returned an invalid public evidence reference"));
  }
  record.evidence_refs.emplace_back(trimmed);
  core::sort_unique(record.evidence_refs);
  return record;
}

VerifierDecision aggregate_layer_decisions(std::span<const LayerDecision> records) {
  const LayerDecision* deciding = deciding_record(records);
  // Also reached for an empty list, or when the only records are advisory ones.
  if (deciding == nullptr) return VerifierDecision{VerificationStatus::Error, std::string(kFailClosedSummary), {}};

  std::vector<std::string> advisory;
  std::string_view template_head;
  switch (deciding->layer) {
    case VerifierLayer::Toolgate:
      advisory = advisory_layers_except_toolgate(records);
      template_head = "Authoritative ToolGate verification: toolgate=";
      break;
    case VerifierLayer::DeterministicPublic:
      advisory = advisory_layers_except_deterministic(records);
      template_head = "Authoritative deterministic public verification: deterministic_public=";
      break;
    default:  // only llm remains: deciding_record picks no other layer
      advisory = advisory_layers_except_llm(records);
      template_head = "Authoritative Halvex-S1 verification: llm=";
      break;
  }
  // The summary shows the deciding status as recorded, before the mapping below. With sympy as the
  // only other record, it ends "; advisory layers: sympy=skipped_by_policy."
  std::string summary = fmt::format("{}{}; advisory layers: {}.", template_head,
                                    verification_status_wire(deciding->status), fmt::join(advisory, ", "));
  // A skipped check reached no verdict, so it must not leave here as a final status.
  const VerificationStatus status =
      deciding->status == VerificationStatus::SkippedByPolicy ? VerificationStatus::Error : deciding->status;
  // Works on a copy, so sorting leaves the caller's records unchanged. References of advisory
  // records are not carried over.
  std::vector<std::string> refs = collect_layer_evidence_refs(deciding);
  core::sort_unique(refs);
  return VerifierDecision{status, std::move(summary), std::move(refs)};
}

std::string llm_layer_summary(std::string_view summary) {
  const std::string_view trimmed = core::trim_white_space(summary);
  if (trimmed.empty()) return std::string(kDefaultLlmLayerSummary);
  std::size_t end = 0;
  // Moves by whole UTF-8 sequences, so the cut does not split a character: 600 two-byte characters
  // are cut to 512, which is 1024 bytes.
  for (std::size_t chars = 0; chars < kMaxLlmLayerSummaryChars && end < trimmed.size(); ++chars) {
    // A malformed byte counts as one character of its own.
    end += std::max<std::size_t>(1, core::utf8_sequence_length(trimmed.substr(end)));
  }
  return std::string(trimmed.substr(0, end));
}

std::vector<std::string> advisory_layers_except_toolgate(std::span<const LayerDecision> records) {
  return advisory_layers_except(records, VerifierLayer::Toolgate);
}

std::vector<std::string> advisory_layers_except_deterministic(std::span<const LayerDecision> records) {
  return advisory_layers_except(records, VerifierLayer::DeterministicPublic);
}

std::vector<std::string> advisory_layers_except_llm(std::span<const LayerDecision> records) {
  return advisory_layers_except(records, VerifierLayer::Llm);
}

std::vector<std::string> collect_layer_evidence_refs(const LayerDecision* deciding) {
  return deciding == nullptr ? std::vector<std::string>{} : deciding->evidence_refs;
}

}  // namespace pellrun::orchestrator
