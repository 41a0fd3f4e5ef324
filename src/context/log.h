// The context store's log lines: a level, a target naming the module
// ("brimsel_context::parallel::manager" and kin) and a text. Lines go to
// spdlog's default logger, or to a sink installed for tests. Formatting is
// skipped when the level is off.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace pellrun::context::log {

enum class Level { Debug, Info, Warn };

inline constexpr std::string_view kManagerTarget = "brimsel_context::parallel::manager";
inline constexpr std::string_view kGraphTarget = "brimsel_context::parallel::graph";
inline constexpr std::string_view kCowTarget = "brimsel_context::parallel::cow";

using Sink = std::function<void(Level, std::string_view target, std::string_view text)>;

// Replaces the sink (an empty function restores spdlog). Thread-safe; the
// sink itself is called under a lock, one line at a time.
void set_sink(Sink sink);

bool enabled(Level level) noexcept;
void emit(Level level, std::string_view target, std::string_view text);

template <class... Args>
void line(Level level, std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
  if (!enabled(level)) return;
  emit(level, target, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace pellrun::context::log
