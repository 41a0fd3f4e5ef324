// AuditLogger: one compact JSON line per audited store operation, appended
// to "audit_{UTC %Y%m%d_%H%M%S}.log" in a log directory that must exist.
//
// A file is opened by open_next_file (the store opens the first one when it
// starts); each log call first checks the current file's age from its
// creation time and opens a new file once it is `rotation_hours` old (a file
// system without creation times never rotates). Without an open file every
// enabled entry is refused with Corruption "Audit log file not opened" and
// counted as dropped. Lines are written unbuffered, text then line feed,
// under the file lock, so lines never interleave. Thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/utc_time.h"
#include "filekv/errors.h"
#include "filekv/storage.h"

namespace pellrun::filekv {

struct AuditOperation {
  struct Put {};
  struct Delete {};
  struct BatchPut { std::uint64_t count; };
  struct BatchDelete { std::uint64_t count; };
  struct Flush {};
  struct Compaction {};
  std::variant<Put, Delete, BatchPut, BatchDelete, Flush, Compaction> value;
};

struct AuditMetadata {
  std::optional<std::string> layer;
  std::optional<std::string> session_id;
  std::optional<std::string> user_id;
  std::optional<std::string> request_id;
  std::vector<std::pair<std::string, std::string>> custom;  // written in this order
};

struct AuditEntry {
  core::UtcTime timestamp;
  AuditOperation operation;
  std::vector<std::string> keys;
  std::optional<std::string> value_hash;
  std::optional<std::uint64_t> value_size;
  std::optional<std::uint64_t> latency_us;
  bool success = true;
  std::optional<std::string> error;
  AuditMetadata metadata;
};

// The entry's line without its line feed; absent values are written as null.
std::string audit_line(const AuditEntry& entry);

// The UTC stamp in an audit file's name, "%Y%m%d_%H%M%S": "20261212_154207".
std::string file_stamp_utc(core::UtcTime t);

struct AuditStats {
  std::uint64_t entries_written = 0;
  std::uint64_t entries_dropped = 0;
};

class AuditLogger {
 public:
  using Clock = std::function<core::UtcTime()>;
  // The creation time of a file, or nothing when it cannot be read.
  using CreationTime = std::function<std::optional<core::UtcTime>(const Path&)>;

  AuditLogger(Path dir, std::int64_t rotation_hours, bool enabled, Clock clock = nullptr,
              CreationTime creation_time = nullptr);
  ~AuditLogger();
  AuditLogger(const AuditLogger&) = delete;
  AuditLogger& operator=(const AuditLogger&) = delete;

  std::expected<void, StorageError> log(AuditOperation operation, std::vector<std::string> keys,
                                        std::optional<std::string> value_hash,
                                        std::optional<std::uint64_t> value_size,
                                        std::optional<std::uint64_t> latency_us, bool success,
                                        std::optional<std::string> error, AuditMetadata metadata);

  // Opens (or continues) the file named by the current UTC second and makes
  // it current; on failure the previous file stays current.
  std::expected<void, StorageError> open_next_file();

  AuditStats stats() const;
  std::optional<Path> current_path() const;
  bool enabled() const { return enabled_; }

 private:
  Path dir_;
  std::int64_t rotation_hours_;
  bool enabled_;
  Clock clock_;
  CreationTime creation_time_;
  mutable std::mutex stats_mutex_;
  AuditStats stats_;
  std::mutex file_mutex_;
  int fd_ = -1;  // guarded by file_mutex_
  mutable std::mutex path_mutex_;
  std::optional<Path> current_path_;  // guarded by path_mutex_
};

}  // namespace pellrun::filekv
