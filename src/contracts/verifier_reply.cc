/*
 * Describes six JSON record types field by field and reads two of them, the verifier's reply and
 * the bundle of check inputs, from already parsed values. Each json_record() builds its
 * description inside json::made_once and returns a reference to it, so the description must
 * outlive the call. The two readers at the end pass the value to json::read for their type and
 * return its result unchanged.
 */
#include "contracts/verifier_reply.h"

namespace pellrun::contracts {

const json::RecordDesc& VerifierDecisionWire::json_record() {
  using R = VerifierDecisionWire;
  const json::RecordDesc& desc = json::made_once([&] {
    // No field is optional here, so a reply without a status is an error and does not fall back to
    // the struct's initial Pass.
    return json::record<R>("VerifierDecisionWire", json::Closed, {
        json::field<&R::status>("status"),
        json::field<&R::summary>("summary"),
        json::field<&R::evidence_refs>("evidence_refs"),
    });
  });
  return desc;
}

const json::RecordDesc& NumericInput::json_record() {
  using R = NumericInput;
  const json::RecordDesc& desc = json::made_once([&] {
    // Only tolerance may be left out: actual 1.0 and expected 1.0 alone read with tolerance 1e-9,
    // while a missing expected fails.
    return json::record<R>("NumericInput", json::Closed, {
        json::field<&R::actual>("actual"),
        json::field<&R::expected>("expected"),
        json::field<&R::tolerance>("tolerance").optional(),
    });
  });
  return desc;
}

const json::RecordDesc& SympyInput::json_record() {
  using R = SympyInput;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("SympyInput", json::Closed, {json::field<&R::residual>("residual")});
  });
  return desc;
}

const json::RecordDesc& Z3Input::json_record() {
  using R = Z3Input;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("Z3Input", json::Closed, {
        json::field<&R::claim>("claim"),
        json::field<&R::var>("var"),
        json::field<&R::domain>("domain").optional(),
    });
  });
  return desc;
}

const json::RecordDesc& Lean4Input::json_record() {
  using R = Lean4Input;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("Lean4Input", json::Closed, {json::field<&R::code>("code")});
  });
  return desc;
}

const json::RecordDesc& VerificationInputs::json_record() {
  using R = VerificationInputs;
  const json::RecordDesc& desc = json::made_once([&] {
    // These need no optional() because the members are std::optional. An input that is present
    // must still be complete: a z3 object without var is an error, not an absent input.
    return json::record<R>("VerificationInputs", json::Closed, {
        json::field<&R::numeric>("numeric"),
        json::field<&R::sympy>("sympy"),
        json::field<&R::z3>("z3"),
        json::field<&R::lean4>("lean4"),
    });
  });
  return desc;
}

std::expected<VerifierDecisionWire, json::ReadError> read_verifier_decision(const json::Value& value) {
  return json::read<VerifierDecisionWire>(value);
}

// One malformed input fails the whole bundle, so a valid numeric is lost when sympy is bad.
std::expected<VerificationInputs, json::ReadError> read_verification_inputs(const json::Value& value) {
  return json::read<VerificationInputs>(value);
}

}  // namespace pellrun::contracts
