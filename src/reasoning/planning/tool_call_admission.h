// Admission of one lowered exact helper call into a blueprint: the call
// becomes the first step's only tool intent, the budgets widen just enough
// to run it, and the changed plan must pass the strict validation and the
// domain-specificity check again. A failure leaves the blueprint exactly as
// it was. Also the path from a model-written relation document to an
// admitted call, with each failure sorted by the step where it happened.
// Pure apart from the blueprint it is given; thread-safe.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"
#include "reasoning/ir/expression_lowering.h"
#include "reasoning/ir/math_relation_ir.h"

namespace pellrun::reasoning {

inline constexpr std::string_view kLoweredToolParallelGroup = "relation-ir-lowered-exact-solver";
// The node budget an admitted call needs at least.
inline constexpr std::uint64_t kAdmittedMinNodes = 8;

// Where lower_relation_ir_reply failed. An admission failure always carries
// UnsupportedShape.
struct RelationIrFailure {
  enum class Stage : std::uint8_t { Parse, Lowering, Admission };
  Stage stage = Stage::Parse;
  MathRelationIrError error;
  friend bool operator==(const RelationIrFailure&, const RelationIrFailure&) = default;
};

// Reads, lowers (all capability names offered as helpers) and admits; the
// admitted capability, or the failure. The blueprint changes only on success.
std::expected<std::string, RelationIrFailure> lower_relation_ir_reply(json::Value& blueprint, std::string_view problem,
                                                                      std::span<const std::string> capability_names,
                                                                      std::string_view reply);

// The admission described above; UnsupportedShape on any failure.
std::expected<void, MathRelationIrError> admit_lowered_tool_call(json::Value& blueprint, std::string_view problem,
                                                                 std::span<const std::string> capability_names,
                                                                 const LoweredExactToolCall& call);

// Sets the system-solve texts on the first step and drops every later step.
std::expected<void, MathRelationIrError> rewrite_system_solve_step(json::Value& blueprint);

// True for a "sympy_solve" call whose args carry non-empty arrays of
// non-blank "equations" and "vars".
bool is_system_call(const LoweredExactToolCall& call);

}  // namespace pellrun::reasoning
