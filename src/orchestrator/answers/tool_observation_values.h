// Reading answers out of tool observation objects: the node outputs that
// tool nodes commit. A committed trusted tool observation is an object
// whose "status" is the string "completed", whose "trusted" is true and
// whose "tool_transaction_committed" is true; any other shape or value
// fails the test. Its answer is the public projection of
// "/typed_result/value"; a symbolic-solver ("sympy_solve") result may
// instead answer a multi-blank problem with one value per "[ANS]" blank.
//
// The reason node, the envelope projections and the graph executor's
// verification steps all read tool answers through these functions. Pure;
// safe on any thread; nothing here fails (unexpected shapes give nothing).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "json/value.h"

namespace pellrun::orchestrator {

// Most entries of a symbolic solver's multi-blank answer object.
inline constexpr std::size_t kMaxMultiBlankEntries = 16;

// The committed-trusted test above.
bool is_committed_trusted_tool_observation(const json::Value& value) noexcept;

// True when the observation's "capability" (or, when that is not a string,
// "/typed_result/capability") is exactly "sympy_solve".
bool is_sympy_solve_observation(const json::Value& observation) noexcept;

// The multi-blank answer of one committed trusted "sympy_solve"
// observation: its typed value (or that value's JSON text, when it is a
// string beginning with "[" or "{" after white space) must be an array of
// one object with 1 to kMaxMultiBlankEntries members, one per blank label
// of the problem (multi_blank_answer_labels), each projectable; the answer
// is the array of the projected values in blank order.
std::optional<json::Value> trusted_tool_multi_blank_answer(const json::Value& observation, std::string_view problem);

// The answer value of one observation (trust is the caller's test): for a
// "sympy_solve" observation with a problem text its multi-blank answer
// first, and nothing when its typed value is bracketed JSON text; then the
// projection of "/typed_result/value"; else, with a problem text, the
// multi-blank answer.
std::optional<json::Value> typed_tool_result_value(const json::Value& observation,
                                                   std::optional<std::string_view> problem);

// The single distinct answer of the committed trusted observations among a
// map's values (in key order): nothing when one of them has no answer, and
// nothing unless exactly one answer key (answer_key_text) remains after
// equal keys are merged (the first of equal answers is kept).
std::optional<json::Value> trusted_tool_values(const json::Object& outputs, std::optional<std::string_view> problem);

}  // namespace pellrun::orchestrator
