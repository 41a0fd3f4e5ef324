/*
 * Turns each audited operation into one JSON line and appends it to the current log file, starting
 * a new file once the current one is old enough. An entry is stamped and encoded before a lock is
 * taken; then the current path is copied, the file's age checked, and the line written under
 * file_mutex_. Nothing can be written until open_next_file has succeeded once. Where locks nest,
 * file_mutex_ comes first, with path_mutex_ or stats_mutex_ inside it.
 */
#include "filekv/audit/audit_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

#include "core/fd_io.h"
#include "json/writer.h"

namespace pellrun::filekv {

namespace {

std::optional<core::UtcTime> statx_birth_time(const Path& path) {
  struct statx stx;
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &stx) != 0) return std::nullopt;
  // statx can succeed without supplying a birth time; stx_mask tells which fields were filled in.
  // Returning nothing here makes log skip the age check.
  if ((stx.stx_mask & STATX_BTIME) == 0) return std::nullopt;
  auto ns = static_cast<std::int64_t>(stx.stx_btime.tv_sec) * 1'000'000'000 + stx.stx_btime.tv_nsec;
  return core::UtcTime(std::chrono::nanoseconds(ns));
}

void optional_string(json::TextWriter& w, const std::optional<std::string>& s) {
  if (s) {
    w.string(*s);
  } else {
    w.null();
  }
}

void optional_number(json::TextWriter& w, const std::optional<std::uint64_t>& n) {
  if (n) {
    w.u64(*n);
  } else {
    w.null();
  }
}

// "PUT", "DELETE", "FLUSH", "COMPACTION", or {"BATCH_PUT":{"count":n}} and
// {"BATCH_DELETE":{"count":n}}.
void operation_json(json::TextWriter& w, const AuditOperation& op) {
  struct Visitor {
    json::TextWriter& w;
    void counted(std::string_view name, std::uint64_t count) {
      w.begin_object();
      w.key(name);
      w.begin_object();
      w.key("count");
      w.u64(count);
      w.end_object();
      w.end_object();
    }
    void operator()(const AuditOperation::Put&) { w.string("PUT"); }
    void operator()(const AuditOperation::Delete&) { w.string("DELETE"); }
    void operator()(const AuditOperation::BatchPut& b) { counted("BATCH_PUT", b.count); }
    void operator()(const AuditOperation::BatchDelete& b) { counted("BATCH_DELETE", b.count); }
    void operator()(const AuditOperation::Flush&) { w.string("FLUSH"); }
    void operator()(const AuditOperation::Compaction&) { w.string("COMPACTION"); }
  };
  std::visit(Visitor{w}, op.value);
}

// The default argument is evaluated at the call, so errno is read before the formatting below can
// change it.
IoError last_os_error(std::string_view what, const Path& path, int code = errno) {
  return IoError::from_errno(code, fmt::format("{} {}", what, path.string()));
}

}  // namespace

// Members appear in the order of these calls. After each w.key a value must follow, which is why
// the optional helpers write null instead of skipping.
std::string audit_line(const AuditEntry& e) {
  std::string out;
  out.reserve(128);
  json::TextWriter w(out);
  w.begin_object();
  w.key("timestamp");
  w.string(core::format_utc_time(e.timestamp));
  w.key("operation");
  operation_json(w, e.operation);
  w.key("keys");
  w.begin_array();
  for (const auto& key : e.keys) w.string(key);
  w.end_array();
  w.key("value_hash");
  optional_string(w, e.value_hash);
  w.key("value_size");
  optional_number(w, e.value_size);
  w.key("latency_us");
  optional_number(w, e.latency_us);
  w.key("success");
  w.boolean(e.success);
  w.key("error");
  optional_string(w, e.error);
  w.key("metadata");
  w.begin_object();
  w.key("layer");
  optional_string(w, e.metadata.layer);
  w.key("session_id");
  optional_string(w, e.metadata.session_id);
  w.key("user_id");
  optional_string(w, e.metadata.user_id);
  w.key("request_id");
  optional_string(w, e.metadata.request_id);
  w.key("custom");
  w.begin_object();
  for (const auto& [name, value] : e.metadata.custom) {
    w.key(name);
    w.string(value);
  }
  w.end_object();
  w.end_object();
  w.end_object();
  return out;
}

// Zero padding gives stamps of equal length for four-digit years, so sorting them as text sorts
// them by time: 5 March 2026, 07:08:09 becomes 20260305_070809.
std::string file_stamp_utc(core::UtcTime t) {
  const core::CivilTime c = core::civil_time(t);
  return fmt::format("{:04}{:02}{:02}_{:02}{:02}{:02}", c.year, c.month, c.day, c.hour, c.minute, c.second);
}

// An empty clock or creation_time is replaced by the system one, so later calls need no null
// check. No file is opened here: fd_ stays -1 until open_next_file runs.
AuditLogger::AuditLogger(Path dir, std::int64_t rotation_hours, bool enabled, Clock clock,
                         CreationTime creation_time)
    : dir_(std::move(dir)),
      rotation_hours_(rotation_hours),
      enabled_(enabled),
      clock_(clock ? std::move(clock) : Clock(core::utc_now)),
      creation_time_(creation_time ? std::move(creation_time) : CreationTime(statx_birth_time)) {}

AuditLogger::~AuditLogger() {
  if (fd_ >= 0) ::close(fd_);
}

std::expected<void, StorageError> AuditLogger::open_next_file() {
  const Path path = dir_ / fmt::format("audit_{}.log", file_stamp_utc(clock_()));
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return std::unexpected(StorageError::io(last_os_error("open", path)));
  // The open comes before this lock, so its failure leaves the old descriptor and path in use.
  // Waiting here for file_mutex_ keeps the old descriptor from being closed in the middle of
  // another thread's line.
  std::lock_guard file_lock(file_mutex_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  std::lock_guard path_lock(path_mutex_);
  current_path_ = path;
  return {};
}

std::expected<void, StorageError> AuditLogger::log(AuditOperation operation, std::vector<std::string> keys,
                                                   std::optional<std::string> value_hash,
                                                   std::optional<std::uint64_t> value_size,
                                                   std::optional<std::uint64_t> latency_us, bool success,
                                                   std::optional<std::string> error, AuditMetadata metadata) {
  if (!enabled_) return {};
  AuditEntry entry{clock_(),   std::move(operation), std::move(keys),  std::move(value_hash), value_size,
                   latency_us, success,              std::move(error), std::move(metadata)};
  const std::string line = audit_line(entry);

  std::optional<Path> path;
  {
    // Copied in its own scope because open_next_file locks path_mutex_ itself; still holding it
    // there would deadlock.
    std::lock_guard lock(path_mutex_);
    path = current_path_;
  }
  if (path) {
    if (auto created = creation_time_(*path)) {
      const auto age = clock_() - *created;
      // Whole hours, rounded toward zero: with a limit of 24, an age of 23 h 59 min counts as 23
      // and keeps the file, while 24 h opens a new one.
      const auto hours = std::chrono::duration_cast<std::chrono::hours>(age).count();
      if (hours >= rotation_hours_) {  // up to an hour in the future truncates to 0
        if (auto ok = open_next_file(); !ok) return ok;
      }
    }
  }

  // Held to the end of the call, so a rotation in another thread cannot close fd_ between the
  // check and the writes.
  std::lock_guard file_lock(file_mutex_);
  if (fd_ < 0) {
    std::lock_guard stats_lock(stats_mutex_);
    ++stats_.entries_dropped;
    return std::unexpected(StorageError::corruption("Audit log file not opened"));
  }
  auto write_all = [&](std::string_view data) -> std::expected<void, StorageError> {
    if (const int err = core::write_all(fd_, data)) {
      return std::unexpected(StorageError::io(last_os_error("write", path.value_or(dir_), err)));
    }
    return {};
  };
  if (auto ok = write_all(line); !ok) return ok;
  if (auto ok = write_all("\n"); !ok) return ok;
  // Reached only when the text and its line feed were both written; a failed write raises neither
  // counter.
  std::lock_guard stats_lock(stats_mutex_);
  ++stats_.entries_written;
  return {};
}

AuditStats AuditLogger::stats() const {
  std::lock_guard lock(stats_mutex_);
  return stats_;
}

std::optional<Path> AuditLogger::current_path() const {
  std::lock_guard lock(path_mutex_);
  return current_path_;
}

}  // namespace pellrun::filekv
