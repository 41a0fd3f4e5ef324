/*
 * Turns puts and batches into numbered log frames, gathers them in one memory buffer and moves
 * that buffer to the log file. An append checks its record, opens the log if needed, takes a
 * number and encodes into the buffer; after_encode then decides whether to write and sync. Opening
 * scans an existing log, cuts its damaged tail and carries the numbering on. Write, flush and sync
 * errors during an append end in fail_and_latch, which keeps later records out of the file.
 */
#include "filekv/wal/wal_writer.h"

#include <fmt/format.h>

#include "filekv/log.h"

namespace pellrun::filekv {

WalWriter::WalWriter(std::shared_ptr<StorageBackend> storage, Path dir, Path file, WalSyncMode sync_mode,
                     std::uint64_t sync_interval_ms, std::uint64_t first_sequence)
    : storage_(std::move(storage)),
      dir_(std::move(dir)),
      file_path_(std::move(file)),
      next_sequence_(first_sequence),
      sync_mode_(sync_mode),
      sync_interval_ms_(sync_interval_ms),
      last_sync_(std::chrono::steady_clock::now()) {
  // Frames are added only while the buffer is below the threshold, so twice that size takes a
  // frame of up to 32768 bytes without growing.
  buffer_.reserve(kWalBufferThreshold * 2);
}

WalWriter::~WalWriter() {
  // Without an open file nothing was buffered, since appends encode only after ensure_open
  // succeeds.
  if (latched_ || !file_ || buffer_.empty()) return;
  (void)file_->write_all(buffer_);
  buffer_.clear();
  (void)file_->flush();
}

IoResult<Path> WalWriter::keep_copy(std::string_view content) {
  Path copy;
  // Takes the first free number so that earlier copies are kept: with .damaged-1 and .damaged-2
  // present, this one becomes .damaged-3.
  for (int n = 1;; ++n) {
    copy = file_path_;
    copy += fmt::format(".damaged-{}", n);
    if (!storage_->exists(copy)) break;
  }
  auto file = storage_->create(copy);
  if (!file) return std::unexpected(file.error());
  if (auto ok = (*file)->write_all(content); !ok) return std::unexpected(ok.error());
  // The copy's bytes and then its directory entry are synced before returning, because open_log
  // cuts the original next and a crash after that cut must still find the copy.
  if (auto ok = (*file)->sync(); !ok) return std::unexpected(ok.error());
  if (auto ok = storage_->sync_dir(dir_); !ok) return std::unexpected(ok.error());
  return copy;
}

std::expected<void, StorageError> WalWriter::open_log() {
  if (auto ok = storage_->ensure_dir(dir_); !ok) return std::unexpected(StorageError::io(ok.error()));
  if (storage_->exists(file_path_)) {
    auto content = storage_->read_file(file_path_);
    if (!content) return std::unexpected(StorageError::io(content.error()));
    WalScan scan = scan_wal(*content, /*keep_records=*/false);
    if (scan.torn_tail) {
      // A crash leaves only the end of the log damaged: a frame cut short, a
      // last frame that fails its checksum, or zero bytes. Damage with data
      // after it may hide whole records, so the log is first kept whole
      // beside it: cutting it then destroys nothing.
      const std::string_view rest = std::string_view(*content).substr(scan.valid_bytes);
      // In a log of 1000 bytes valid up to 900, a bad frame ending at 1000 is a plain torn tail.
      // One ending at 950 is too if bytes 900 to 999 are all zero; otherwise the log is copied
      // first.
      const bool at_end =
          scan.stop_frame_end >= content->size() || rest.find_first_not_of('\0') == std::string_view::npos;
      if (!at_end) {
        auto kept = keep_copy(*content);
        if (!kept) return std::unexpected(StorageError::io(kept.error()));
        log::emit(log::Level::Warn, log::kWriteEngineTarget,
                  fmt::format("Write-ahead log damaged at byte {} of {} with data after it ({}); kept it whole as {}",
                              scan.valid_bytes, content->size(), scan.tail_reason, kept->string()));
      }
      log::emit(log::Level::Warn, log::kWriteEngineTarget,
                fmt::format("Cutting torn write-ahead log tail at byte {} of {}: {}", scan.valid_bytes,
                            content->size(), scan.tail_reason));
      if (auto ok = storage_->truncate(file_path_, scan.valid_bytes); !ok) {
        return std::unexpected(StorageError::io(ok.error()));
      }
    }
    // Numbering only moves forward: a last sequence of 41 raises a next number of 10 to 42, but
    // leaves 50 as it is.
    if (scan.last_sequence && *scan.last_sequence + 1 > next_sequence_) {
      next_sequence_ = *scan.last_sequence + 1;
    }
  }
  auto file = storage_->open(file_path_, /*read=*/false, /*write=*/true, /*create=*/true);
  if (!file) return std::unexpected(StorageError::io(file.error()));
  file_ = std::move(*file);
  return {};
}

std::expected<void, StorageError> WalWriter::ensure_open() {
  if (file_) return {};
  auto ok = open_log();
  // An open failure is not latched and file_ stays null, so the next append tries to open the log
  // again.
  if (!ok) ++next_sequence_;  // the number of the refused record is used up
  return ok;
}

std::expected<void, StorageError> WalWriter::fail_and_latch(IoError error) {
  StorageError err = StorageError::io(std::move(error));
  latched_ = err;
  // The buffer is dropped whole, earlier unwritten records included, as a second write could
  // repeat bytes that already reached the file.
  buffer_.clear();
  return std::unexpected(std::move(err));
}

std::expected<void, StorageError> WalWriter::write_out() {
  if (buffer_.empty()) return {};
  auto ok = file_->write_all(buffer_);
  if (!ok) return fail_and_latch(ok.error());
  buffer_.clear();
  return {};
}

IoResult<> WalWriter::timed_sync() {
  const auto start = std::chrono::steady_clock::now();
  auto ok = file_->sync();
  // The time is recorded for a failed sync as well.
  last_sync_duration_ = std::chrono::steady_clock::now() - start;
  return ok;
}

std::expected<void, StorageError> WalWriter::after_encode() {
  // The threshold applies in every sync mode; under Never it is the only write before the
  // destructor's.
  if (buffer_.size() >= kWalBufferThreshold) {
    if (auto ok = write_out(); !ok) return ok;
  }
  switch (sync_mode_) {
    case WalSyncMode::EveryAppend: {
      if (auto ok = write_out(); !ok) return ok;
      if (auto ok = file_->flush(); !ok) return fail_and_latch(ok.error());
      if (auto ok = timed_sync(); !ok) return fail_and_latch(ok.error());
      break;
    }
    case WalSyncMode::Interval: {
      auto now = std::chrono::steady_clock::now();
      auto elapsed_ms =
          static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last_sync_).count());
      // The interval is looked at only during an append: with 1000 ms, a record added after 400 ms
      // stays buffered and one added after 1200 ms triggers the write and sync.
      if (elapsed_ms < sync_interval_ms_) break;
      if (auto ok = write_out(); !ok) return ok;
      if (auto ok = timed_sync(); !ok) return fail_and_latch(ok.error());
      last_sync_ = now;
      break;
    }
    case WalSyncMode::Never:
      break;
  }
  ++appended_records_;
  return {};
}

std::expected<void, StorageError> WalWriter::append_put(std::string_view key, std::string_view value,
                                                        std::uint64_t digest) {
  if (latched_) return std::unexpected(*latched_);
  // Checked before opening and numbering, so a refused record touches neither the file nor the
  // sequence.
  if (auto why = check_put_record(key, value.size())) {
    return std::unexpected(StorageError::corruption(*why));
  }
  if (auto ok = ensure_open(); !ok) return ok;
  const std::uint64_t sequence = next_sequence_++;  // used up even if writing fails
  encode_logged_put_frame(buffer_, sequence, key, value, digest);
  return after_encode();
}

std::expected<void, StorageError> WalWriter::append_batch(std::span<const WalBatchItem> items) {
  if (items.empty()) return {};
  if (latched_) return std::unexpected(*latched_);
  if (auto why = check_batch_record(items)) return std::unexpected(StorageError::corruption(*why));
  if (auto ok = ensure_open(); !ok) return ok;
  // The batch takes one number, however many items it holds.
  const std::uint64_t sequence = next_sequence_++;
  encode_batch_frame(buffer_, sequence, items);
  return after_encode();
}

}  // namespace pellrun::filekv
