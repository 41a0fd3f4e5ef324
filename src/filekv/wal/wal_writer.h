// WalWriter: numbers, encodes, buffers, writes and syncs write-ahead log
// records (format in wal_record.h).
//
// The log file is opened on the first append. An existing log is continued:
// a torn or corrupt tail (a frame cut short by a crash) is cut off first and
// numbering resumes after the last whole record. Damage with data after it
// (whole records may follow) is cut the same way, after the log has been kept
// whole as "{log}.damaged-{n}". Records reach the file in append order.
//
// Failure contract: an append that fails leaves nothing of its record in the
// buffer. A failed write, flush or sync may have left part of the buffered
// records in the file, so the writer latches that error: every later append
// fails with it, and release writes nothing more.
//
// Not thread-safe: callers serialise every call (the engine holds a mutex).
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "filekv/errors.h"
#include "filekv/storage.h"
#include "filekv/wal/wal_record.h"

namespace pellrun::filekv {

// When the log is forced to stable storage.
enum class WalSyncMode : std::uint8_t {
  EveryAppend = 0,  // write out, flush and sync after every append
  Interval = 1,     // write out and sync once the interval has passed
  Never = 2,        // leave it to the buffer threshold and the OS
};

// Buffered frames are handed to the file once they reach this many bytes.
inline constexpr std::size_t kWalBufferThreshold = 32768;

class WalWriter {
 public:
  // `storage` must outlive nothing in particular: it is shared.
  WalWriter(std::shared_ptr<StorageBackend> storage, Path dir, Path file, WalSyncMode sync_mode,
            std::uint64_t sync_interval_ms, std::uint64_t first_sequence = 0);
  // Writes out and flushes the buffer unless an error is latched.
  ~WalWriter();
  WalWriter(const WalWriter&) = delete;
  WalWriter& operator=(const WalWriter&) = delete;

  // Appends one put record whose value field is the log payload of `value`
  // with its XXH3-64 `digest`, class "segment".
  std::expected<void, StorageError> append_put(std::string_view key, std::string_view value,
                                               std::uint64_t digest);
  // Appends one batch record. An empty list succeeds and uses no number.
  std::expected<void, StorageError> append_batch(std::span<const WalBatchItem> items);

  std::uint64_t next_sequence() const { return next_sequence_; }
  std::uint64_t appended_records() const { return appended_records_; }
  const Path& path() const { return file_path_; }
  // How long the most recent sync took (zero before the first).
  std::chrono::nanoseconds last_sync_duration() const { return last_sync_duration_; }
  // The latched error, if any.
  const std::optional<StorageError>& latched_error() const { return latched_; }

 private:
  std::expected<void, StorageError> open_log();
  // Writes `content` to the first free "{log}.damaged-{n}" and syncs it.
  IoResult<Path> keep_copy(std::string_view content);
  std::expected<void, StorageError> ensure_open();
  // Steps after the frame is in the buffer: threshold write-out, sync policy.
  std::expected<void, StorageError> after_encode();
  std::expected<void, StorageError> write_out();
  std::expected<void, StorageError> fail_and_latch(IoError error);
  IoResult<> timed_sync();

  std::shared_ptr<StorageBackend> storage_;
  Path dir_;
  Path file_path_;
  std::unique_ptr<StorageFile> file_;
  std::string buffer_;
  std::uint64_t next_sequence_;
  WalSyncMode sync_mode_;
  std::uint64_t sync_interval_ms_;
  std::chrono::steady_clock::time_point last_sync_;
  std::chrono::nanoseconds last_sync_duration_{0};
  std::uint64_t appended_records_ = 0;
  std::optional<StorageError> latched_;
};

}  // namespace pellrun::filekv
