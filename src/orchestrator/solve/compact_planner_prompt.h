// The compact planner prompt: the short public blueprint prompt that the
// planner call sends from its second attempt on, after a transient model
// failure. It shows the model a fixed public SolutionBlueprintV1 skeleton to
// imitate (never validated, bound or executed here) and the problem's public
// facts. The planning stage builds it once per run, before the first
// planner call, so attempts 2 and 3 send the same text.
//
// Pure; safe on any thread.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "reasoning/planning/planner_prompt.h"

namespace pellrun::orchestrator {

// At most this many capability names are shown in the compact prompt: the
// prompt must stay short, and the skeleton allows one tool call at most.
inline constexpr std::size_t kSkeletonCapabilityLimit = 8;

// The first `limit` names that are not blank after trimming Unicode white
// space, in their given order, copied untrimmed. Names after the limit-th
// non-blank one are never looked at.
std::vector<std::string> collect_nonblank_strings_limited(std::span<const std::string> names, std::size_t limit);

// The skeleton capability list: collect_nonblank_strings_limited(names, 8),
// sorted by bytes, consecutive duplicates removed (so duplicates among the
// first eight leave fewer than eight names).
std::vector<std::string> skeleton_capabilities(std::span<const std::string> names);

// The fixed public skeleton "bp-compact-1" for `problem_ref`: domain
// "general" whatever the problem's signature, one step "solve", one
// "correctness" obligation, and max_tool_calls 1 only when
// `has_capabilities`.
json::Value compact_skeleton_blueprint(std::string_view problem_ref, bool has_capabilities);

// The compact prompt: the fixed instruction, the skeleton as compact JSON,
// then the lines problem_ref= (a JSON string literal),
// math_signature_prior= (unchanged), available_capabilities= (the skeleton
// capability list as a compact JSON array, "[]" when empty) and problem=
// (unchanged). No size limit here: the planner call refuses a prompt over
// its byte limit. Cannot fail (the JSON writer is total).
std::string public_skeleton_blueprint(const reasoning::PlannerRequest& problem,
                                      std::span<const std::string> run_capabilities);

}  // namespace pellrun::orchestrator
