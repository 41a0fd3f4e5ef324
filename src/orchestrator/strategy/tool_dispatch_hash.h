// The tool dispatch hash: what binds a run's tool dispatch descriptor to
// exactly one strategy configuration and dispatch mode. The solver derives
// or checks it when it takes in a profile; the routing stage and the result
// fact chain recompute it. Pure; safe on any thread.
#pragma once

#include <string>
#include <string_view>

#include "core/tool_dispatch.h"

namespace pellrun::orchestrator {

// The 64 lower-case hexadecimal digits of the SHA-256 of the compact JSON
// {"config_hash": config_hash, "mode": mode text}. Total.
std::string tool_dispatch_profile_hash(std::string_view config_hash, core::ToolDispatchMode mode);

}  // namespace pellrun::orchestrator
