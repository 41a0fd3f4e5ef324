#include "core/log.h"

#include <atomic>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace pellrun::log {
namespace {

std::mutex& sink_mutex() {
  static std::mutex m;
  return m;
}
// The log's objects are never destroyed: a native thread may log until the
// process ends, also while a C-level exit() destroys static objects.
Sink& sink_slot() {
  static Sink& s = *new Sink();
  return s;
}
std::atomic<bool> g_has_sink{false};

spdlog::level::level_enum to_spdlog(Level level) {
  switch (level) {
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warn: return spdlog::level::warn;
  }
  return spdlog::level::info;
}

const std::shared_ptr<spdlog::logger>& library_logger() {
  // Level trace: emit() filters by the process's level before a line
  // reaches it.
  static const std::shared_ptr<spdlog::logger>& logger = *new std::shared_ptr<spdlog::logger>([] {
    auto l = std::make_shared<spdlog::logger>("pellrun", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    l->set_level(spdlog::level::trace);
    return l;
  }());
  return logger;
}

// spdlog's default logger, whose level the lines follow. A share of the
// first one is kept for the process: spdlog's registry drops its own share
// when static objects are destroyed, and a thread may still ask the level.
spdlog::logger* level_logger() {
  static const bool kept = (new std::shared_ptr<spdlog::logger>(spdlog::default_logger()), true);
  (void)kept;
  return spdlog::default_logger_raw();
}

}  // namespace

std::shared_ptr<spdlog::logger> spdlog_logger() { return library_logger(); }

Sink set_sink(Sink sink) {
  std::lock_guard lock(sink_mutex());
  Sink previous = std::exchange(sink_slot(), std::move(sink));
  g_has_sink.store(static_cast<bool>(sink_slot()), std::memory_order_release);
  return previous;
}

bool enabled(Level level) noexcept {
  if (g_has_sink.load(std::memory_order_acquire)) return true;
  return level_logger()->should_log(to_spdlog(level));
}

void emit(Level level, std::string_view target, std::string_view text) { emit(level, target, text, Fields{}); }

void emit(Level level, std::string_view target, std::string_view text, Fields fields) {
  if (g_has_sink.load(std::memory_order_acquire)) {
    std::lock_guard lock(sink_mutex());
    if (sink_slot()) {
      sink_slot()(Record{level, std::string(target), std::string(text), std::move(fields)});
      return;
    }
  }
  if (!level_logger()->should_log(to_spdlog(level))) return;
  if (fields.empty()) {
    library_logger()->log(to_spdlog(level), "{}: {}", target, text);
    return;
  }
  std::string line = fmt::format("{}: {}", target, text);
  for (const auto& [name, value] : fields) fmt::format_to(std::back_inserter(line), " {}={}", name, value);
  library_logger()->log(to_spdlog(level), "{}", line);
}

Span::Span(std::string_view target, std::string_view name, std::string_view fields)
    : target_(target), name_(name), on_(enabled(Level::Debug)) {
  if (on_) line(Level::Debug, target_, "enter {} {}", name_, fields);
}

Span::~Span() {
  if (on_) line(Level::Debug, target_, "exit {}", name_);
}

}  // namespace pellrun::log
