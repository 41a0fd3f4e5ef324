#include "core/log.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include <pthread.h>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "core/text.h"
#include "core/utc_time.h"
#include "json/made_once.h"

namespace pellrun::log {
namespace {

std::mutex& sink_mutex() {
  static std::mutex m;
  return m;
}
// The log's objects are never destroyed: a native thread may log until the
// process ends, also while a C-level exit() destroys static objects.
Sink& sink_slot() {
  return json::made_once([] { return Sink(); });
}
std::atomic<bool> g_has_sink{false};
std::atomic<Threshold> g_threshold{kDefaultThreshold};

// Level and Threshold list the levels in the same order, lowest first.
bool passes_threshold(Level level) noexcept {
  return static_cast<int>(level) >= static_cast<int>(g_threshold.load(std::memory_order_relaxed));
}

spdlog::level::level_enum to_spdlog(Level level) {
  switch (level) {
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warn: return spdlog::level::warn;
  }
  return spdlog::level::info;
}

// Lines reach the library's logger one at a time under this lock, which is
// the process's own: its sink takes no lock of its own (spdlog's console
// sinks share one process-wide lock). A thread of the parent may hold the
// lock at a fork, and that thread is not in the child, so a forked child
// gets a fresh one (the parent's copy is left as it is, never destroyed).
struct WriteLock {
  std::mutex mutex;
  // The lock of the process this one was forked from (kept reachable, so a
  // leak checker does not count it).
  const WriteLock* parents = nullptr;
};
std::atomic<WriteLock*> g_write_lock{new WriteLock()};

void fresh_write_lock_in_child() {
  auto* fresh = new WriteLock();
  fresh->parents = g_write_lock.load(std::memory_order_relaxed);
  g_write_lock.store(fresh, std::memory_order_relaxed);
}

const bool g_fork_handler = pthread_atfork(nullptr, nullptr, fresh_write_lock_in_child) == 0;

// A line's time in UTC, "2026-12-14 08:30:00.123Z", worked out from the
// clock by the library's own calendar arithmetic. The C library's local and
// UTC time conversions both take a process-wide lock, which a thread of the
// parent may hold at a fork; a child writing its first line would then wait
// on it for ever.
class UtcTimeFlag final : public spdlog::custom_flag_formatter {
 public:
  void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override {
    const core::CivilTime t = core::civil_time(std::chrono::time_point_cast<std::chrono::nanoseconds>(msg.time));
    fmt::format_to(std::back_inserter(dest), "{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}Z", t.year, t.month, t.day,
                   t.hour, t.minute, t.second, t.nanos / 1'000'000);
  }
  std::unique_ptr<spdlog::custom_flag_formatter> clone() const override { return std::make_unique<UtcTimeFlag>(); }
};

const std::shared_ptr<spdlog::logger>& library_logger() {
  // Level trace: emit() filters by the process's threshold before a line
  // reaches it.
  static const std::shared_ptr<spdlog::logger>& logger = *new std::shared_ptr<spdlog::logger>([] {
    auto l = std::make_shared<spdlog::logger>("pellrun", std::make_shared<spdlog::sinks::stderr_color_sink_st>());
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    // No flag of the pattern asks for the C library's time conversions.
    formatter->add_flag<UtcTimeFlag>('*').set_pattern("[%*] [%n] [%^%l%$] %v");
    l->set_formatter(std::move(formatter));
    l->set_level(spdlog::level::trace);
    return l;
  }());
  return logger;
}

// Made when the library loads, not by the first line: a fork while another
// thread makes it would leave the child waiting for ever on the half-made
// logger's guard.
const bool g_logger_made = static_cast<bool>(library_logger());

template <class... Args>
void write_line(Level level, fmt::format_string<Args...> format, Args&&... args) {
  const std::shared_ptr<spdlog::logger>& logger = library_logger();
  std::lock_guard lock(g_write_lock.load(std::memory_order_relaxed)->mutex);
  logger->log(to_spdlog(level), format, std::forward<Args>(args)...);
}

}  // namespace

std::shared_ptr<spdlog::logger> spdlog_logger() { return library_logger(); }

void set_threshold(Threshold threshold) noexcept { g_threshold.store(threshold, std::memory_order_relaxed); }

Threshold threshold() noexcept { return g_threshold.load(std::memory_order_relaxed); }

std::optional<Threshold> parse_threshold(std::string_view text) {
  const std::string word = core::ascii_lower(text);
  if (word == "debug") return Threshold::Debug;
  if (word == "info") return Threshold::Info;
  if (word == "warning" || word == "warn") return Threshold::Warn;
  if (word == "off") return Threshold::Off;
  return std::nullopt;
}

Threshold threshold_from_environment() {
  const char* value = std::getenv(kThresholdVariable);
  if (value == nullptr) return kDefaultThreshold;
  return parse_threshold(value).value_or(kDefaultThreshold);
}

Sink set_sink(Sink sink) {
  std::lock_guard lock(sink_mutex());
  Sink previous = std::exchange(sink_slot(), std::move(sink));
  g_has_sink.store(static_cast<bool>(sink_slot()), std::memory_order_release);
  return previous;
}

bool enabled(Level level) noexcept {
  if (g_has_sink.load(std::memory_order_acquire)) return true;
  return passes_threshold(level);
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
  if (!passes_threshold(level)) return;
  if (fields.empty()) {
    write_line(level, "{}: {}", target, text);
    return;
  }
  std::string line = fmt::format("{}: {}", target, text);
  for (const auto& [name, value] : fields) fmt::format_to(std::back_inserter(line), " {}={}", name, value);
  write_line(level, "{}", line);
}

Span::Span(std::string_view target, std::string_view name, std::string_view fields)
    : target_(target), name_(name), on_(enabled(Level::Debug)) {
  if (on_) line(Level::Debug, target_, "enter {} {}", name_, fields);
}

Span::~Span() {
  if (on_) line(Level::Debug, target_, "exit {}", name_);
}

}  // namespace pellrun::log
