// StoreConfig: how a store is opened. Only `data_dir` is required; every
// other member has a default suited to a small embedded store.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "filekv/compression.h"
#include "filekv/storage.h"
#include "filekv/wal/wal_writer.h"

namespace pellrun::filekv {

struct StoreConfig {
  // Segment files and dense indexes live here; created when missing.
  Path data_dir;
  // Segment index files; default: data_dir.
  std::optional<Path> index_dir;
  // Write-ahead log directory; default: data_dir / "wal".
  std::optional<Path> wal_dir;
  std::string wal_file_name = "wal.log";

  // Log every write ahead. Off: a put is durable only once flushed, so the
  // store flushes when it is released.
  bool wal_enabled = true;
  // Hand writes to a background log writer that groups concurrent writes
  // into one batch record (and one sync). Off: each writer logs its own.
  // Unset: on exactly when every append syncs, where grouping saves syncs;
  // otherwise logging in the writer's own thread is cheaper than a hand-off.
  std::optional<bool> wal_channel_enabled;
  std::size_t wal_channel_capacity = 4096;
  WalSyncMode sync_mode = WalSyncMode::EveryAppend;
  std::uint64_t sync_interval_ms = 1000;

  // MemTable thresholds: flush at `flush_bytes` or `flush_entries`; refuse
  // writes (after one flush attempt) at `memory_limit`.
  std::uint64_t flush_bytes = 8ull << 20;
  std::uint64_t flush_entries = 200'000;
  std::uint64_t memory_limit = 64ull << 20;
  // Off (the default): the write that crosses `flush_bytes` or
  // `flush_entries` flushes and returns the flush's result. On: a background
  // thread flushes instead, so writers do not wait for segment files to reach
  // the disk; a write then reports no flush error (a failed flush is logged
  // and the MemTable kept, so back-pressure at `memory_limit` still flushes
  // inline and reports it).
  bool background_flush = false;

  // Write coalescing of the background log writer.
  std::uint64_t coalesce_window_us = 1000;
  std::uint64_t coalesce_size_threshold = 1ull << 20;

  // Dense index interval; zone map blocks hold max(interval / 100, 1) entries.
  std::uint64_t dense_interval = 4096;
  bool ordered_key_index = false;
  bool segment_mmap = true;
  bool segment_block_cache = false;
  std::uint32_t segment_read_setting = 0;
  // Readers of segment files kept open (each holds a descriptor and, with
  // `segment_mmap`, a mapping); the least recently read are closed and
  // reopened when read again. A store gains a segment per flush for as long
  // as it runs, so its open files must not grow with them: 64 leaves most of
  // the usual 1024-descriptor limit to the rest of the process.
  std::size_t max_open_segment_readers = 64;

  // zstd compression of values in segment files, optionally with a
  // dictionary; a custom compressor replaces both.
  bool compression_enabled = false;
  std::optional<std::string> compression_dictionary;
  std::shared_ptr<const ValueCompressor> compressor;

  // Compaction requests, counted per write.
  std::uint64_t compaction_interval = 1000;
  bool compaction_enabled = false;
  bool compaction_channel_enabled = false;

  // Audit log; default directory: data_dir / "audit".
  bool audit_enabled = false;
  std::optional<Path> audit_dir;
  std::int64_t audit_rotation_hours = 24;

  // Read cache kept by the store; 0 keeps none. The L2 file is optional.
  std::uint64_t cache_capacity_bytes = 0;
  std::uint64_t l2_cache_bytes = 0;

  // File access; default: the operating system's files.
  std::shared_ptr<StorageBackend> storage;
};

}  // namespace pellrun::filekv
