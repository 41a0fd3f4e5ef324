// Documents the verification subsystem reads and never writes: the reply a
// verifier model must give (VerifierDecisionWire) and the typed inputs a
// candidate may carry for the layered verifier (VerificationInputs with its
// four input records).
//
// All six records are closed (an undeclared member is "unknown field") and
// accept the object and the array form. Defaults apply only to an absent
// member: `tolerance` 1e-9 and `domain` "Real"; a null there is an invalid
// type. The readers check JSON shape only; sizes, privacy and admissible
// values are the verifier's checks.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "json/record.h"

namespace pellrun::contracts {

enum class VerifierStatusWire : std::uint8_t { Pass, Fail, Unavailable, Error };
constexpr auto json_spellings(VerifierStatusWire) {
  using E = VerifierStatusWire;
  return json::spellings<E>({{E::Pass, "pass"}, {E::Fail, "fail"}, {E::Unavailable, "unavailable"}, {E::Error, "error"}});
}

// The verifier model's reply: exactly status, summary and evidence_refs.
struct VerifierDecisionWire {
  VerifierStatusWire status = VerifierStatusWire::Pass;
  std::string summary;                     // any text, also empty
  std::vector<std::string> evidence_refs;  // may be empty

  static const json::RecordDesc& json_record();
  friend bool operator==(const VerifierDecisionWire&, const VerifierDecisionWire&) = default;
};

// Default tolerance of a numeric equality check.
inline constexpr double kDefaultNumericTolerance = 1e-9;
// Default domain of a solver claim's variable.
inline constexpr const char* kDefaultZ3Domain = "Real";

struct NumericInput {
  double actual = 0.0;
  double expected = 0.0;
  double tolerance = kDefaultNumericTolerance;  // when absent

  static const json::RecordDesc& json_record();
  friend bool operator==(const NumericInput&, const NumericInput&) = default;
};

struct SympyInput {
  std::string residual;

  static const json::RecordDesc& json_record();
  friend bool operator==(const SympyInput&, const SympyInput&) = default;
};

struct Z3Input {
  std::string claim;
  std::string var;
  std::string domain = kDefaultZ3Domain;  // when absent

  static const json::RecordDesc& json_record();
  friend bool operator==(const Z3Input&, const Z3Input&) = default;
};

struct Lean4Input {
  std::string code;

  static const json::RecordDesc& json_record();
  friend bool operator==(const Lean4Input&, const Lean4Input&) = default;
};

// Each input is optional; null reads as absent. An empty object (or array)
// is four absent inputs.
struct VerificationInputs {
  std::optional<NumericInput> numeric;
  std::optional<SympyInput> sympy;
  std::optional<Z3Input> z3;
  std::optional<Lean4Input> lean4;

  static const json::RecordDesc& json_record();
  friend bool operator==(const VerificationInputs&, const VerificationInputs&) = default;
};

// Readers on a parsed value; the error is the reader's message. The first
// error ends the reading and nothing partial is returned.
std::expected<VerifierDecisionWire, json::ReadError> read_verifier_decision(const json::Value& value);
std::expected<VerificationInputs, json::ReadError> read_verification_inputs(const json::Value& value);

}  // namespace pellrun::contracts
