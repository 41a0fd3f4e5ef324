// WriteEngine: the write side of the store.
//
// A put passes the memory back-pressure check, is logged ahead, inserted into
// the MemTable in log order, and acknowledged only once it is logged. With
// the log channel, writes are queued and whoever takes the commit lock logs
// every queued write as one batch record with one sync (group commit);
// without it each writer appends its own put record. Crossing a MemTable threshold flushes
// the MemTable into a checksummed segment file with its index, dense index
// and zone maps (by default on the engine's flusher thread); puts and
// flushes are audited when an audit log is kept.
//
// Invariants:
// - every write is logged exactly once, and the MemTable sees writes in the
//   order of their log records (log append and insert share one mutex);
// - a flush removes from the MemTable only the entries it wrote;
// - a failed flush leaves no registry entry, index file or segment file of
//   its id behind, and the MemTable unchanged.
//
// Thread-safe: put, write, flush may run on any number of threads. The engine
// owns the flusher and background log writer threads and joins them when
// released.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

#include "core/channel.h"
#include "core/scoped_worker.h"
#include "filekv/audit/audit_log.h"
#include "filekv/compression.h"
#include "filekv/config.h"
#include "filekv/engine/write_coalescer.h"
#include "filekv/errors.h"
#include "filekv/memtable.h"
#include "filekv/segment/segment_state.h"
#include "filekv/storage.h"
#include "filekv/wal/wal_channel_writer.h"
#include "filekv/wal/wal_writer.h"

namespace pellrun::filekv {

// The fixed per-record overhead of the log used in the byte estimates.
inline constexpr std::uint64_t kLogRecordOverhead = 116;

struct WriteStats {
  std::atomic<std::uint64_t> put_value_bytes{0};
  std::atomic<std::uint64_t> memtable_inserts{0};
  std::atomic<std::uint64_t> log_bytes{0};
  std::atomic<std::uint64_t> disk_bytes{0};
  std::atomic<std::uint64_t> flushes{0};
  std::atomic<std::uint64_t> segments_written{0};
  std::atomic<std::uint64_t> segment_bytes{0};
};

struct IoStats {
  std::atomic<std::uint64_t> logical_bytes{0};
  std::atomic<std::uint64_t> physical_bytes{0};
};

// A point-in-time copy of every counter.
struct StatsSnapshot {
  std::uint64_t put_value_bytes = 0;
  std::uint64_t memtable_inserts = 0;
  std::uint64_t log_bytes = 0;
  std::uint64_t disk_bytes = 0;
  std::uint64_t flushes = 0;
  std::uint64_t segments_written = 0;
  std::uint64_t segment_bytes = 0;
  std::uint64_t logical_bytes = 0;
  std::uint64_t physical_bytes = 0;
  std::uint64_t user_bytes = 0;
  std::uint64_t storage_bytes = 0;
};

struct CompactionRequest {
  std::uint64_t segment_count = 0;
  std::uint64_t segment_bytes = 0;
  std::uint8_t kind = 0;
};

// Where compaction requests are received.
using CompactionRequests = core::Receiver<CompactionRequest>;

// The compaction worker's inbox (both ends); the engine holds it weakly and
// sends to it before its own channel.
struct CompactionWorker {
  explicit CompactionWorker(std::size_t capacity) : CompactionWorker(core::Channel<CompactionRequest>::open(capacity)) {}
  core::Sender<CompactionRequest> sender;
  CompactionRequests requests;

 private:
  explicit CompactionWorker(core::Channel<CompactionRequest> channel)
      : sender(std::move(channel.sender)), requests(std::move(channel.receiver)) {}
};

struct CompactionTrigger {
  core::Sender<CompactionRequest> sender;        // of `channel`; without one sends do nothing
  std::shared_ptr<CompactionRequests> channel;  // may be null
  std::uint64_t interval = 0;
  bool enabled = false;
  std::atomic<std::uint64_t> writes_since_compaction{0};
  std::atomic<std::uint64_t> user_bytes{0};
  std::atomic<std::uint64_t> storage_bytes{0};
};

class WriteEngine {
 public:
  // Opens the store described by `config`: creates its directories, removes
  // temporary files a crash left behind, continues segment numbering after
  // the files present, and starts the background log writer when configured.
  static std::expected<std::shared_ptr<WriteEngine>, StoreError> open(StoreConfig config);

  // Stops the background log writer (after it logged what was queued),
  // writes out the log buffer and, when there is no log, flushes the
  // MemTable so that no acknowledged write is lost.
  ~WriteEngine();
  WriteEngine(const WriteEngine&) = delete;
  WriteEngine& operator=(const WriteEngine&) = delete;

  // Refuses keys over 65,535 bytes or not UTF-8 and values over the frame
  // limit; then the back-pressure check, then write().
  std::expected<void, StoreError> put(std::string_view key, std::string_view value);
  std::expected<void, StoreError> write(std::string_view key, std::string_view value);
  // Logs (when a log is kept) and inserts, under the log mutex.
  std::expected<void, StoreError> write_direct(std::string_view key, std::string_view value);
  // Writes the MemTable to a new segment; empty: does nothing.
  std::expected<void, StoreError> flush();
  void request_compaction();
  // The next write flushes first.
  void request_flush() { flush_requested_->store(true); }

  void attach_compaction_worker(const std::shared_ptr<CompactionWorker>& worker) { compaction_worker_ = worker; }
  // The trigger's own channel (null when compaction requests are off).
  std::shared_ptr<CompactionRequests> compaction_channel() const { return compaction_->channel; }

  StatsSnapshot stats() const;
  MemTable& memtable() { return *memtable_; }
  const StoreConfig& config() const { return config_; }
  const Path& data_dir() const { return config_.data_dir; }
  const Path& index_dir() const { return registry_->index_dir; }
  SegmentState& segment_state() { return *segments_; }
  SegmentRegistry& registry() { return *registry_; }
  KeyIndex& key_index() { return *key_index_; }
  const std::shared_ptr<AuditLogger>& audit_logger() const { return audit_; }
  // The log file, or nothing when no log is kept.
  std::optional<Path> wal_path() const;
  const WalChannelWriter* channel_writer() const { return channel_.get(); }

 private:
  explicit WriteEngine(StoreConfig config);
  std::expected<void, StoreError> start();

  // Takes every queued log message, coalesces, logs and applies them and
  // completes their tickets. Caller holds commit_mutex_.
  void drain_channel_locked();
  // Logs `writes` as batch records (split to fit the record), inserts them in
  // order and completes their tickets. Caller holds commit_mutex_.
  std::expected<void, StoreError> commit_batch(std::vector<BufferedWrite>& writes);
  void count_logged(std::uint64_t value_len, bool via_channel);
  void count_user_bytes(std::uint64_t value_len, bool via_channel);
  std::expected<void, StoreError> flush_locked();
  bool over_flush_threshold() const;
  // Flushes for a crossed threshold, unless a flush that ran meanwhile
  // already brought the MemTable below it; `forced` flushes regardless.
  std::expected<void, StoreError> flush_for_threshold(bool forced);
  void signal_flusher(bool forced);
  void run_flusher(const std::stop_token& stop);
  void stop_flusher();
  void audit_put(std::string_view key, std::uint64_t value_len);

  StoreConfig config_;
  std::shared_ptr<StorageBackend> storage_;
  std::shared_ptr<std::atomic<bool>> flush_requested_;
  std::shared_ptr<MemTable> memtable_;
  std::shared_ptr<std::atomic<std::int64_t>> memory_tracker_;
  std::shared_ptr<SegmentState> segments_;
  std::shared_ptr<SegmentRegistry> registry_;
  std::shared_ptr<KeyIndex> key_index_;
  std::shared_ptr<WriteStats> write_stats_;
  std::shared_ptr<IoStats> io_stats_;
  std::shared_ptr<WriteBuffer> write_buffer_;
  std::shared_ptr<CompactionTrigger> compaction_;
  std::weak_ptr<CompactionWorker> compaction_worker_;
  std::shared_ptr<const ValueCompressor> compressor_;
  std::shared_ptr<AuditLogger> audit_;

  // Serialises log appends with their MemTable inserts. Taken through
  // CommitLock, whose release advances commit_epoch_ and wakes writers
  // waiting for their write to be logged by the holder.
  std::mutex commit_mutex_;
  std::atomic<std::uint64_t> commit_epoch_{0};
  class CommitLock {
   public:
    explicit CommitLock(WriteEngine& e) : e_(e) { e_.commit_mutex_.lock(); }
    CommitLock(WriteEngine& e, std::adopt_lock_t) : e_(e) {}
    ~CommitLock() {
      e_.commit_mutex_.unlock();
      e_.commit_epoch_.fetch_add(1, std::memory_order_release);
      e_.commit_epoch_.notify_all();
    }
    CommitLock(const CommitLock&) = delete;
    CommitLock& operator=(const CommitLock&) = delete;

   private:
    WriteEngine& e_;
  };
  // Writers inside the channel path; a drainer briefly waits for those not
  // yet queued so that they share its record and sync.
  std::atomic<int> channel_writers_{0};
  std::unique_ptr<WalWriter> wal_;  // guarded by commit_mutex_
  // Scratch of drain_channel_locked and commit_batch, kept between commits
  // so that a commit allocates no vectors; guarded by commit_mutex_.
  std::vector<WalWriteMessage> drained_messages_;
  std::vector<BufferedWrite> released_writes_;
  std::vector<WalBatchItem> batch_items_;
  std::mutex flush_mutex_;
  // Background flusher; its thread is joined first at release.
  std::mutex flusher_mutex_;
  std::condition_variable_any flusher_wake_;  // waits also end on the worker's stop
  bool flusher_signalled_ = false;  // guarded by flusher_mutex_
  bool flusher_forced_ = false;     // guarded by flusher_mutex_
  std::optional<core::ScopedWorker> flusher_;
  int lock_fd_ = -1;  // holds the store directory's lock
  // Declared last: its thread uses the members above and is joined first.
  std::unique_ptr<WalChannelWriter> channel_;
};

}  // namespace pellrun::filekv
