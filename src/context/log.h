// The context store's log targets, on the process's log facade.
#pragma once

#include <string_view>

#include "core/log.h"

namespace pellrun::context::log {

using namespace pellrun::log;  // the facade: Level, emit, line, set_sink, Span, ...

inline constexpr std::string_view kManagerTarget = "brimsel_context::parallel::manager";
inline constexpr std::string_view kGraphTarget = "brimsel_context::parallel::graph";
inline constexpr std::string_view kCowTarget = "brimsel_context::parallel::cow";

}  // namespace pellrun::context::log
