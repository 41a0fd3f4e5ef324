// LayeredVerifier: the VerifierPort that judges a terminal candidate layer
// by layer, wrapped around the language-model verifier port.
//
// Layers, in the order they run:
//   numeric              advisory; reads an optional "verification_inputs"
//                        envelope in the candidate
//   toolgate             decides pass, and ends the run of layers, when the
//                        numeric layer passed and committed tool evidence
//                        ("mcp:", "tool:", "toolgate:") is on record
//   sympy, z3, lean4     advisory; recorded, never run
//   deterministic_public decides, and ends the run of layers, when the
//                        generic public checks or the known-problem
//                        catalogue settle the candidate
//   llm                  decides through the inner port otherwise
// Every record is written to the audit sink before the next layer runs
// (record_layer_decision); the records aggregate fail-closed
// (aggregate_layer_decisions).
//
// Immutable after construction but for the problems its deterministic layer
// has read (public_problem_cache.h), which it keeps so that the verify nodes
// of a solve read their shared problem text once; may serve several of them
// at once (the cache and the sink serialise their own changes).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "orchestrator/run/verifier_port.h"
#include "orchestrator/verification/layer_decision.h"
#include "orchestrator/verification/verifier_audit_sink.h"

namespace pellrun::orchestrator {

// Largest candidate JSON text the envelope reader accepts, in bytes.
inline constexpr std::size_t kMaxLayeredCandidateBytes = 65536;
// Longest text member of the input envelope, in bytes.
inline constexpr std::size_t kMaxVerificationExpressionBytes = 16384;
// Largest numeric tolerance accepted.
inline constexpr double kMaxNumericTolerance = 1000000.0;
// Deepest level searched for the input envelope (the document is level 0).
inline constexpr std::size_t kMaxVerificationInputsDepth = 8;
// The operation id of the language-model layer's child context.
inline constexpr std::string_view kLlmLayerOperation = "verifier:llm";

// The decision and the layer records in the order they were produced.
struct LayeredVerification {
  VerifierDecision decision;
  std::vector<LayerDecision> layers;
};

// The deterministic public layer as the verifier calls it: a deciding
// record, or none to go on to the language model.
using DeterministicLayer = std::function<std::optional<LayerDecision>(const VerificationRequest&)>;

class LayeredVerifier final : public VerifierPort {
 public:
  // `inner` and `audit` must not be null; `audit` is the same sink the
  // inner port writes to. `deterministic` defaults to
  // deterministic_public_layer on the problem as this verifier has read it
  // before, when it has (a PublicProblemCache of its own).
  LayeredVerifier(std::shared_ptr<VerifierPort> inner, std::shared_ptr<VerifierAuditSink> audit,
                  DeterministicLayer deterministic = {});

  // layered_verify's decision; the layer records live on only in the sink.
  std::expected<VerifierDecision, core::PortError> verify(const core::OperationContext& context,
                                                          const VerificationRequest& request) override;

  // Runs the layers. Fails with the context's error (checked before the
  // first layer, before every record is written, after a deciding record
  // and before the language model), with the child context's error, with
  // the inner port's error, or with an audit failure. Problems of the input
  // envelope never fail the verification: they become the numeric record's
  // status error with the problem's code in its summary.
  std::expected<LayeredVerification, core::PortError> layered_verify(const core::OperationContext& context,
                                                                     const VerificationRequest& request) const;

 private:
  std::shared_ptr<VerifierPort> inner_;
  std::shared_ptr<VerifierAuditSink> audit_;
  DeterministicLayer deterministic_;
};

// A shared LayeredVerifier over `inner` and `audit` with the standard
// deterministic layer.
std::shared_ptr<VerifierPort> layered_verifier_port(std::shared_ptr<VerifierPort> inner,
                                                    std::shared_ptr<VerifierAuditSink> audit);

// Appends to `found` a copy of every "verification_inputs" member's value
// in `value` (at `depth`), stopping once `found` holds two. Values deeper
// than kMaxVerificationInputsDepth are not searched, nor is a value found
// under "verification_inputs". Recursion is bounded by that depth.
void collect_verification_inputs(const json::Value& value, std::size_t depth, std::vector<json::Value>& found);

// The record of a formal-tool layer (sympy, z3, lean4), never authoritative,
// no references: skipped_by_policy when its input is present, else
// unavailable.
LayerDecision formal_layer_decision(VerifierLayer layer, std::string_view tool_name, bool input_present);

// True unless the domain is exactly "Real" or "Int".
bool is_unsupported_z3_domain(std::string_view domain) noexcept;
// "Real".
std::string default_z3_domain();

// The references that begin with "mcp:", "tool:" or "toolgate:", in order.
std::vector<std::string> filter_tool_evidence_refs(const std::vector<std::string>& refs);

}  // namespace pellrun::orchestrator
