#include "orchestrator/verification/generic_public_checks.h"

#include "orchestrator/verification/algebra_checks.h"
#include "orchestrator/verification/displayed_formula_checks.h"
#include "orchestrator/verification/numeric_phrase_checks.h"
#include "orchestrator/verification/trigonometry_checks.h"

namespace pellrun::orchestrator {
namespace {

constexpr GenericCheckEntry kGenericChecks[] = {
    {kPublicArithmeticCheck, check_public_arithmetic},
    {kRotationRateCheck, check_rotation_rate},
    {kTrigDoubleAngleCheck, check_trig_double_angle},
    {kTrigCosSumRootsCheck, check_trig_cos_sum_roots},
    {kCompoundUpperBoundCheck, check_compound_upper_bound_inequality},
    {kSymbolicTwoPointSlopeCheck, check_symbolic_two_point_slope},
    {kPercentHigherBaseValueCheck, check_percent_higher_base_value},
    {kLinearTableEquationCheck, check_linear_table_equation},
    {kLinearSystemSolutionCheck, check_linear_system_solution},
    {kPublicStructuralFormulaCheck, check_public_structural_formula},
};

}  // namespace

std::span<const GenericCheckEntry> generic_check_table() noexcept { return kGenericChecks; }

std::optional<LayerDecision> generic_public_checks(const PublicProblem& problem, const core::ValidatedJson& candidate) {
  for (const GenericCheckEntry& entry : kGenericChecks) {
    if (std::optional<LayerDecision> decision = entry.check(problem, candidate)) return decision;
  }
  return std::nullopt;
}

std::optional<LayerDecision> generic_public_checks(const VerificationRequest& request) {
  const PublicProblem problem(request.problem);
  return generic_public_checks(problem, request.candidate);
}

}  // namespace pellrun::orchestrator
