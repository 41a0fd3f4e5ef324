// The process's log lines: a level, a target naming the module that speaks
// ("pellrun::http", "brimsel_context::parallel::manager", ...), a text and
// optionally named fields. Lines go to standard error through the library's
// own spdlog logger ("target: text" then " name=value" per field), at the
// level of spdlog's default logger (info unless the application changes it),
// or to a sink installed for tests. Nothing is written to standard output.
// Spans are named scopes at debug level; formatting is skipped when the level
// is off.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace spdlog {
class logger;
}  // namespace spdlog

namespace pellrun::log {

enum class Level { Debug, Info, Warn };

// Named values a line carries after its text, in the order given.
using Fields = std::vector<std::pair<std::string, std::string>>;

// One line as a sink receives it.
struct Record {
  Level level;
  std::string target;
  std::string text;
  Fields fields;
};

using Sink = std::function<void(const Record&)>;

// Replaces the sink (an empty function restores spdlog) and returns the
// previous one. Thread-safe; the sink is called under a lock, one line at a
// time, and sees every level.
Sink set_sink(Sink sink);

// The spdlog logger that lines go to when no sink is installed: the
// library's own ("pellrun", not registered with spdlog), writing to standard
// error. An application may add sinks or change its pattern to route or
// format the library's lines; it lives as long as the process.
std::shared_ptr<spdlog::logger> spdlog_logger();

// True when a line at `level` would be delivered; lets callers skip
// formatting on hot paths.
bool enabled(Level level) noexcept;
void emit(Level level, std::string_view target, std::string_view text);
void emit(Level level, std::string_view target, std::string_view text, Fields fields);

template <class... Args>
void line(Level level, std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
  if (!enabled(level)) return;
  emit(level, target, fmt::format(format, std::forward<Args>(args)...));
}

// A named span: "enter {name} {fields}" and "exit {name}" at debug level.
// The target and name must outlive the span.
class Span {
 public:
  Span(std::string_view target, std::string_view name, std::string_view fields);
  ~Span();
  Span(const Span&) = delete;
  Span& operator=(const Span&) = delete;

 private:
  std::string_view target_;
  std::string_view name_;
  bool on_;
};

}  // namespace pellrun::log
