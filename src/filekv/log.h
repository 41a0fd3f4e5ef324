// Logging of the file key-value store: leveled events with a target and named
// fields. Events go to spdlog unless a sink is installed (tests capture them
// that way). Thread-safe.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace pellrun::filekv {

enum class LogLevel { Debug, Info, Warn };

inline constexpr std::string_view kTargetWriteEngine = "brimsel_filekv::engine::write_engine";
inline constexpr std::string_view kTargetCoalescer = "brimsel_filekv::core::write_coalescer";
inline constexpr std::string_view kTargetCache = "brimsel_filekv::cache";
inline constexpr std::string_view kTargetL2Cache = "brimsel_filekv::cache::l2_cache";

struct LogRecord {
  LogLevel level;
  std::string target;
  std::string message;
  std::vector<std::pair<std::string, std::string>> fields;
};

using LogSink = std::function<void(const LogRecord&)>;

// Installs `sink` (an empty function restores spdlog) and returns the
// previous one. While a sink is installed every level is delivered.
LogSink set_log_sink(LogSink sink);

// True when an event at `level` would be delivered; lets callers skip
// formatting on hot paths.
bool log_enabled(LogLevel level);

void log_event(LogLevel level, std::string_view target, std::string message,
               std::vector<std::pair<std::string, std::string>> fields = {});

template <class... Args>
void log_fmt(LogLevel level, std::string_view target, fmt::format_string<Args...> pattern, Args&&... args) {
  if (!log_enabled(level)) return;
  log_event(level, target, fmt::format(pattern, std::forward<Args>(args)...));
}

}  // namespace pellrun::filekv
