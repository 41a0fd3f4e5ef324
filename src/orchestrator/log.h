// The solving runtime's log targets, on the process's log facade.
#pragma once

#include <string_view>

#include "core/log.h"

namespace pellrun::orchestrator {
namespace log = pellrun::log;  // this area's code writes log::line, log::Level, log::k...Target
}  // namespace pellrun::orchestrator

// The targets live beside the facade, so that log::k...Target reads like the
// rest of it.
namespace pellrun::log {

inline constexpr std::string_view kContextAdmissionTarget = "pellrun::context_admission";

}  // namespace pellrun::log
