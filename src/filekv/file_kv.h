// FileKv: the store facade. Open it over a directory, put key-value pairs,
// and drop it to close it (release stops the background threads, writes out
// the log buffer and, when no log is kept, flushes the MemTable).
//
//   auto kv = FileKv::open({.data_dir = dir});
//   if (!kv) ...kv.error().display()...
//   if (auto ok = kv->put("key", "value"); !ok) ...
//
// Copies share one store. Thread-safe.
#pragma once

#include <expected>
#include <memory>
#include <string_view>

#include "filekv/cache/cache.h"
#include "filekv/config.h"
#include "filekv/engine/write_engine.h"
#include "filekv/errors.h"

namespace pellrun::filekv {

class FileKv {
 public:
  static std::expected<FileKv, StoreError> open(StoreConfig config);

  // Stores `value` under `key`, replacing an earlier value. On success the
  // write is logged (synced as the sync mode says) and in the MemTable. Keys
  // are UTF-8 text of at most 65,535 bytes. Fails with "Backpressure:
  // MemTable memory limit exceeded" when a flush cannot make room.
  std::expected<void, StoreError> put(std::string_view key, std::string_view value);
  // Writes the MemTable to a segment file now.
  std::expected<void, StoreError> flush();

  StatsSnapshot stats() const { return engine_->stats(); }
  WriteEngine& engine() { return *engine_; }
  // The read cache, when the configuration keeps one.
  CacheManager* cache() { return cache_.get(); }

 private:
  FileKv(std::shared_ptr<WriteEngine> engine, std::shared_ptr<CacheManager> cache)
      : engine_(std::move(engine)), cache_(std::move(cache)) {}

  std::shared_ptr<WriteEngine> engine_;
  std::shared_ptr<CacheManager> cache_;  // released before the engine
};

}  // namespace pellrun::filekv
