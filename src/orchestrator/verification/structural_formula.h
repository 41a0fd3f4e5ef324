// Structural formula answers: problems whose answer follows from a formula
// relation over numbers stated in the problem itself (a triangle whose angles
// are tied together, a mixture of two solutions, a polynomial evaluated by
// Horner's scheme, ...). Nine problem forms are recognised by fixed phrases
// and answer blanks; the first that reads derives the expected answer.
//
// The candidate is never seen here. Pure; linear in the text; safe on any
// thread.
#pragma once

#include <optional>
#include <string_view>

#include "json/value.h"
#include "orchestrator/verification/public_problem.h"

namespace pellrun::orchestrator {

// The expected answer (a string, or an array of strings whose numbers are
// derived exactly from the decimals the problem states and written with
// format_number_compact; a form whose numbers pass the bound of exact numbers
// does not read) of the first recognised form, in this
// order: triangle angle relation, tree held by a wire, power function,
// mixture of two solutions, tripling sequence, closed-form sum, equivalent
// expression letters, partial fractions, Horner steps. None when no form
// reads.
std::optional<json::Value> derive_structural_formula_answer(std::string_view problem);
// The same over a problem whose forms are already built.
std::optional<json::Value> derive_structural_formula_answer(const PublicProblem& problem);

}  // namespace pellrun::orchestrator
