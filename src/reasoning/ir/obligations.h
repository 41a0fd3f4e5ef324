// Proof-obligation lowering: typed proof objects attached to a blueprint's
// verification obligations are checked and appended, as "z3_prove" tool
// intents carrying a "proof-obligation-ir-v1" document, to their owning
// steps. Also the longest-dependency-chain measure of a blueprint's steps.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"
#include "reasoning/blueprint/graph_records.h"

namespace pellrun::reasoning {

inline constexpr std::string_view kProofCapability = "z3_prove";
inline constexpr std::string_view kProofObligationSchema = "proof-obligation-ir-v1";

// Changes `blueprint` in place. Every proof object is checked before the
// first change; only the final appending can fail after earlier steps were
// changed, so the caller discards the blueprint on failure. Without proof
// objects, or without "z3_prove" among the capabilities, nothing changes.
// Needs exclusive access to the blueprint.
std::expected<void, ObligationLoweringError> lower_proof_obligations(json::Value& blueprint, std::string_view run_id,
                                                                     std::string_view trace_id,
                                                                     std::span<const std::string> capability_names);

using StepDepthMemo = std::map<std::string, std::uint64_t, std::less<>>;

// The depth of `step_id` in the dependency map: 1 for a step with no (or no
// known) dependencies, else 1 plus the deepest dependency. Each step is
// computed once per memo. Iterative and cycle-safe: a dependency that leads
// back onto the chain being measured counts as depth 0 (the cycle adds no
// further depth), so a cyclic map gives a finite answer and never recurses.
std::uint64_t step_dependency_depth(std::string_view step_id, const StepDependencyMap& dependencies,
                                    StepDepthMemo& memo);

}  // namespace pellrun::reasoning
