// Route-backed relation documents: when the public problem text itself
// displays the mathematics (a system, one equation, a root sum, a subset
// parity count, an expression after "simplify"), the relation document is
// built from the text without a model turn, lowered like a model-written
// one and admitted into the blueprint. Only "sympy_solve" and
// "sympy_simplify" have such documents. Pure apart from the blueprint.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "reasoning/ir/math_relation_ir.h"
#include "reasoning/planning/public_equations.h"

namespace pellrun::reasoning {

// Why no route-backed call was admitted; the caller records nothing for it.
enum class RouteBackedFailure : std::uint8_t { NoDocument, Lowering, Admission };

// The route-backed document for `helper`, when the problem text yields one.
std::optional<MathRelationIrV1> route_backed_document(std::string_view problem, std::string_view helper);

// Builds, lowers (all capability names offered) and admits; the admitted
// capability, or why not. The blueprint changes only on success.
std::expected<std::string, RouteBackedFailure> lower_route_backed_relations(
    json::Value& blueprint, std::string_view problem, std::span<const std::string> capability_names,
    std::string_view helper);

// One "equation" relation per pair: eq1, eq2, ...
std::vector<MathRelationV1> route_backed_equation_relations(const std::vector<EquationPair>& equations);
std::vector<std::string> collect_relation_ids(const std::vector<MathRelationV1>& relations);

}  // namespace pellrun::reasoning
