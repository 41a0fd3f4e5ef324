// The chat client's log targets, on the process's log facade.
#pragma once

#include <string_view>

#include "core/log.h"

namespace pellrun::client {
namespace log = pellrun::log;  // this area's code writes log::emit, log::Level, log::k...Target
}  // namespace pellrun::client

// The targets live beside the facade, so that log::k...Target reads like the
// rest of it.
namespace pellrun::log {

inline constexpr std::string_view kHttpTarget = "pellrun::http";
inline constexpr std::string_view kChatTarget = "pellrun::api::chat";

}  // namespace pellrun::log
