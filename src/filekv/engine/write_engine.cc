/*
 * Carries a put through checks, logging and the MemTable insert, then decides whether a flush or a
 * compaction request is due. A write is either queued and logged in a group by whoever holds the
 * commit lock, or appended directly under that same lock, so log order and MemTable order agree.
 * Flushes are serialised by a separate mutex, which writers take only after letting go of the
 * commit lock. Startup builds the shared parts before the threads that use them, and release stops
 * those threads before the parts go.
 */
#include "filekv/engine/write_engine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <charconv>
#include <limits>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "core/out_of_memory.h"
#include "filekv/checksum.h"
#include "filekv/log.h"
#include "filekv/write_ticket.h"
#include "json/utf8.h"

namespace pellrun::filekv {

namespace {

// Temporary files a flush writes before renaming them into place.
bool is_temporary_name(std::string_view name) {
  // A flush's ".segment_7.log.tmp" starts with a dot and ends in ".tmp", so segment_id_of can
  // never take it for a finished segment.
  return (name.starts_with(".segment_") && name.ends_with(".log.tmp")) || name.ends_with(".dense_idx.tmp") ||
         name.ends_with(".idx.tmp");
}

// The id of "segment_{id}.log", if `name` is one.
std::optional<std::uint64_t> segment_id_of(std::string_view name) {
  // Both tests together guarantee at least 12 characters, so the length below cannot underflow.
  // "segment_42.log" has 14, which leaves the two digits at offset 8.
  if (!name.starts_with("segment_") || !name.ends_with(".log")) return std::nullopt;
  std::string_view digits = name.substr(8, name.size() - 8 - 4);
  std::uint64_t id = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // The whole middle part must be a number: "segment_4x.log" stops early, "segment_.log" has no
  // digits and a value beyond 64 bits reports an error, so none of them counts as a segment.
  if (ec != std::errc() || p != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return id;
}

// Longest a drainer waits for writers about to join its record: a fraction
// of one sync, about what waking a waiting thread takes.
constexpr std::chrono::microseconds kGatherWait{50};

// Used by both the direct and the queued path, so a caller sees the same prefix whichever way its
// write failed to reach the log.
StoreError not_persisted(const StorageError& e) {
  return StoreError::formatted(fmt::format("{}{}", kWalNotPersistedPrefix, e.display()));
}

}  // namespace

WriteEngine::WriteEngine(StoreConfig config) : config_(std::move(config)) {}

// The constructor only stores the configuration; everything that can fail is in start(). When
// start() fails, the half-built engine is destroyed here, so the destructor has to cope with
// members that were never set.
std::expected<std::shared_ptr<WriteEngine>, StoreError> WriteEngine::open(StoreConfig config) {
  if (config.data_dir.empty()) return std::unexpected(StoreError::message("data directory is not set"));
  std::shared_ptr<WriteEngine> engine(new WriteEngine(std::move(config)));
  if (auto ok = engine->start(); !ok) return std::unexpected(std::move(ok.error()));
  return engine;
}

std::expected<void, StoreError> WriteEngine::start() {
  storage_ = config_.storage ? config_.storage : make_posix_storage();
  // Without a separate index directory both loops below visit the same path twice. That is
  // harmless: creating it again and taking the maximum id again change nothing.
  const Path index_dir = config_.index_dir.value_or(config_.data_dir);
  for (const Path& dir : {config_.data_dir, index_dir}) {
    if (auto ok = storage_->ensure_dir(dir); !ok) return std::unexpected(StoreError(ok.error()));
  }

  // One store per directory: a second writer would interleave log frames.
  const Path lock_path = config_.data_dir / "LOCK";
  // The lock belongs to the open descriptor, not to the file's existence, so a LOCK file left by a
  // crash does not block the next open. O_CLOEXEC keeps a program started by this process from
  // inheriting the descriptor and holding the lock on.
  lock_fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (lock_fd_ < 0) return std::unexpected(StoreError(IoError::from_errno(errno, "open " + lock_path.string())));
  if (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    return std::unexpected(StoreError::formatted(
        fmt::format("store directory {} is in use by another store", config_.data_dir.string())));
  }

  // Continue numbering after the segments present; drop what a crash left
  // half-written under temporary names.
  std::uint64_t next_id = 0;
  // Must come after the lock is taken: before that, a temporary file could belong to a flush still
  // running in another store.
  for (const Path& dir : {config_.data_dir, index_dir}) {
    auto names = storage_->list_dir(dir);
    if (!names) return std::unexpected(StoreError(names.error()));
    for (const std::string& name : *names) {
      if (is_temporary_name(name)) {
        (void)storage_->remove(dir / name);
      } else if (auto id = segment_id_of(name); id && dir == config_.data_dir) {
        // The next id would wrap to 0 and a flush would replace segment 0.
        if (*id == std::numeric_limits<std::uint64_t>::max()) {
          return std::unexpected(StoreError::formatted(
              fmt::format("segment ids are used up in {} ({} exists)", config_.data_dir.string(), name)));
        }
        // Segments 3 and 7 give 8, and an empty directory gives 0. Gaps are not reused, so a new
        // segment never takes the id of a file found here.
        next_id = std::max(next_id, *id + 1);
      }
    }
  }

  flush_requested_ = std::make_shared<std::atomic<bool>>(false);
  memory_tracker_ = std::make_shared<std::atomic<std::int64_t>>(0);
  memtable_ = std::make_shared<MemTable>(
      MemTableLimits{config_.flush_bytes, config_.flush_entries, config_.memory_limit}, memory_tracker_);
  segments_ = std::make_shared<SegmentState>(config_.max_open_segment_readers);
  // Set before the flusher thread exists, so no flush can draw an id already in use.
  segments_->next_segment_id.store(next_id);
  registry_ = std::make_shared<SegmentRegistry>(index_dir);
  key_index_ = std::make_shared<KeyIndex>(config_.ordered_key_index);
  write_stats_ = std::make_shared<WriteStats>();
  io_stats_ = std::make_shared<IoStats>();
  write_buffer_ = std::make_shared<WriteBuffer>(config_.coalesce_window_us, config_.coalesce_size_threshold);
  compaction_ = std::make_shared<CompactionTrigger>();
  compaction_->interval = config_.compaction_interval;
  compaction_->enabled = config_.compaction_enabled;
  if (config_.compaction_enabled && config_.compaction_channel_enabled) {
    auto channel = core::Channel<CompactionRequest>::open(1024);
    compaction_->sender = std::move(channel.sender);
    compaction_->channel = std::make_shared<CompactionRequests>(std::move(channel.receiver));
  }

  // A compressor handed in wins over the compression settings. With neither, compressor_ stays
  // null; a dictionary that cannot be prepared fails the open.
  if (config_.compressor) {
    compressor_ = config_.compressor;
  } else if (config_.compression_enabled) {
    std::shared_ptr<const PreparedDictionary> dict;
    if (config_.compression_dictionary) {
      auto prepared = PreparedDictionary::create(*config_.compression_dictionary);
      if (!prepared) return std::unexpected(StoreError::formatted(prepared.error()));
      dict = *prepared;
    }
    compressor_ = std::make_shared<ValueCompressor>(true, std::move(dict));
  }

  if (config_.audit_enabled) {
    const Path audit_dir = config_.audit_dir.value_or(config_.data_dir / "audit");
    if (auto ok = storage_->ensure_dir(audit_dir); !ok) return std::unexpected(StoreError(ok.error()));
    audit_ = std::make_shared<AuditLogger>(audit_dir, config_.audit_rotation_hours, true);
    // Opening the first audit file now makes an unusable audit directory fail the open rather than
    // a later put.
    if (auto ok = audit_->open_next_file(); !ok) return std::unexpected(StoreError(ok.error()));
  }

  // The thread sleeps until signal_flusher is called, which takes a write, so it may start before
  // the log below is set up.
  if (config_.background_flush) flusher_.emplace([this](std::stop_token stop) { run_flusher(stop); });

  if (config_.wal_enabled) {
    const Path wal_dir = config_.wal_dir.value_or(config_.data_dir / "wal");
    wal_ = std::make_unique<WalWriter>(storage_, wal_dir, wal_dir / config_.wal_file_name, config_.sync_mode,
                                       config_.sync_interval_ms);
    // Unless set explicitly, the channel is used just for EveryAppend, the mode in which writers
    // sharing one record also share its sync.
    if (config_.wal_channel_enabled.value_or(config_.sync_mode == WalSyncMode::EveryAppend)) {
      // The log thread takes the same CommitLock as the writers, so its appends and inserts keep
      // the common order and its release wakes waiting writers too.
      channel_ = std::make_unique<WalChannelWriter>(
          config_.wal_channel_capacity, [this] {
            CommitLock lock(*this);
            drain_channel_locked();
          });
    }
  }
  return {};
}

WriteEngine::~WriteEngine() {
  // Goes first so that no background flush runs while the members it uses are taken apart.
  stop_flusher();
  // The log writer thread logs what is still queued, then stops; it uses
  // channel_ until joined.
  if (channel_) channel_->stop();
  channel_.reset();
  // Without a log the MemTable is the only copy of the writes since the last flush. With a log
  // they are already recorded there, so no flush is made. The null check covers a start() that
  // failed early.
  if (!wal_ && memtable_ && memtable_->entry_count() > 0) {
    if (auto ok = flush(); !ok) {
      log::emit(log::Level::Warn, log::kWriteEngineTarget,
                fmt::format("Flush on release failed, unflushed writes are lost: {}", ok.error().display()));
    }
  }
  {
    std::lock_guard lock(commit_mutex_);  // nobody waits any more
    wal_.reset();                          // writes out and flushes its buffer
  }
  audit_.reset();
  // Closing the descriptor gives up the directory lock. It comes after the log has been written
  // out, so another store cannot open the directory while this one still writes to it.
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

std::optional<Path> WriteEngine::wal_path() const {
  if (!wal_) return std::nullopt;
  return wal_->path();
}

// The counters are loaded one after another without a lock, so a snapshot taken during writes may
// show one write in some counters and not in others.
StatsSnapshot WriteEngine::stats() const {
  StatsSnapshot s;
  s.put_value_bytes = write_stats_->put_value_bytes.load();
  s.memtable_inserts = write_stats_->memtable_inserts.load();
  s.log_bytes = write_stats_->log_bytes.load();
  s.disk_bytes = write_stats_->disk_bytes.load();
  s.flushes = write_stats_->flushes.load();
  s.segments_written = write_stats_->segments_written.load();
  s.segment_bytes = write_stats_->segment_bytes.load();
  s.logical_bytes = io_stats_->logical_bytes.load();
  s.physical_bytes = io_stats_->physical_bytes.load();
  s.user_bytes = compaction_->user_bytes.load();
  s.storage_bytes = compaction_->storage_bytes.load();
  return s;
}

// An estimate from the value length alone; the key length is not added. A 100-byte value counts as
// 216 bytes.
void WriteEngine::count_logged(std::uint64_t value_len, bool) {
  const std::uint64_t bytes = value_len + kLogRecordOverhead;
  write_stats_->log_bytes.fetch_add(bytes, std::memory_order_relaxed);
  write_stats_->disk_bytes.fetch_add(bytes, std::memory_order_relaxed);
  io_stats_->physical_bytes.fetch_add(bytes, std::memory_order_relaxed);
}

// Estimates what a user byte costs in storage: once in a segment and, with a log, once more in a
// record. For a 100-byte value both logged paths give 316, and without a log it is 100.
void WriteEngine::count_user_bytes(std::uint64_t value_len, bool via_channel) {
  compaction_->user_bytes.fetch_add(value_len, std::memory_order_relaxed);
  std::uint64_t stored = value_len;
  if (via_channel) {
    stored = 2 * value_len + kLogRecordOverhead;
  } else if (config_.wal_enabled) {
    stored += value_len + kLogRecordOverhead;
  }
  compaction_->storage_bytes.fetch_add(stored, std::memory_order_relaxed);
}

// The value is added to put_value_bytes before the memory check, so a put refused for
// back-pressure is counted too. Calling write() directly skips all the checks made here.
std::expected<void, StoreError> WriteEngine::put(std::string_view key, std::string_view value) {
  if (auto why = check_put_record(key, value.size())) return std::unexpected(StoreError::formatted(*why));
  if (!json::is_valid_utf8(key)) return std::unexpected(StoreError::message("key is not valid UTF-8"));
  write_stats_->put_value_bytes.fetch_add(value.size(), std::memory_order_relaxed);
  const auto limit = static_cast<std::int64_t>(config_.memory_limit);
  // A first look without the lock keeps ordinary puts off flush_mutex_. Several writers can pass
  // it together, so memory use may go somewhat over the limit.
  if (memtable_->memory_used() >= limit) {
    {
      // A flush already running may make room; flush only if it did not.
      std::lock_guard lock(flush_mutex_);
      if (memtable_->memory_used() >= limit) {
        if (auto ok = flush_locked(); !ok) return ok;
      }
    }
    // Checked again because the flush may have freed too little, or other writers may have filled
    // the space since. The put is then refused before anything is logged.
    if (memtable_->memory_used() >= limit) {
      return std::unexpected(StoreError::message(std::string(kBackpressureText)));
    }
  }
  return write(key, value);
}

std::expected<void, StoreError> WriteEngine::write(std::string_view key, std::string_view value) {
  io_stats_->logical_bytes.fetch_add(key.size() + value.size(), std::memory_order_relaxed);
  if (channel_) {
    // Counted before sending, so that a drainer sees this writer as on its way. Leave undoes it on
    // every exit from this block, which ends before any flush below, so a flushing writer is not
    // waited for.
    channel_writers_.fetch_add(1, std::memory_order_relaxed);
    struct Leave {
      std::atomic<int>& n;
      ~Leave() { n.fetch_sub(1, std::memory_order_relaxed); }
    } leave{channel_writers_};
    WriteTicket ticket;
    // The queue holds a pointer to a ticket on this stack frame, so once the message is sent this
    // function must not return before the ticket is answered. The digest is computed here, outside
    // the commit lock.
    WalWriteMessage message{std::string(key), std::string(value), xxh3_64(value), &ticket};
    switch (channel_->try_send(message)) {
      case SendStatus::Sent: {
        // Log it ourselves unless another writer or the log thread already
        // did; whoever holds the lock takes every queued write at once.
        // Log it ourselves, taking every queued write along, unless another
        // writer holds the lock: then wait for it to finish (it may have
        // logged ours) and try again.
        while (!ticket.done()) {
          // Read before try_lock. If the holder releases between the failed try_lock and the wait,
          // the epoch has already moved and the wait returns at once; read any later, that wake-up
          // could be missed.
          const std::uint64_t epoch = commit_epoch_.load(std::memory_order_acquire);
          if (commit_mutex_.try_lock()) {
            // Adopts the mutex just locked, so that the release goes through CommitLock and
            // advances the epoch. A plain unlock would leave the other writers asleep.
            CommitLock lock(*this, std::adopt_lock);
            if (!ticket.done()) drain_channel_locked();
            break;
          }
          commit_epoch_.wait(epoch, std::memory_order_acquire);
        }
        if (auto ok = ticket.wait(); !ok) return ok;
        break;
      }
      // A full queue does not hold the writer up. The direct record may overtake queued ones, but
      // those belong to calls that have not returned yet.
      case SendStatus::Full:
        return write_direct(key, value);
      case SendStatus::Disconnected:
        log::emit(log::Level::Warn, log::kWriteEngineTarget,
                  fmt::format("WAL channel error, falling back to direct write: {}", kWalChannelDisconnected));
        return write_direct(key, value);
    }
  } else {
    if (auto ok = write_direct(key, value); !ok) return ok;
  }

  const bool forced = flush_requested_->load(std::memory_order_relaxed);
  if (forced || over_flush_threshold()) {
    // Cleared before the flush, so a request_flush made while it runs stays set for a later write.
    flush_requested_->store(false);
    if (config_.background_flush) {
      // The writer does not wait here, and a failed flush is only logged. Without the background
      // thread the writer flushes itself and gets the error, although its own write is already
      // logged and inserted.
      signal_flusher(forced);
    } else if (auto ok = flush_for_threshold(forced); !ok) {
      return ok;
    }
  }

  const std::uint64_t previous = compaction_->writes_since_compaction.fetch_add(1);
  // fetch_add returns the count before this write. With an interval of 3, three writes see 0, 1
  // and 2, and the fourth sees 3, resets the count and asks for compaction.
  if (previous >= compaction_->interval) {
    compaction_->writes_since_compaction.store(0);
    if (compaction_->enabled) request_compaction();
  }

  audit_put(key, value.size());
  return {};
}

// Reaching either limit exactly is enough. No lock is held, so the answer may be out of date,
// which is why flush_for_threshold asks again.
bool WriteEngine::over_flush_threshold() const {
  return memtable_->memory_used() >= static_cast<std::int64_t>(config_.flush_bytes) ||
         memtable_->entry_count() >= config_.flush_entries;
}

std::expected<void, StoreError> WriteEngine::flush_for_threshold(bool forced) {
  std::lock_guard lock(flush_mutex_);
  // Writers that cross the threshold together queue on the mutex. The first one flushes, and the
  // rest find the MemTable small again and leave.
  if (!forced && !over_flush_threshold()) return {};
  return flush_locked();
}

void WriteEngine::signal_flusher(bool forced) {
  {
    std::lock_guard lock(flusher_mutex_);
    flusher_signalled_ = true;
    // Signals not yet picked up merge into one. A forced one stays forced when an ordinary signal
    // follows it.
    flusher_forced_ = flusher_forced_ || forced;
  }
  flusher_wake_.notify_one();
}

void WriteEngine::run_flusher(const std::stop_token& stop) {
  for (;;) {
    bool forced = false;
    {
      std::unique_lock lock(flusher_mutex_);
      flusher_wake_.wait(lock, stop, [&] { return flusher_signalled_; });
      // Stop wins over a pending signal, so that flush is not run here.
      if (stop.stop_requested()) return;
      // Both flags are taken under the lock and the flush runs without it, so a signal arriving
      // meanwhile sets them again and causes another round.
      flusher_signalled_ = false;
      forced = std::exchange(flusher_forced_, false);
    }
    std::string failure;
    // An exception leaving the loop would end background flushing, so running out of memory is
    // reported like any other failed flush.
    try {
      if (auto ok = flush_for_threshold(forced); !ok) failure = ok.error().display();
    } catch (const std::bad_alloc&) {
      failure = core::kOutOfMemoryText;
    }
    if (!failure.empty()) {
      log::emit(log::Level::Warn, log::kWriteEngineTarget,
                fmt::format("Background flush failed, the memtable keeps its writes: {}", failure));
    }
  }
}

void WriteEngine::stop_flusher() {
  if (flusher_) flusher_->stop();
}

// The result is dropped: by now the write is logged and inserted, so an audit failure does not
// turn it into an error.
void WriteEngine::audit_put(std::string_view key, std::uint64_t value_len) {
  if (!audit_) return;
  (void)audit_->log(AuditOperation{AuditOperation::Put{}}, {std::string(key)}, std::nullopt, value_len,
                    std::nullopt, true, std::nullopt, AuditMetadata{});
}

std::expected<void, StoreError> WriteEngine::write_direct(std::string_view key, std::string_view value) {
  if (wal_) {
    const std::uint64_t digest = xxh3_64(value);
    CommitLock lock(*this);
    // The append comes first and a failure returns before the insert, so readers of the MemTable
    // never see a write the log refused.
    if (auto ok = wal_->append_put(key, value, digest); !ok) return std::unexpected(not_persisted(ok.error()));
    count_logged(value.size(), false);
    memtable_->insert(key, value);
  } else {
    // With no log there is no record order to match, so the commit lock is not taken.
    memtable_->insert(key, value);
  }
  write_stats_->memtable_inserts.fetch_add(1, std::memory_order_relaxed);
  count_user_bytes(value.size(), false);
  return {};
}

void WriteEngine::drain_channel_locked() {
  // Group commit: when other writers are on their way (acknowledged by the
  // previous record and about to send again), wait a moment for them rather
  // than syncing alone. Only worth it when every record is synced, and for
  // at most a quarter of what the last sync took.
  // The clock is read only when someone is on the way. A lone writer is
  // the drainer itself (its write is queued) or has nobody to share with,
  // so the queue is not even looked at then.
  const auto on_the_way = [&] {
    // With four writers inside and two queued, two are still expected and the wait goes on; once
    // four are queued it ends.
    const int writers = channel_writers_.load(std::memory_order_relaxed);
    return writers > 1 && static_cast<int>(channel_->queued()) < writers;
  };
  if (config_.sync_mode == WalSyncMode::EveryAppend && wal_ && on_the_way()) {
    // A last sync of 120 microseconds allows a wait of 30; one of 400 would allow 100 and is
    // capped at 50.
    const auto wait = std::min<std::chrono::nanoseconds>(kGatherWait, wal_->last_sync_duration() / 4);
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until && on_the_way()) std::this_thread::yield();
  }
  std::vector<WalWriteMessage>& messages = drained_messages_;
  std::vector<BufferedWrite>& released = released_writes_;
  messages.clear();
  released.clear();
  channel_->take_all(messages);
  // Another holder of the lock may already have taken the whole queue.
  if (messages.empty()) return;
  try {
    for (WalWriteMessage& m : messages) {
      // Moved out of the message so that the catch block below cannot answer the same ticket
      // twice.
      WriteTicket* ticket = std::exchange(m.ticket, nullptr);  // from here on the batch completes it
      if (auto batch = write_buffer_->push(std::move(m.key), std::move(m.value), m.digest, ticket)) {
        // Kept in `released` while it is committed, so the catch block can still reach its
        // unanswered tickets.
        released = std::move(*batch);
        (void)commit_batch(released);
        released.clear();
      }
    }
    // Whatever the buffer still holds is logged now, since its writers are waiting on their
    // tickets. The result of commit_batch can be ignored because each ticket carries its own
    // outcome.
    write_buffer_->drain_into(released);
    if (!released.empty()) (void)commit_batch(released);
  } catch (...) {
    // Out of memory: no waiting writer may be left without an answer.
    auto fail = [](WriteTicket* t) {
      if (t != nullptr) t->fail(StoreError::message(fmt::format("WAL write failed: {}", core::kOutOfMemoryText)));
    };
    for (auto& m : messages) fail(std::exchange(m.ticket, nullptr));
    for (auto& w : released) fail(std::exchange(w.ticket, nullptr));
    for (auto& w : write_buffer_->drain()) fail(w.ticket);
  }
  // The written keys and values go now; the vectors keep their storage.
  messages.clear();
  released.clear();
}

std::expected<void, StoreError> WriteEngine::commit_batch(std::vector<BufferedWrite>& writes) {
  if (log::enabled(log::Level::Debug)) {
    log::emit(log::Level::Debug, log::kWriteEngineTarget,
              fmt::format("Flushing batch with {} writes to WAL (memtable already updated)", writes.size()));
  }
  std::expected<void, StoreError> result;
  std::vector<WalBatchItem>& items = batch_items_;
  std::size_t begin = 0;
  while (begin < writes.size()) {
    // The largest run from `begin` that fits one batch record.
    items.clear();
    std::uint64_t body = wal_batch_body_size({});
    std::size_t end = begin;
    while (end < writes.size() && items.size() < kMaxWalBatchItems) {
      const std::uint64_t add = wal_batch_item_size(writes[end].key.size(), writes[end].value.size());
      // The first item is taken whatever its size, so every round makes progress. If the limit
      // were 100, an empty body 10 and each item 40, two items would make 90 and the third would
      // start the next record.
      if (!items.empty() && body + add > kMaxWalBodyBytes) break;
      body += add;
      items.push_back(WalBatchItem{writes[end].key, writes[end].value, writes[end].digest});
      ++end;
    }
    std::expected<void, StorageError> logged;
    // Left alone, `logged` means success, so with no log the run is simply inserted.
    if (wal_) logged = wal_->append_batch(items);
    for (std::size_t i = begin; i < end; ++i) {
      BufferedWrite& w = writes[i];
      // A record succeeds or fails as a whole, and so do the writes in it. The insert precedes
      // complete(), so an acknowledged writer finds its value in the MemTable.
      if (logged) {
        memtable_->insert(w.key, w.value);
        write_stats_->memtable_inserts.fetch_add(1, std::memory_order_relaxed);
        count_logged(w.value.size(), true);
        count_user_bytes(w.value.size(), true);
        if (w.ticket) w.ticket->complete();
      } else if (w.ticket) {
        w.ticket->fail(not_persisted(logged.error()));
      }
      // The writer may return as soon as it is answered, taking the ticket with it, so the pointer
      // must not be used again.
      w.ticket = nullptr;
    }
    // Keeps the first error only; later runs are still attempted.
    if (!logged && result) result = std::unexpected(StoreError(logged.error()));
    begin = end;
  }
  items.clear();  // its views point into `writes`
  return result;
}

void WriteEngine::request_compaction() {
  CompactionRequest request{segments_->segment_count.load(), segments_->segment_total_bytes.load(), 0};
  // Locking the weak pointer keeps the worker alive during the send. If it is gone or does not
  // accept the request, the engine's own channel is tried, and a request that fails there is
  // dropped.
  if (auto worker = compaction_worker_.lock(); worker && config_.compaction_channel_enabled) {
    if (worker->sender.send(request) == SendStatus::Sent) {
      log::emit(log::Level::Debug, log::kWriteEngineTarget, "Compaction requested via async channel");
      return;
    }
  }
  if (config_.compaction_channel_enabled) (void)compaction_->sender.try_send(request);
}

}  // namespace pellrun::filekv
