// The context store's log targets, on the process's log facade.
#pragma once

#include <string_view>

#include "core/log.h"

namespace pellrun::context {
namespace log = pellrun::log;  // this area's code writes log::emit, log::Level, log::k...Target
}  // namespace pellrun::context

// The targets live beside the facade, so that log::k...Target reads like the
// rest of it.
namespace pellrun::log {

inline constexpr std::string_view kManagerTarget = "brimsel_context::parallel::manager";
inline constexpr std::string_view kGraphTarget = "brimsel_context::parallel::graph";
inline constexpr std::string_view kCowTarget = "brimsel_context::parallel::cow";

}  // namespace pellrun::log
