// The context store's log targets, on the process's log facade.
#pragma once

#include <string_view>

#include "core/log.h"

namespace pellrun::context::log {

// The facade's names, so that this area's code writes log::emit, log::Level
// and log::kTarget alike.
using pellrun::log::enabled;
using pellrun::log::emit;
using pellrun::log::Fields;
using pellrun::log::Level;
using pellrun::log::line;
using pellrun::log::Record;
using pellrun::log::set_sink;
using pellrun::log::Sink;
using pellrun::log::Span;

inline constexpr std::string_view kManagerTarget = "brimsel_context::parallel::manager";
inline constexpr std::string_view kGraphTarget = "brimsel_context::parallel::graph";
inline constexpr std::string_view kCowTarget = "brimsel_context::parallel::cow";

}  // namespace pellrun::context::log
