// The process's log lines: a level, a target naming the module that speaks
// ("pellrun::http", "brimsel_context::parallel::manager", ...), a text and
// optionally named fields. Lines go to standard error through the library's
// own spdlog logger ("target: text" then " name=value" per field), from the
// process's threshold up (warnings only unless changed: a library is quiet
// until something goes wrong or its user asks for more), or to a sink
// installed for tests. Nothing is written to standard output. Spans are
// named scopes at debug level; formatting is skipped when the level is off.
#pragma once

#include <functional>
#include <memory>
#include <optional>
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

// The least level a line needs to reach standard error; Off lets none
// through.
enum class Threshold { Debug, Info, Warn, Off };

inline constexpr Threshold kDefaultThreshold = Threshold::Warn;

// The environment variable that names the threshold.
inline constexpr const char* kThresholdVariable = "PELLRUN_LOG_LEVEL";

// Sets the process's threshold; the next line obeys it. Thread-safe (an
// atomic), so any thread may log while another changes it.
void set_threshold(Threshold threshold) noexcept;
Threshold threshold() noexcept;

// The threshold a text names: "debug", "info", "warning" (or "warn") or
// "off", in any case; nullopt for any other text.
std::optional<Threshold> parse_threshold(std::string_view text);

// The threshold PELLRUN_LOG_LEVEL names now, or kDefaultThreshold when it is
// unset or names none. Reads the environment: call it where the caller reads
// its other settings (the Python module does, holding the interpreter lock),
// not on a thread that may race a change of the environment.
Threshold threshold_from_environment();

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
// time, and sees every level whatever the threshold.
Sink set_sink(Sink sink);

// The spdlog logger that lines go to when no sink is installed: the
// library's own ("pellrun", not registered with spdlog), writing to standard
// error. An application may add sinks or change its pattern to route or
// format the library's lines (before lines flow: spdlog does not guard its
// sink list); it lives as long as the process. The library writes its lines
// one at a time under a lock of its own, which a forked child gets afresh, so
// its standard-error sink takes none: write to this logger only through the
// functions below.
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
