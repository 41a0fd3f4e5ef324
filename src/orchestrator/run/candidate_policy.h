// The candidate policy a plan artifact may name: how the candidate of a
// tool-backed step is to be derived. The tool side writes it into the plan
// it materializes; the answer side reads it to decide whether a committed
// tool observation may be projected directly.
#pragma once

#include <string_view>

namespace pellrun::orchestrator {

// The candidate is derived by model reasoning after a symbolic-solver
// observation is committed, never copied from the observation.
inline constexpr std::string_view kSympyPostToolCandidatePolicy =
    "derived_by_post_tool_model_reasoning_from_committed_observation";

}  // namespace pellrun::orchestrator
