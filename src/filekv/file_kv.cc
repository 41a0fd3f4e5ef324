/*
 * Builds the store from its configuration and forwards writes to the engine. Opening starts the
 * engine first, then an optional cache with an optional second level, and a failure in either step
 * comes back as an error value. Opening, put and flush all run inside a wrapper that turns running
 * out of memory into a StoreError.
 */
#include "filekv/file_kv.h"

#include "core/out_of_memory.h"

namespace pellrun::filekv {

namespace {
// How often the cache rebalance thread runs.
constexpr std::chrono::milliseconds kRebalanceInterval{100};

StoreError out_of_memory() { return StoreError::message(std::string(core::kOutOfMemoryText)); }
}  // namespace

std::expected<FileKv, StoreError> FileKv::open(StoreConfig config) {
  return core::out_of_memory_as_error(
      [&]() -> std::expected<FileKv, StoreError> {
        // The sizes and the path are taken before the config is moved into the engine; its fields
        // can't be relied on afterwards.
        const std::uint64_t cache_bytes = config.cache_capacity_bytes;
        const std::uint64_t l2_bytes = config.l2_cache_bytes;
        const Path l2_path = config.data_dir / "l2_cache.bin";
        auto engine = WriteEngine::open(std::move(config));
        if (!engine) return std::unexpected(std::move(engine.error()));
        std::shared_ptr<CacheManager> cache;
        // A capacity of 0 leaves the cache null, and l2_cache_bytes is then ignored.
        if (cache_bytes > 0) {
          std::shared_ptr<L2Cache> l2;
          if (l2_bytes > 0) {
            auto opened = L2Cache::open(l2_path, l2_bytes);
            if (!opened) return std::unexpected(StoreError(opened.error()));
            l2 = *opened;
          }
          cache = std::make_shared<CacheManager>(cache_bytes, std::move(l2));
          cache->start_rebalance(kRebalanceInterval);
        }
        return FileKv(std::move(*engine), std::move(cache));
      },
      out_of_memory);
}

// Allocation failure is the one exception the store's code can raise; it is
// reported as an error, never thrown to the caller.
std::expected<void, StoreError> FileKv::put(std::string_view key, std::string_view value) {
  return core::out_of_memory_as_error([&] { return engine_->put(key, value); }, out_of_memory);
}

std::expected<void, StoreError> FileKv::flush() {
  return core::out_of_memory_as_error([&] { return engine_->flush(); }, out_of_memory);
}

}  // namespace pellrun::filekv
