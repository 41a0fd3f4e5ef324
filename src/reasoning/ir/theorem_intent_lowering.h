// Lowering of a validated theorem intent into its verification plan
// (schema "theorem-intent-lowering-v1"): verifier obligations per theorem
// candidate, the verification plan and each risk flag; the cluster's cheap
// tool shadow plus the risk shadows (first of each id kept); and the
// triggers that still require the full blueprint path. Total and pure.
#pragma once

#include "contracts/problem_spec.h"

namespace pellrun::reasoning {

using contracts::TheoremObligation;
using contracts::TheoremVerificationPlan;

// Any well-formed intent lowers; validation only gives the output meaning.
TheoremVerificationPlan lower_theorem_intent(const contracts::TheoremIntentIrV1& intent);

}  // namespace pellrun::reasoning
