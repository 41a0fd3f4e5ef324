// Put throughput of the file key-value store beside LevelDB, with the same
// value sizes, thread counts and sync setting, in the same run.
//
// Arguments: value bytes, 1 when every put is synced to stable storage.
// "no sync": the store buffers its log in process memory (sync mode never),
// LevelDB hands each record to the OS without fsync. Values are random bytes.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <fmt/format.h>

#include "filekv/file_kv.h"

#ifdef PELLRUN_BENCH_LEVELDB
#include <leveldb/db.h>
#endif

namespace {

using pellrun::filekv::FileKv;
using pellrun::filekv::StoreConfig;
using pellrun::filekv::WalSyncMode;

std::filesystem::path fresh_dir(const char* what) {
  static std::atomic<int> counter{0};
  const char* base = std::getenv("PELLRUN_BENCH_DIR");
  auto dir = std::filesystem::path(base ? base : "/tmp") / fmt::format("filekv-bench-{}-{}-{}", what, ::getpid(), counter++);
  std::filesystem::remove_all(dir);
  return dir;
}

std::string key_for(int thread, std::int64_t i) { return fmt::format("key{:02}{:012}", thread, i); }

// Incompressible values, so neither store gains from compressing them.
std::string random_value(std::size_t size, int seed) {
  std::mt19937_64 rng(static_cast<std::uint64_t>(seed) * 7919 + size);
  std::string v(size, '\0');
  for (auto& c : v) c = static_cast<char>(rng());
  return v;
}

struct FileKvFixture {
  std::filesystem::path dir;
  std::unique_ptr<FileKv> kv;
};
FileKvFixture* g_filekv = nullptr;

// `channel`: unset for the default, else forces the background log writer
// on or off.
void run_filekv_put(benchmark::State& state, std::optional<bool> channel) {
  const auto value_size = static_cast<std::size_t>(state.range(0));
  const bool sync = state.range(1) != 0;
  if (state.thread_index() == 0) {
    g_filekv = new FileKvFixture{fresh_dir("filekv"), nullptr};
    StoreConfig cfg;
    cfg.data_dir = g_filekv->dir;
    cfg.sync_mode = sync ? WalSyncMode::EveryAppend : WalSyncMode::Never;
    cfg.wal_channel_enabled = channel;
    cfg.background_flush = true;  // writers don't wait for segment syncs
    auto kv = FileKv::open(cfg);
    if (!kv) {
      state.SkipWithError(kv.error().display().c_str());
      return;
    }
    g_filekv->kv = std::make_unique<FileKv>(std::move(*kv));
  }
  const std::string value = random_value(value_size, state.thread_index());
  std::int64_t i = 0;
  for (auto _ : state) {
    if (auto ok = g_filekv->kv->put(key_for(state.thread_index(), i++), value); !ok) {
      state.SkipWithError(ok.error().display().c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(value_size));
  if (state.thread_index() == 0) {
    g_filekv->kv.reset();
    std::filesystem::remove_all(g_filekv->dir);
    delete g_filekv;
    g_filekv = nullptr;
  }
}

void BM_FileKvPut(benchmark::State& state) { run_filekv_put(state, std::nullopt); }
void BM_FileKvPutChannel(benchmark::State& state) { run_filekv_put(state, true); }
void BM_FileKvPutDirect(benchmark::State& state) { run_filekv_put(state, false); }

std::size_t open_descriptors() {
  std::size_t n = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) ++n;
  return n;
}

// Argument: flushes, each after one small put, so the store gathers that
// many segments: flushes per second as segments pile up, and the
// descriptors the process holds at the end (segment readers stay within
// `max_open_segment_readers`, whatever the number of segments).
void BM_FileKvFlushManySegments(benchmark::State& state) {
  const std::int64_t flushes = state.range(0);
  const auto dir = fresh_dir("flushes");
  StoreConfig cfg;
  cfg.data_dir = dir;
  cfg.sync_mode = WalSyncMode::Never;
  const std::size_t before = open_descriptors();
  std::size_t segments = 0;
  {
    auto kv = FileKv::open(cfg);
    if (!kv) {
      state.SkipWithError(kv.error().display().c_str());
      return;
    }
    for (auto _ : state) {
      for (std::int64_t i = 0; i < flushes; ++i) {
        if (auto ok = kv->put(key_for(0, i), "value"); !ok) {
          state.SkipWithError(ok.error().display().c_str());
          break;
        }
        if (auto ok = kv->flush(); !ok) {
          state.SkipWithError(ok.error().display().c_str());
          break;
        }
      }
    }
    segments = kv->engine().segment_state().segments.load()->size();
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["open_files"] = static_cast<double>(open_descriptors() - before);
  }
  state.SetItemsProcessed(state.iterations() * flushes);
  std::filesystem::remove_all(dir);
}

#ifdef PELLRUN_BENCH_LEVELDB
struct LevelDbFixture {
  std::filesystem::path dir;
  std::unique_ptr<leveldb::DB> db;
};
LevelDbFixture* g_leveldb = nullptr;

void BM_LevelDbPut(benchmark::State& state) {
  const auto value_size = static_cast<std::size_t>(state.range(0));
  leveldb::WriteOptions write_options;
  write_options.sync = state.range(1) != 0;
  if (state.thread_index() == 0) {
    g_leveldb = new LevelDbFixture{fresh_dir("leveldb"), nullptr};
    leveldb::Options options;
    options.create_if_missing = true;
    leveldb::DB* db = nullptr;
    leveldb::Status s = leveldb::DB::Open(options, g_leveldb->dir.string(), &db);
    if (!s.ok()) {
      state.SkipWithError(s.ToString().c_str());
      return;
    }
    g_leveldb->db.reset(db);
  }
  const std::string value = random_value(value_size, state.thread_index());
  std::int64_t i = 0;
  for (auto _ : state) {
    leveldb::Status s = g_leveldb->db->Put(write_options, key_for(state.thread_index(), i++), value);
    if (!s.ok()) {
      state.SkipWithError(s.ToString().c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(value_size));
  if (state.thread_index() == 0) {
    g_leveldb->db.reset();
    std::filesystem::remove_all(g_leveldb->dir);
    delete g_leveldb;
    g_leveldb = nullptr;
  }
}
#endif

void Args(benchmark::internal::Benchmark* b) {
  for (int sync : {0, 1}) {
    for (int size : {100, 4096}) b->Args({size, sync});
  }
  b->ArgNames({"value", "sync"});
  b->Threads(1)->Threads(4)->UseRealTime();
}

BENCHMARK(BM_FileKvPut)->Apply(Args);
BENCHMARK(BM_FileKvPutChannel)->Apply(Args);
BENCHMARK(BM_FileKvPutDirect)->Apply(Args);
BENCHMARK(BM_FileKvFlushManySegments)->Arg(1000)->Arg(5000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
#ifdef PELLRUN_BENCH_LEVELDB
BENCHMARK(BM_LevelDbPut)->Apply(Args);
#endif

}  // namespace

int main(int argc, char** argv) {
  spdlog::set_level(spdlog::level::warn);  // flush progress lines would drown the table
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
