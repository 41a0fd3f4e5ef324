// The solution blueprint document: a public plan held as a JSON value (never a
// typed record), its exact math signature, the findings about it
// (BlueprintDiagnostic with thirteen codes and a fixed printed form), the
// reading of blueprint text and the blueprint's identity text.
//
// Every function here is pure and may run on any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/routing_decisions.h"
#include "json/record.h"
#include "json/value.h"

namespace pellrun::reasoning {

// The nineteen mathematical domains, algebra first, general last. The wire
// label ("number_theory") is the JSON and prompt spelling; the variant name
// ("NumberTheory", "ODE") is the printed spelling.
using MathDomain = contracts::MathSubdomain;
inline constexpr std::size_t kMathDomainCount = 19;

// All domains in declared order.
const std::vector<MathDomain>& all_math_domains();
// "algebra" ... "general".
std::string_view math_domain_wire_label(MathDomain domain) noexcept;
// "Algebra" ... "ODE", "PDE" ... "General".
std::string_view math_domain_variant_name(MathDomain domain) noexcept;

// The typed reading of a blueprint's "math_signature": a closed record with
// a required domain and an optional topic (null counts as absent).
struct ExactBlueprintMathSignatureV1 {
  MathDomain domain = MathDomain::General;
  std::optional<std::string> topic;

  static const json::RecordDesc& json_record();
};

enum class BlueprintDiagnosticCode : std::uint8_t {
  InvalidJson,
  InvalidShape,
  InvalidMathSignature,
  PrivacyViolation,
  DuplicateStepId,
  DanglingDependency,
  DependencyCycle,
  NoTerminalPath,
  UnknownCapability,
  InvalidBudget,
  MissingVerificationObligation,
  LifecycleIdentityMismatch,
  UnknownField,
};

// The printed spelling of a code: its variant name ("DuplicateStepId").
std::string_view diagnostic_code_name(BlueprintDiagnosticCode code) noexcept;

// One finding about a blueprint. `step` is the step_id the finding belongs
// to, absent for whole-document findings.
struct BlueprintDiagnostic {
  BlueprintDiagnosticCode code = BlueprintDiagnosticCode::InvalidShape;
  std::optional<std::string> step;
  std::string message;

  static BlueprintDiagnostic lifecycle_identity_mismatch(std::string message,
                                                          std::optional<std::string> step = std::nullopt);
  friend bool operator==(const BlueprintDiagnostic&, const BlueprintDiagnostic&) = default;
};

// Findings travel as ordered lists; a failed check never yields an empty one.
using Diagnostics = std::vector<BlueprintDiagnostic>;

// "{code}[ step={step}]: {message}".
std::string format_diagnostic(const BlueprintDiagnostic& diagnostic);
std::vector<std::string> format_diagnostic_list(const Diagnostics& diagnostics);

// Reads blueprint text: exactly one JSON value (white space around it
// allowed) that is an object. Otherwise one InvalidJson finding carrying the
// reader's message, or one InvalidShape finding for a non-object.
std::expected<json::Value, Diagnostics> parse_blueprint_json(std::string_view text);

// Reads the value of "math_signature" as ExactBlueprintMathSignatureV1 and
// returns its domain, or exactly one InvalidMathSignature finding.
std::expected<MathDomain, Diagnostics> parse_exact_math_signature(const json::Value& signature);

// "uuidv5:" and 32 lower-case hex digits: the version-5 UUID (ISO OID name
// space) of the blueprint's compact sorted JSON text. Never fails; equal
// values give equal identities whatever member order they were read in.
std::string blueprint_identity(const json::Value& blueprint);

}  // namespace pellrun::reasoning
