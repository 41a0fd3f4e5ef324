/*
 * Runs one verification through a chain of layers and stops at the first that can decide. The
 * candidate's input envelope is read once and feeds the numeric check and the three formal
 * records. A numeric pass backed by tool evidence decides at once; otherwise the formal records
 * are written, then the deterministic check may decide, and only then is the inner verifier
 * called. Each record must be accepted by the audit sink before the next step, and the collected
 * records are folded into the final decision. Problems with the envelope become advisory records,
 * while context, sink and inner verifier errors end the run.
 */
#include "orchestrator/verification/layered_verifier.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include <fmt/format.h>

#include "contracts/verifier_reply.h"
#include "core/sort_unique.h"
#include "core/text.h"
#include "core/validated_json.h"
#include "orchestrator/verification/deterministic_public_layer.h"
#include "orchestrator/verification/layer_audit.h"
#include "orchestrator/verification/public_problem_cache.h"

namespace pellrun::orchestrator {

namespace {

using core::PortError;
using core::PortErrorKind;

constexpr std::string_view kVerificationInputsMember = "verification_inputs";
// "tool:" does not cover "toolgate:", since the colon must follow directly, so both are listed.
constexpr std::array<std::string_view, 3> kToolEvidencePrefixes = {"mcp:", "tool:", "toolgate:"};

constexpr std::string_view kNoNumericInputSummary = "No advisory numeric equality input was provided.";
constexpr std::string_view kNumericPassSummary = "Numeric equality held within the declared tolerance.";
constexpr std::string_view kNumericFailSummary = "Numeric equality failed the declared tolerance.";
constexpr std::string_view kToolgateSummary =
    "Committed ToolGate evidence matched the verifier numeric candidate envelope; no additional LLM verifier call "
    "was required for this exact tool value.";
constexpr std::string_view kFormalSkippedSummary =
    "Implicit verifier tool dispatch is disabled; the check must be an explicit canonical graph obligation admitted "
    "by Brimsel's request ledger and ToolGate.";
constexpr std::string_view kFormalUnavailableSummary =
    "No grounded canonical tool obligation evidence was provided for this verifier layer.";

// What the candidate's input envelope held.
struct Envelope {
  // At most one of the two members is set. Both empty means the candidate was decoded but held no
  // envelope.
  std::optional<contracts::VerificationInputs> inputs;  // none: no envelope
  std::optional<PortError> error;                       // set: the envelope was refused
};

bool is_admissible_expression(std::string_view text) {
  return !core::is_blank(text) && text.size() <= kMaxVerificationExpressionBytes;
}

// Reports a refusal inside the Envelope instead of failing, so numeric_layer can turn it into a
// record. The checks run from cheap to specific: size, JSON, number of envelopes, contract, texts,
// domain.
Envelope read_input_envelope(const VerificationRequest& request) {
  // Tested before decoding, so an oversized candidate is never parsed.
  if (request.candidate.length() > kMaxLayeredCandidateBytes) {
    return {std::nullopt, PortError(PortErrorKind::Rejected, "verifier_input_too_large",
                                    "candidate exceeded the layered verifier input bound")};
  }
  auto candidate = core::decode_validated_json(request.candidate);
  if (!candidate) return {std::nullopt, std::move(candidate.error())};

  std::vector<json::Value> found;
  collect_verification_inputs(*candidate, 0, found);
  if (found.empty()) return {};
  // The collector stops at two finds, which is enough to tell one envelope from several. Choosing
  // one of them would make the result depend on member order.
  if (found.size() > 1) {
    return {std::nullopt, PortError(PortErrorKind::InvalidInput, "verification_inputs_ambiguous",
                                    "candidate contained more than one layered verifier input envelope")};
  }
  auto inputs = contracts::read_verification_inputs(found.front());
  if (!inputs) {
    return {std::nullopt, PortError(PortErrorKind::InvalidInput, "verification_inputs_invalid",
                                    "verification_inputs did not match the strict layered verifier contract")};
  }
  // These views point into inputs, so they must be used up before inputs is moved into the result.
  // Sections that are absent add nothing; the z3 variable name has the same limits as the longer
  // texts.
  std::vector<std::string_view> texts;
  if (inputs->sympy) texts.push_back(inputs->sympy->residual);
  if (inputs->z3) {
    texts.push_back(inputs->z3->claim);
    texts.push_back(inputs->z3->var);
  }
  if (inputs->lean4) texts.push_back(inputs->lean4->code);
  for (std::string_view text : texts) {
    if (!is_admissible_expression(text)) {
      return {std::nullopt, PortError(PortErrorKind::InvalidInput, "verification_expression_invalid",
                                      "a layered verifier expression was empty or oversized")};
    }
  }
  if (inputs->z3 && is_unsupported_z3_domain(inputs->z3->domain)) {
    return {std::nullopt, PortError(PortErrorKind::InvalidInput, "z3_verification_domain_invalid",
                                    "z3 verification domain must be Real or Int")};
  }
  return {std::move(*inputs), std::nullopt};
}

// The false marks the record as not authoritative: a numeric result cannot decide by itself. A
// pass matters only because layered_verify then looks for tool evidence.
LayerDecision numeric_record(VerificationStatus status, std::optional<std::string> evidence, std::string summary) {
  return LayerDecision{VerifierLayer::Numeric, status, false, std::move(evidence), std::move(summary), {}};
}

// The numeric equality check of a present input.
std::expected<LayerDecision, PortError> evaluate_numeric(const contracts::NumericInput& input) {
  // NaN and infinities are refused first, since the comparison below would give no useful verdict
  // on them. A tolerance of 0 is allowed and asks for exact equality.
  const bool valid = std::isfinite(input.actual) && std::isfinite(input.expected) && std::isfinite(input.tolerance) &&
                     input.tolerance >= 0.0 && input.tolerance <= kMaxNumericTolerance;
  if (!valid) {
    return std::unexpected(PortError(PortErrorKind::InvalidInput, "numeric_verification_input_invalid",
                                     "numeric verification values or tolerance were invalid"));
  }
  // The bound is inclusive. With tolerance 0, 3 against 3 gives 0 <= 0 and passes, while 3 against
  // 5 gives 2 and fails. If the difference of two huge values overflows to infinity, it fails as
  // well.
  const bool held = std::fabs(input.actual - input.expected) <= input.tolerance;
  return numeric_record(held ? VerificationStatus::Pass : VerificationStatus::Fail, "numeric.abs_diff",
                        std::string(held ? kNumericPassSummary : kNumericFailSummary));
}

// The numeric layer's record, or the error that ends the verification.
std::expected<LayerDecision, PortError> numeric_layer(const Envelope& envelope) {
  // A refused envelope costs only the advisory layers: the error code is kept in the summary and
  // the deterministic and llm layers still get their turn.
  if (envelope.error) {
    return numeric_record(VerificationStatus::Error, std::nullopt,
                          fmt::format("Candidate advisory verifier input was rejected ({}).", envelope.error->code()));
  }
  if (!envelope.inputs || !envelope.inputs->numeric) {
    return numeric_record(VerificationStatus::Unavailable, std::nullopt, std::string(kNoNumericInputSummary));
  }
  auto evaluated = evaluate_numeric(*envelope.inputs->numeric);
  if (evaluated) return evaluated;
  const PortErrorKind kind = evaluated.error().kind();
  // These two kinds concern the whole operation and are passed up to end it. Other errors, such as
  // invalid numbers, become an Error record so that later layers still run.
  if (kind == PortErrorKind::DeadlineExceeded || kind == PortErrorKind::Cancelled) return evaluated;
  return numeric_record(VerificationStatus::Error, std::nullopt,
                        fmt::format("Advisory numeric verifier failed ({}).", evaluated.error().code()));
}

}  // namespace

// Both pointers must be non-null, since they are used later without another check. An empty
// deterministic function selects the built-in check.
LayeredVerifier::LayeredVerifier(std::shared_ptr<VerifierPort> inner, std::shared_ptr<VerifierAuditSink> audit,
                                 DeterministicLayer deterministic)
    : inner_(std::move(inner)), audit_(std::move(audit)), deterministic_(std::move(deterministic)) {
  assert(inner_ != nullptr && audit_ != nullptr);
  if (!deterministic_) {
    // The function holds the cache through a shared pointer, so the parsed problems outlive this
    // constructor and copies of the function use the same cache.
    deterministic_ = [problems = std::make_shared<PublicProblemCache>()](const VerificationRequest& request) {
      return deterministic_public_layer(*problems->read(request.problem), request.candidate);
    };
  }
}

// Returns only the folded decision; callers that need the individual records use layered_verify.
std::expected<VerifierDecision, core::PortError> LayeredVerifier::verify(const core::OperationContext& context,
                                                                         const VerificationRequest& request) {
  auto verification = layered_verify(context, request);
  if (!verification) return std::unexpected(std::move(verification.error()));
  return std::move(verification->decision);
}

std::expected<LayeredVerification, core::PortError> LayeredVerifier::layered_verify(
    const core::OperationContext& context, const VerificationRequest& request) const {
  // On an early error return the records gathered so far are dropped, but those already written
  // stay in the audit sink.
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  LayeredVerification out;
  // Writes one record to the sink and keeps it.
  auto record = [&](LayerDecision decision) -> std::expected<void, PortError> {
    auto recorded = record_layer_decision(*audit_, context, request, std::move(decision));
    if (!recorded) return std::unexpected(std::move(recorded.error()));
    // Reached only after the sink accepted the record, so each entry in layers carries an audit
    // reference.
    out.layers.push_back(std::move(*recorded));
    return {};
  };
  // Checks the context after a deciding record and folds the records.
  auto finish = [&]() -> std::expected<LayeredVerification, PortError> {
    if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
    out.decision = aggregate_layer_decisions(out.layers);
    // Moves the result out, so finish may be called once and its value must be returned straight
    // away.
    return std::move(out);
  };

  const Envelope envelope = read_input_envelope(request);
  auto numeric = numeric_layer(envelope);
  if (!numeric) return std::unexpected(std::move(numeric.error()));
  // Read now because the record is moved away on the next line.
  const bool numeric_passed = numeric->status == VerificationStatus::Pass;
  if (auto r = record(std::move(*numeric)); !r) return std::unexpected(std::move(r.error()));

  // Needs both a numeric pass and at least one tool reference in the request. The references
  // "tool:b", "doc:1" and "mcp:a" leave "mcp:a" and "tool:b" as evidence. This path skips the
  // formal, deterministic and llm layers.
  if (numeric_passed) {
    std::vector<std::string> tool_refs = filter_tool_evidence_refs(request.evidence_refs);
    if (!tool_refs.empty()) {
      core::sort_unique(tool_refs);
      LayerDecision toolgate{VerifierLayer::Toolgate, VerificationStatus::Pass, true,
                             "brimsel.toolgate.committed_value", std::string(kToolgateSummary), std::move(tool_refs)};
      if (auto r = record(std::move(toolgate)); !r) return std::unexpected(std::move(r.error()));
      return finish();
    }
  }

  // Points into envelope, which lives until the function returns; null when there is no usable
  // envelope.
  const contracts::VerificationInputs* inputs = envelope.inputs ? &*envelope.inputs : nullptr;
  const bool read_cleanly = !envelope.error;
  // All three are recorded on this path even when their input is absent, so the final summary
  // accounts for each formal layer.
  const std::array<LayerDecision, 3> formal = {
      formal_layer_decision(VerifierLayer::Sympy, "sympy_simplify", read_cleanly && inputs && inputs->sympy),
      formal_layer_decision(VerifierLayer::Z3, "z3_prove", read_cleanly && inputs && inputs->z3),
      formal_layer_decision(VerifierLayer::Lean4, "lean4_check", read_cleanly && inputs && inputs->lean4),
  };
  for (const LayerDecision& decision : formal) {
    if (auto r = record(decision); !r) return std::unexpected(std::move(r.error()));
  }

  // No value means the check has nothing to say, and the inner verifier is asked. A value ends the
  // run whatever its status. It must be an authoritative DeterministicPublic record, or the
  // aggregate finds nothing to decide by and gives Error.
  if (std::optional<LayerDecision> deterministic = deterministic_(request)) {
    if (auto r = record(std::move(*deterministic)); !r) return std::unexpected(std::move(r.error()));
    return finish();
  }

  // Checked again so that an operation that ended meanwhile does not start the inner verifier
  // call.
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  auto child = core::OperationContext::child_str(context, kLlmLayerOperation);
  if (!child) return std::unexpected(std::move(child.error()));
  auto decision = inner_->verify(*child, request);
  // The inner verifier's error is returned unchanged and no llm record is written for it.
  if (!decision) return std::unexpected(std::move(decision.error()));
  // Mapped before recording, so the audit entry, the summary and the final status all show Error.
  const VerificationStatus status =
      decision->status == VerificationStatus::SkippedByPolicy ? VerificationStatus::Error : decision->status;
  LayerDecision llm{VerifierLayer::Llm, status, true, "halvex-s1.verify", llm_layer_summary(decision->summary),
                    std::move(decision->evidence_refs)};
  if (auto r = record(std::move(llm)); !r) return std::unexpected(std::move(r.error()));
  return finish();
}

std::shared_ptr<VerifierPort> layered_verifier_port(std::shared_ptr<VerifierPort> inner,
                                                    std::shared_ptr<VerifierAuditSink> audit) {
  return std::make_shared<LayeredVerifier>(std::move(inner), std::move(audit));
}

// Walks the value depth first, counting the root as depth 0 and each array element or object
// member as one deeper. Values below the depth limit are not searched. An object's own envelope is
// taken before its other members are searched.
void collect_verification_inputs(const json::Value& value, std::size_t depth, std::vector<json::Value>& found) {
  if (depth > kMaxVerificationInputsDepth || found.size() >= 2) return;
  if (const json::Array* array = value.if_array()) {
    for (const json::Value& element : *array) {
      collect_verification_inputs(element, depth + 1, found);
      // Repeated after every step so the whole recursion unwinds as soon as a second envelope is
      // found.
      if (found.size() >= 2) return;
    }
  } else if (const json::Object* object = value.if_object()) {
    if (const json::Value* inputs = object->find(kVerificationInputsMember)) {
      found.push_back(*inputs);
      if (found.size() >= 2) return;
    }
    for (const auto& [key, member] : *object) {
      // An envelope's contents are not searched, so a member of the same name nested inside it
      // does not count as a second one.
      if (key == kVerificationInputsMember) continue;
      collect_verification_inputs(member, depth + 1, found);
      if (found.size() >= 2) return;
    }
  }
}

// Runs no tool in either case; it only tells apart a check that was asked for and skipped from one
// that had no input. The record is advisory, and the tool name is stored as its evidence kind.
LayerDecision formal_layer_decision(VerifierLayer layer, std::string_view tool_name, bool input_present) {
  return LayerDecision{layer,
                       input_present ? VerificationStatus::SkippedByPolicy : VerificationStatus::Unavailable,
                       false,
                       std::string(tool_name),
                       std::string(input_present ? kFormalSkippedSummary : kFormalUnavailableSummary),
                       {}};
}

bool is_unsupported_z3_domain(std::string_view domain) noexcept { return domain != "Real" && domain != "Int"; }

std::string default_z3_domain() { return contracts::kDefaultZ3Domain; }

// Keeps the input order and duplicates; layered_verify sorts the result and removes repeats.
std::vector<std::string> filter_tool_evidence_refs(const std::vector<std::string>& refs) {
  std::vector<std::string> kept;
  for (const std::string& ref : refs) {
    const bool tool = std::any_of(kToolEvidencePrefixes.begin(), kToolEvidencePrefixes.end(),
                                  [&](std::string_view prefix) { return ref.starts_with(prefix); });
    if (tool) kept.push_back(ref);
  }
  return kept;
}

}  // namespace pellrun::orchestrator
