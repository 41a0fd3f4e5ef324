// What gives the layered verifier's records their weight: each record is
// written to the verifier audit sink before the next layer runs and comes
// back carrying the sink's reference as public evidence; at the end the
// records fold into one decision under a fixed precedence that fails closed
// when no deciding layer spoke.
//
// Precedence, scanning from the last record back: the last authoritative
// toolgate record with status pass; else the last authoritative
// deterministic_public record (any status); else the last authoritative llm
// record (any status); else status error with no evidence. The summary names
// the deciding layer and every other record's status.
//
// Pure apart from the sink write; safe on any thread.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "orchestrator/run/verifier_port.h"
#include "orchestrator/verification/layer_decision.h"
#include "orchestrator/verification/verifier_audit_sink.h"

namespace pellrun::orchestrator {

// The summary of a failed-closed aggregate.
inline constexpr std::string_view kFailClosedSummary =
    "Authoritative Halvex-S1 verifier record was missing; terminal verification failed closed.";
// The llm layer's summary when the model's summary is blank.
inline constexpr std::string_view kDefaultLlmLayerSummary = "LLM verifier returned a decision.";
// Characters (not bytes) of the model's summary kept in the llm record.
inline constexpr std::size_t kMaxLlmLayerSummaryChars = 512;

// Checks the context (its error is returned and the record dropped), writes
// the record to the sink under the obligation "{obligation_id}:layer:{label}"
// (the rest of the request unchanged), and returns the record with the
// sink's trimmed reference added to its evidence, sorted, without
// duplicates. Internal "layered_verifier_audit_failed" when the sink fails;
// Internal "layered_verifier_audit_ref_invalid" when the reference is empty
// or over 512 bytes after trimming, holds white space, "bearer",
// "access_token", "api_key" or "private" (any case), "/home/" or "/tmp/".
std::expected<LayerDecision, core::PortError> record_layer_decision(VerifierAuditSink& audit,
                                                                    const core::OperationContext& context,
                                                                    const VerificationRequest& request,
                                                                    LayerDecision record);

// True when a trimmed reference passes the layer audit rules above.
bool is_valid_layer_audit_ref(std::string_view reference);

// The one decision of the records, in production order. Cannot fail.
VerifierDecision aggregate_layer_decisions(std::span<const LayerDecision> records);

// The model summary, trimmed and cut to its first 512 characters, or
// kDefaultLlmLayerSummary when blank.
std::string llm_layer_summary(std::string_view summary);

// "{label}={status}" for every record whose layer is not the named one, in
// record order (status in wire form, e.g. skipped_by_policy).
std::vector<std::string> advisory_layers_except_toolgate(std::span<const LayerDecision> records);
std::vector<std::string> advisory_layers_except_deterministic(std::span<const LayerDecision> records);
std::vector<std::string> advisory_layers_except_llm(std::span<const LayerDecision> records);

// Copies of the deciding record's references; empty without one.
std::vector<std::string> collect_layer_evidence_refs(const LayerDecision* deciding);

}  // namespace pellrun::orchestrator
