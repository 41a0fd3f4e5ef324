// The chat client's log targets, on the process's log facade.
#pragma once

#include <string_view>

#include "core/log.h"

namespace pellrun::client::log {

using namespace pellrun::log;  // the facade: Level, emit, line, set_sink, Span, ...

inline constexpr std::string_view kHttpTarget = "pellrun::http";
inline constexpr std::string_view kChatTarget = "pellrun::api::chat";

}  // namespace pellrun::client::log
