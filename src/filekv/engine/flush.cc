// WriteEngine::flush: the MemTable becomes one segment file with its index
// file, dense index file and zone maps.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <thread>

#include <fmt/format.h>

#include "core/out_of_memory.h"
#include "filekv/engine/write_engine.h"
#include "filekv/log.h"
#include "filekv/segment/segment_format.h"
#include "filekv/segment/segment_writer.h"

namespace pellrun::filekv {

namespace {

IoError os_error(std::string_view what, const Path& path) {
  return IoError::from_errno(errno, fmt::format("{} {}", what, path.string()));
}

// Writes `bytes` to `path` (created or truncated) and syncs it. On failure
// the file is removed.
IoResult<> write_synced(const Path& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::unexpected(os_error("create", path));
  auto fail = [&](std::string_view what) {
    IoError e = os_error(what, path);
    ::close(fd);
    ::unlink(path.c_str());
    return std::unexpected(e);
  };
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write");
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fsync(fd) != 0) return fail("sync");
  ::close(fd);
  return {};
}

IoResult<> sync_directory(const Path& dir) {
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return std::unexpected(os_error("open directory", dir));
  int rc = ::fsync(dfd);
  IoError sync_error = os_error("sync directory", dir);
  ::close(dfd);
  if (rc != 0) return std::unexpected(sync_error);
  return {};
}

// The dense index's temporary file through the back end: create, write,
// flush, sync, close. The file is removed on failure.
std::expected<void, StorageError> write_dense_temp(StorageBackend& storage, std::string_view bytes, const Path& tmp) {
  auto io = [&](IoError e) {
    (void)storage.remove(tmp);
    return std::unexpected(StorageError::io(std::move(e)));
  };
  auto file = storage.create(tmp);
  if (!file) return std::unexpected(StorageError::io(file.error()));
  if (auto ok = (*file)->write_all(bytes); !ok) return io(ok.error());
  if (auto ok = (*file)->flush(); !ok) return io(ok.error());
  if (auto ok = (*file)->sync(); !ok) return io(ok.error());
  file->reset();
  return {};
}

}  // namespace

std::expected<void, StoreError> WriteEngine::flush() {
  std::lock_guard flush_lock(flush_mutex_);
  return flush_locked();
}

std::expected<void, StoreError> WriteEngine::flush_locked() {
  // Writes still waiting in the coalescer are logged and applied first.
  {
    CommitLock lock(*this);
    auto drained = write_buffer_->drain();
    if (!drained.empty()) {
      log::line(log::Level::Debug, log::kWriteEngineTarget, "Flushing {} pending writes from write buffer before memtable flush",
              drained.size());
      if (auto ok = commit_batch(drained); !ok) return ok;
    }
  }

  // The active part is frozen and written out while a fresh one takes the
  // writes; a failure restores it, success releases it.
  const std::vector<MemTable::SnapshotEntry> snapshot = memtable_->freeze();
  if (snapshot.empty()) {
    memtable_->release_frozen();
    return {};
  }

  const std::uint64_t id = segments_->next_segment_id.fetch_add(1);
  const Path tmp_path = config_.data_dir / fmt::format(".segment_{}.log.tmp", id);
  const Path final_path = config_.data_dir / fmt::format("segment_{}.log", id);
  const Path dense_path = config_.data_dir / fmt::format("segment_{}.dense_idx", id);
  const Path index_path = registry_->index_dir / fmt::format("segment_{}.idx", id);
  Path dense_tmp_path = dense_path;
  dense_tmp_path.replace_extension("dense_idx.tmp");
  Path index_tmp_path = index_path;
  index_tmp_path += ".tmp";
  const bool one_dir = registry_->index_dir == config_.data_dir;

  // Until the segment is published every failure removes what this flush
  // created, so no orphan file or registry entry outlives it.
  bool tmp_exists = false;
  bool final_exists = false;
  bool dense_tmp_exists = false;
  bool index_tmp_exists = false;
  bool index_exists = false;
  bool registered = false;
  auto roll_back = [&] {
    memtable_->restore_frozen();
    if (registered) {
      std::unique_lock lock(registry_->lock);
      registry_->indexes.erase(id);
      registry_->dense_indexes.erase(id);
    }
    if (tmp_exists) (void)storage_->remove(tmp_path);
    if (dense_tmp_exists) (void)storage_->remove(dense_tmp_path);
    if (index_tmp_exists) ::unlink(index_tmp_path.c_str());
    if (index_exists) {
      ::unlink(index_path.c_str());
      (void)sync_directory(registry_->index_dir);
    }
    if (final_exists) {
      (void)storage_->remove(dense_path);
      (void)storage_->remove(final_path);
      (void)storage_->sync_dir(config_.data_dir);
    }
  };
  auto fail = [&](StoreError e) -> std::expected<void, StoreError> {
    roll_back();
    return std::unexpected(std::move(e));
  };

  SegmentBuilder builder(id, config_.dense_interval);
  builder.reserve(snapshot.size());
  // New key locations, collected while the entries are written; only this
  // flush changes the version, so it can be read now.
  std::uint64_t version = 0;
  {
    std::shared_lock lock(key_index_->version_lock);
    version = key_index_->version;
  }
  std::vector<std::pair<std::string_view, KeyLocation>> locations;
  locations.reserve(snapshot.size());
  std::string index_json;
  IoResult<> index_written;
  std::string dense_bytes;
  std::uint64_t file_size = 0;
  {
    auto created = storage_->create(tmp_path);
    if (!created) return fail(StoreError(created.error()));
    tmp_exists = true;
    SegmentWriter writer(std::move(*created), kSegmentWriteBuffer);
    writer.buffer() += segment_header();
    const bool compressing = compressor_ && compressor_->enabled();
    for (const auto& entry : snapshot) {
      if (!entry.value) continue;
      std::string compressed;
      std::string_view stored = entry.value.view();
      if (compressor_) {
        if (auto out = compressor_->compress(stored)) {
          compressed = std::move(*out);
          stored = compressed;
        } else {
          log::emit(log::Level::Warn, log::kWriteEngineTarget,
                    fmt::format("Dictionary compression failed for key '{}': {}, using uncompressed value",
                                entry.key, out.error().display()));
          // With compression on, a stored value is compressed exactly when it
          // starts with the zstd magic; such a value cannot be stored plain.
          if (compressing && entry.value.view().starts_with(kZstdMagic)) {
            return fail(std::move(out.error()));
          }
        }
      }
      locations.emplace_back(entry.key, KeyLocation{id, builder.file_size(), version, entry.value.size()});
      builder.add(writer.buffer(), entry.key, stored, entry.seq);
      if (auto ok = writer.commit(); !ok) return fail(StoreError(ok.error()));
    }
    builder.finish_zones();
    // The dense index and the two index files' bytes are built while the
    // segment file goes to the disk; each thread touches only its own
    // results.
    std::atomic<bool> out_of_memory{false};
    auto guarded = [&](auto step) {
      try {
        step();
      } catch (const std::bad_alloc&) {
        out_of_memory = true;
      }
    };
    std::expected<void, StoreError> written;
    {
      // The index file goes to the disk beside the segment under its
      // temporary name; it is renamed into place after the segment.
      std::jthread json([&] {
        guarded([&] {
          index_json = segment_index_json(builder.index());
          index_written = write_synced(index_tmp_path, index_json);
          index_tmp_exists = index_written.has_value();
        });
      });
      std::jthread dense([&] {
        guarded([&] {
          builder.build_dense();
          dense_bytes = encode_dense_index(builder.dense());
        });
      });
      written = [&]() -> std::expected<void, StoreError> {
        if (auto ok = writer.flush_all(); !ok) return std::unexpected(StoreError(ok.error()));
        auto file = writer.into_file();
        if (!file) {
          return std::unexpected(
              StoreError::formatted(fmt::format("Failed to get inner file from writer: {}", file.error().display())));
        }
        if (auto ok = (*file)->sync(); !ok) return std::unexpected(StoreError(ok.error()));
        return {};
      }();
    }  // both builds joined
    if (!written) return fail(std::move(written.error()));
    if (out_of_memory) return fail(StoreError::message(std::string(core::kOutOfMemoryText)));
    if (!index_written) return fail(StoreError(IndexError::io(std::move(index_written.error()))));
    file_size = builder.file_size();
  }

  // The dense index is written after the segment and before the renames, so
  // that one directory sync makes the segment and both index files durable.
  // Its failure is reported, never returned.
  std::optional<StorageError> dense_failure;
  if (auto ok = write_dense_temp(*storage_, dense_bytes, dense_tmp_path); ok) {
    dense_tmp_exists = true;
  } else {
    dense_failure = std::move(ok.error());
  }

  if (auto ok = storage_->rename(tmp_path, final_path); !ok) return fail(StoreError(ok.error()));
  tmp_exists = false;
  final_exists = true;
  if (dense_tmp_exists) {
    if (auto ok = storage_->rename(dense_tmp_path, dense_path); !ok) {
      dense_failure = StorageError::io(std::move(ok.error()));
      (void)storage_->remove(dense_tmp_path);
    }
    dense_tmp_exists = false;
  }
  if (one_dir) {
    if (::rename(index_tmp_path.c_str(), index_path.c_str()) != 0) {
      return fail(StoreError(IndexError::io(os_error("rename", index_tmp_path))));
    }
    index_tmp_exists = false;
    index_exists = true;
  }
  if (auto ok = storage_->sync_dir(config_.data_dir); !ok) return fail(StoreError(ok.error()));
  if (!one_dir) {
    if (::rename(index_tmp_path.c_str(), index_path.c_str()) != 0) {
      return fail(StoreError(IndexError::io(os_error("rename", index_tmp_path))));
    }
    index_tmp_exists = false;
    index_exists = true;
    if (auto ok = sync_directory(registry_->index_dir); !ok) return fail(StoreError(IndexError::io(ok.error())));
  }
  io_stats_->physical_bytes.fetch_add(file_size, std::memory_order_relaxed);

  auto handle = SegmentHandle::open(storage_, id, final_path, 0,
                                    SegmentHandle::Settings{config_.segment_mmap, config_.segment_read_setting,
                                                            config_.segment_block_cache},
                                    segments_->readers);
  if (!handle) return fail(StoreError(std::move(handle.error())));
  if (auto ok = (*handle)->refresh(); !ok) return fail(StoreError(std::move(ok.error())));
  // The segment is complete: it takes no more writes, so the handle keeps
  // no write file for the store's life.
  if (auto ok = (*handle)->release_write_file(); !ok) return fail(StoreError(std::move(ok.error())));
  SegmentIndex& index = builder.index();
  index.zone_maps = std::make_shared<const std::vector<ZoneMapBlock>>(std::move(builder.zone_maps()));
  const std::size_t zone_blocks = index.zone_maps->size();

  {
    std::unique_lock lock(registry_->lock);
    registry_->indexes.insert_or_assign(id, std::make_shared<const SegmentIndex>(std::move(index)));
    registered = true;
    if (!dense_failure) {
      log::emit(log::Level::Debug, log::kWriteEngineTarget, fmt::format("Saved dense index to {}", dense_path.string()),
                {{"segment_id", std::to_string(id)}});
    } else {
      log::emit(log::Level::Warn, log::kWriteEngineTarget,
                fmt::format("Failed to save dense index: {}", dense_failure->display()),
                {{"segment_id", std::to_string(id)}});
    }
    registry_->dense_indexes.insert_or_assign(id, std::move(builder.dense()));
  }

  // Publish: readers see the old map or the new one.
  auto current = segments_->segments.load();
  auto next = std::make_shared<SegmentMap>();
  next->reserve(current->size() + 1);
  *next = *current;
  next->insert_or_assign(id, *handle);
  segments_->segment_count.fetch_add(1);
  segments_->segment_total_bytes.fetch_add(file_size);
  segments_->segments.store(std::move(next));

  {
    std::unique_lock lock(key_index_->lock);
    key_index_->locations.reserve(key_index_->locations.size() + locations.size());
    for (const auto& [key, loc] : locations) key_index_->locations.insert_or_assign(key, loc);
    if (key_index_->ordered) {
      for (const auto& [key, loc] : locations) {
        if (auto it = key_index_->ordered_locations.find(key); it != key_index_->ordered_locations.end()) {
          it->second = loc;
        } else {
          key_index_->ordered_locations.emplace(std::string(key), loc);
        }
      }
    }
    key_index_->entry_count = key_index_->locations.size();
    if (key_index_->ordered) {
      key_index_->ordered_memory_estimate = key_index_->ordered_locations.size() * kOrderedIndexEntryBytes;
    }
  }
  {
    std::unique_lock lock(key_index_->version_lock);
    ++key_index_->version;
  }

  // Only the entries written here leave; writes that arrived since stay.
  const std::size_t flushed_entries = snapshot.size();
  memtable_->release_frozen();  // the snapshot's views end here

  write_stats_->flushes.fetch_add(1);
  write_stats_->segments_written.fetch_add(1);
  write_stats_->segment_bytes.fetch_add(file_size);
  log::emit(log::Level::Info, log::kWriteEngineTarget,
            fmt::format("Flushed segment {} with {} entries, {} zone map blocks", id, flushed_entries, zone_blocks));
  if (audit_) {
    (void)audit_->log(AuditOperation{AuditOperation::Flush{}}, {}, std::nullopt, file_size, std::nullopt, true,
                      std::nullopt, AuditMetadata{});
  }
  return {};
}

}  // namespace pellrun::filekv
