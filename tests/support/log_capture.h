// Captures the process's log lines for a test: installs a sink for its
// lifetime and puts the previous sink back when it goes. Every level is
// captured, from any thread. One capture at a time (they would replace each
// other's sink).
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/log.h"

namespace pellrun::test_support {

class LogCapture {
 public:
  LogCapture() {
    previous_ = log::set_sink([this](const log::Record& r) {
      std::lock_guard lock(mutex_);
      records_.push_back(r);
    });
  }
  ~LogCapture() { log::set_sink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Every line so far, in the order they were logged.
  std::vector<log::Record> records() const {
    std::lock_guard lock(mutex_);
    return records_;
  }
  // The lines at `level` whose text starts with `prefix`.
  std::vector<log::Record> matching(log::Level level, std::string_view prefix = {}) const {
    std::vector<log::Record> out;
    for (auto& r : records()) {
      if (r.level == level && std::string_view(r.text).starts_with(prefix)) out.push_back(std::move(r));
    }
    return out;
  }
  std::size_t count(log::Level level) const { return matching(level).size(); }
  // Whether a line's text is exactly `text`.
  bool has(std::string_view text) const {
    for (const auto& r : records()) {
      if (r.text == text) return true;
    }
    return false;
  }
  // Whether a line starts with `head` and ends with `tail`, apart (for texts
  // whose middle varies, such as a duration).
  bool has_around(std::string_view head, std::string_view tail) const {
    for (const auto& r : records()) {
      const std::string_view t = r.text;
      if (t.size() >= head.size() + tail.size() && t.starts_with(head) && t.ends_with(tail)) return true;
    }
    return false;
  }

 private:
  log::Sink previous_;
  mutable std::mutex mutex_;
  std::vector<log::Record> records_;  // guarded by mutex_
};

}  // namespace pellrun::test_support
