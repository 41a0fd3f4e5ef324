// One verifier layer's record: which layer spoke, what it found, whether its
// verdict may decide the outcome, and the evidence it names. The layered
// verifier builds one per layer; the deterministic checks build theirs for
// the deterministic public layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orchestrator/run/verification_status.h"

namespace pellrun::orchestrator {

// The layers, in this order. Only toolgate, deterministic_public and llm can
// decide; the others are advisory.
enum class VerifierLayer : std::uint8_t { Toolgate, DeterministicPublic, Numeric, Sympy, Z3, Lean4, Llm };

// The label used in every text: "toolgate", "deterministic_public",
// "numeric", "sympy", "z3", "lean4", "llm".
std::string_view verifier_layer_label(VerifierLayer layer) noexcept;

struct LayerDecision {
  VerifierLayer layer = VerifierLayer::Numeric;
  VerificationStatus status = VerificationStatus::Error;
  bool authoritative = false;             // this record may decide the outcome
  std::optional<std::string> evidence;    // the method or evidence kind, e.g. "numeric.abs_diff"
  std::string summary;
  std::vector<std::string> evidence_refs;

  friend bool operator==(const LayerDecision&, const LayerDecision&) = default;
};

}  // namespace pellrun::orchestrator
