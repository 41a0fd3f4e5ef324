/*
 * Turns a layer into the fixed text used in audit obligation ids and summaries, as a view of a
 * string literal that stays valid for the whole run.
 */
#include "orchestrator/verification/layer_decision.h"

namespace pellrun::orchestrator {

std::string_view verifier_layer_label(VerifierLayer layer) noexcept {
  // Without a default case, a layer added to the enum but not here can be caught at build time.
  switch (layer) {
    case VerifierLayer::Toolgate:
      return "toolgate";
    case VerifierLayer::DeterministicPublic:
      return "deterministic_public";
    case VerifierLayer::Numeric:
      return "numeric";
    case VerifierLayer::Sympy:
      return "sympy";
    case VerifierLayer::Z3:
      return "z3";
    case VerifierLayer::Lean4:
      return "lean4";
    case VerifierLayer::Llm:
      return "llm";
  }
  return "llm";  // unreachable: every enumerator is handled above
}

}  // namespace pellrun::orchestrator
