// The chat client's log lines: a level, a target ("pellrun::http",
// "pellrun::api::chat") and a text. Lines go to spdlog's default logger, or
// to a sink installed for tests. Spans are named scopes at debug level;
// formatting is skipped when the level is off.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace pellrun::client::log {

enum class Level { Debug, Info, Warn };

inline constexpr std::string_view kHttpTarget = "pellrun::http";
inline constexpr std::string_view kChatTarget = "pellrun::api::chat";

using Sink = std::function<void(Level, std::string_view target, std::string_view text)>;

// Replaces the sink (an empty function restores spdlog). Thread-safe; the
// sink is called under a lock, one line at a time.
void set_sink(Sink sink);

bool enabled(Level level) noexcept;
void emit(Level level, std::string_view target, std::string_view text);

template <class... Args>
void line(Level level, std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
  if (!enabled(level)) return;
  emit(level, target, fmt::format(format, std::forward<Args>(args)...));
}

// A named span: "enter {name} {fields}" and "exit {name}" at debug level.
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

}  // namespace pellrun::client::log
