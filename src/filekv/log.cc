/*
 * Sends each log event to one replaceable process-wide sink, or to spdlog when none is installed.
 * An atomic flag mirrors whether a sink is set, so logging without one skips the mutex.
 */
#include "filekv/log.h"

#include <atomic>
#include <memory>
#include <mutex>

#include <spdlog/spdlog.h>

namespace pellrun::filekv {

namespace {
std::mutex g_sink_mutex;
std::shared_ptr<LogSink> g_sink;  // guarded by g_sink_mutex
std::atomic<bool> g_has_sink{false};

spdlog::level::level_enum to_spdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warn: return spdlog::level::warn;
  }
  return spdlog::level::info;
}
}  // namespace

LogSink set_log_sink(LogSink sink) {
  std::lock_guard lock(g_sink_mutex);
  LogSink previous = g_sink ? *g_sink : LogSink{};
  g_sink = sink ? std::make_shared<LogSink>(std::move(sink)) : nullptr;
  g_has_sink.store(g_sink != nullptr, std::memory_order_release);
  return previous;
}

bool log_enabled(LogLevel level) {
  // An installed sink gets every level; spdlog's threshold counts only without one.
  if (g_has_sink.load(std::memory_order_acquire)) return true;
  return spdlog::should_log(to_spdlog(level));
}

void log_event(LogLevel level, std::string_view target, std::string message,
               std::vector<std::pair<std::string, std::string>> fields) {
  std::shared_ptr<LogSink> sink;
  if (g_has_sink.load(std::memory_order_acquire)) {
    std::lock_guard lock(g_sink_mutex);
    // The copied pointer keeps the sink alive once the lock is released, so the sink runs unlocked
    // and may itself log or be replaced meanwhile.
    sink = g_sink;
  }
  // Null also when the sink was removed between the flag check and the lock; the event then goes
  // to spdlog.
  if (sink) {
    (*sink)(LogRecord{level, std::string(target), std::move(message), std::move(fields)});
    return;
  }
  std::string text = fmt::format("{}: {}", target, message);
  for (const auto& [name, value] : fields) text += fmt::format(" {}={}", name, value);
  spdlog::log(to_spdlog(level), "{}", text);
}

}  // namespace pellrun::filekv
