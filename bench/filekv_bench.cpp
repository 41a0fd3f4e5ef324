// The file key-value store's puts beside LevelDB's, and the store's own
// figures.
//
// Run plainly, it prints one table: the two stores take turns, round after
// round, on the same work (1 and 4 threads putting 100-byte and 4 KiB
// values, each value its own random bytes, so incompressible, and LevelDB
// without compression, as the store has none by default), each timed with
// the same two clocks (wall time, and CPU time of the whole process, every
// thread, user and system) from the first put until the store is closed,
// so that work a store leaves to background threads is counted; the table
// shows the medians per put. Three settings:
//   synced        every put's log record forced to stable storage (the
//                 store's EveryAppend, LevelDB's sync writes);
//   to the OS     every put's log record handed to the operating system,
//                 not forced (LevelDB's plain writes; the store's
//                 EveryAppend over a file layer whose log sync does
//                 nothing): the like-for-like unsynced comparison;
//   buffered      the store's unsynced default (sync mode Never: log
//                 records gather in process memory up to 32 KiB before
//                 they reach the OS) against LevelDB's plain writes.
// Both sides are checked to hold every put afterwards (the store's counts
// of inserts and value bytes, LevelDB's keys and value bytes read back).
//
// With --micro the store's own Google Benchmark cases run instead (the
// background log writer on and off, flushes as segments pile up); Google
// Benchmark flags follow --micro. PELLRUN_BENCH_DIR chooses where the stores
// live (default /tmp).
#include <unistd.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <fmt/format.h>

#include "filekv/file_kv.h"
#include "filekv/storage.h"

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

// Incompressible values: random bytes, 1024 different ones a thread, taken
// in turn, so that no store gains from compressing them.
std::vector<std::string> random_values(std::size_t size, int seed) {
  std::mt19937_64 rng(static_cast<std::uint64_t>(seed) * 7919 + size);
  std::vector<std::string> values(1024);
  for (auto& v : values) {
    v.assign(size, '\0');
    for (auto& c : v) c = static_cast<char>(rng());
  }
  return values;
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
  const std::vector<std::string> values = random_values(value_size, state.thread_index());
  std::int64_t i = 0;
  for (auto _ : state) {
    const std::string& value = values[static_cast<std::size_t>(i) % values.size()];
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

// --- the comparison with LevelDB -----------------------------------------------------

double process_cpu_seconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A file layer over the operating system's whose log files' sync does
// nothing: every record the log writes still goes to the OS at once.
class UnsyncedLogStorage final : public pellrun::filekv::StorageBackend {
 public:
  UnsyncedLogStorage() : os_(pellrun::filekv::make_posix_storage()) {}

  using Path = pellrun::filekv::Path;
  template <class T = void>
  using IoResult = pellrun::filekv::IoResult<T>;
  using File = pellrun::filekv::StorageFile;

  IoResult<std::unique_ptr<File>> create(const Path& path) override { return wrap(path, os_->create(path)); }
  IoResult<std::unique_ptr<File>> open(const Path& path, bool read, bool write, bool create) override {
    return wrap(path, os_->open(path, read, write, create));
  }
  IoResult<> ensure_dir(const Path& path) override { return os_->ensure_dir(path); }
  IoResult<> rename(const Path& from, const Path& to) override { return os_->rename(from, to); }
  bool exists(const Path& path) override { return os_->exists(path); }
  IoResult<std::uint64_t> file_size(const Path& path) override { return os_->file_size(path); }
  IoResult<> sync_dir(const Path& path) override { return os_->sync_dir(path); }
  pellrun::filekv::MemoryMapper* memory_mapper() override { return os_->memory_mapper(); }
  IoResult<std::string> read_file(const Path& path) override { return os_->read_file(path); }
  IoResult<> truncate(const Path& path, std::uint64_t size) override { return os_->truncate(path, size); }
  IoResult<> remove(const Path& path) override { return os_->remove(path); }
  IoResult<std::vector<std::string>> list_dir(const Path& dir) override { return os_->list_dir(dir); }

 private:
  class UnsyncedFile final : public File {
   public:
    explicit UnsyncedFile(std::unique_ptr<File> file) : file_(std::move(file)) {}
    IoResult<> write_all(std::string_view data) override { return file_->write_all(data); }
    IoResult<> flush() override { return file_->flush(); }
    IoResult<> sync() override { return {}; }
    IoResult<std::uint64_t> length() override { return file_->length(); }
    int native_handle() const override { return file_->native_handle(); }

   private:
    std::unique_ptr<File> file_;
  };

  static IoResult<std::unique_ptr<File>> wrap(const Path& path, IoResult<std::unique_ptr<File>> file) {
    if (!file || path.parent_path().filename() != "wal") return file;
    return std::unique_ptr<File>(std::make_unique<UnsyncedFile>(std::move(*file)));
  }

  std::shared_ptr<pellrun::filekv::StorageBackend> os_;
};

enum class Setting { kSynced, kToTheOs, kBuffered };

struct Work {
  Setting setting;
  std::size_t value_size;
  int threads;
  std::int64_t puts_per_thread;
  // Every put's value, per thread: random bytes, each value its own.
  std::vector<std::vector<std::string>> values;
};

struct Sample {
  double wall = 0, cpu = 0;  // seconds, from the first put to the close
  bool same = false;         // the store holds every put afterwards
  std::string error;
};

template <class PutOne>
void run_threads(const Work& work, PutOne&& put_one, std::atomic<bool>& failed) {
  std::vector<std::thread> workers;
  for (int t = 0; t < work.threads; ++t) {
    workers.emplace_back([&, t] {
      for (std::int64_t i = 0; i < work.puts_per_thread && !failed.load(std::memory_order_relaxed); ++i) {
        if (!put_one(t, i, work.values[t][static_cast<std::size_t>(i)])) failed = true;
      }
    });
  }
  for (auto& w : workers) w.join();
}

Sample run_filekv(const Work& work) {
  Sample sample;
  const auto dir = fresh_dir("compare-filekv");
  StoreConfig cfg;
  cfg.data_dir = dir;
  cfg.sync_mode = work.setting == Setting::kBuffered ? WalSyncMode::Never : WalSyncMode::EveryAppend;
  cfg.background_flush = true;
  if (work.setting == Setting::kToTheOs) cfg.storage = std::make_shared<UnsyncedLogStorage>();
  const double cpu0 = process_cpu_seconds();
  const auto t0 = std::chrono::steady_clock::now();
  {
    auto kv = FileKv::open(cfg);
    if (!kv) {
      sample.error = kv.error().display();
      return sample;
    }
    std::atomic<bool> failed{false};
    std::mutex mu;
    run_threads(work, [&](int t, std::int64_t i, const std::string& value) {
      auto ok = kv->put(key_for(t, i), value);
      if (!ok) {
        std::lock_guard lock(mu);
        sample.error = ok.error().display();
      }
      return ok.has_value();
    }, failed);
    const auto stats = kv->stats();
    const auto puts = static_cast<std::uint64_t>(work.threads * work.puts_per_thread);
    sample.same = !failed && stats.memtable_inserts == puts && stats.put_value_bytes == puts * work.value_size;
  }  // closed here
  sample.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  sample.cpu = process_cpu_seconds() - cpu0;
  std::filesystem::remove_all(dir);
  return sample;
}

#ifdef PELLRUN_BENCH_LEVELDB
Sample run_leveldb(const Work& work) {
  Sample sample;
  const auto dir = fresh_dir("compare-leveldb");
  leveldb::Options options;
  options.create_if_missing = true;
  options.compression = leveldb::kNoCompression;  // like the store, and the values are incompressible
  leveldb::WriteOptions write_options;
  write_options.sync = work.setting == Setting::kSynced;
  const double cpu0 = process_cpu_seconds();
  const auto t0 = std::chrono::steady_clock::now();
  {
    leveldb::DB* raw = nullptr;
    if (auto s = leveldb::DB::Open(options, dir.string(), &raw); !s.ok()) {
      sample.error = s.ToString();
      return sample;
    }
    std::unique_ptr<leveldb::DB> db(raw);
    std::atomic<bool> failed{false};
    std::mutex mu;
    run_threads(work, [&](int t, std::int64_t i, const std::string& value) {
      leveldb::Status s = db->Put(write_options, key_for(t, i), value);
      if (!s.ok()) {
        std::lock_guard lock(mu);
        sample.error = s.ToString();
      }
      return s.ok();
    }, failed);
  }  // closed here (waits for background compaction)
  sample.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  sample.cpu = process_cpu_seconds() - cpu0;
  // Read back: every key, with its value's length.
  leveldb::DB* raw = nullptr;
  if (leveldb::DB::Open(options, dir.string(), &raw).ok()) {
    std::unique_ptr<leveldb::DB> db(raw);
    std::unique_ptr<leveldb::Iterator> it(db->NewIterator(leveldb::ReadOptions()));
    std::uint64_t keys = 0, bytes = 0;
    for (it->SeekToFirst(); it->Valid(); it->Next()) {
      ++keys;
      bytes += it->value().size();
    }
    const auto puts = static_cast<std::uint64_t>(work.threads * work.puts_per_thread);
    sample.same = keys == puts && bytes == puts * work.value_size;
  }
  std::filesystem::remove_all(dir);
  return sample;
}
#endif

int compare(int rounds) {
#ifndef PELLRUN_BENCH_LEVELDB
  (void)rounds;
  std::fprintf(stderr, "LevelDB was not found when this benchmark was built (libleveldb-dev)\n");
  return 1;
#else
  struct Case {
    Setting setting;
    const char* name;
  };
  const Case settings[] = {{Setting::kSynced, "synced"}, {Setting::kToTheOs, "to the OS"}, {Setting::kBuffered, "buffered"}};
  std::vector<std::pair<std::string, Work>> works;
  for (const Case& c : settings) {
    for (std::size_t size : {std::size_t{100}, std::size_t{4096}}) {
      for (int threads : {1, 4}) {
        // Enough puts for a round of tens of milliseconds at least.
        const std::int64_t total = c.setting == Setting::kSynced ? 1000 : size == 100 ? 100000 : 20000;
        Work w{c.setting, size, threads, total / threads, {}};
        for (int t = 0; t < threads; ++t) {
          std::mt19937_64 rng(static_cast<std::uint64_t>(t) * 1000003 + size);
          auto& vs = w.values.emplace_back();
          for (std::int64_t i = 0; i < w.puts_per_thread; ++i) {
            std::string v(size, '\0');
            for (auto& ch : v) ch = static_cast<char>(rng());
            vs.push_back(std::move(v));
          }
        }
        works.emplace_back(fmt::format("{:<9} {:>4} B x {:>6}, {} thr", c.name, size, total, threads), std::move(w));
      }
    }
  }
  std::map<std::string, std::vector<Sample>> ours, peer;
  std::vector<std::string> problems;
  for (int r = 0; r < rounds; ++r) {
    for (auto& [name, work] : works) {
      const auto puts = static_cast<double>(work.threads * work.puts_per_thread);
      for (int side = 0; side < 2; ++side) {
        const bool filekv_first = r % 2 == 0;
        const bool filekv = (side == 0) == filekv_first;
        Sample s = filekv ? run_filekv(work) : run_leveldb(work);
        if (!s.error.empty()) problems.push_back(fmt::format("{} ({}): {}", name, filekv ? "store" : "LevelDB", s.error));
        if (!s.same) problems.push_back(fmt::format("{} ({}): not every put is there", name, filekv ? "store" : "LevelDB"));
        s.wall = s.wall / puts * 1e6;
        s.cpu = s.cpu / puts * 1e6;
        (filekv ? ours : peer)[name].push_back(s);
      }
    }
  }
  const auto median = [](std::vector<Sample> v, bool wall) {
    std::vector<double> x;
    for (const Sample& s : v) x.push_back(wall ? s.wall : s.cpu);
    std::sort(x.begin(), x.end());
    return x.size() % 2 ? x[x.size() / 2] : (x[x.size() / 2 - 1] + x[x.size() / 2]) / 2;
  };
  std::printf("\nfile key-value store vs LevelDB %d.%d: puts from the first to the close, median of %d interleaved "
              "rounds; ratio = peer / this project (above 1: this project costs less)\n",
              leveldb::kMajorVersion, leveldb::kMinorVersion, rounds);
  std::printf("%-44s %12s %9s %7s\n", "measure", "this project", "peer", "ratio");
  for (auto& [name, work] : works) {
    for (bool wall : {true, false}) {
      const double a = median(ours[name], wall), b = median(peer[name], wall);
      std::printf("%-44s %12.2f %9.2f %6.2fx\n", fmt::format("{}, {:>4} us/put", name, wall ? "wall" : "CPU").c_str(), a,
                  b, b / a);
    }
  }
  if (!problems.empty()) {
    std::printf("\nNOT THE SAME WORK:\n");
    for (const auto& p : problems) std::printf("  %s\n", p.c_str());
    return 1;
  }
  std::printf("same work: both stores hold every put (count and value bytes) after every round\n");
  return 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  spdlog::set_level(spdlog::level::warn);  // flush progress lines would drown the table
  if (argc >= 2 && std::string_view(argv[1]) == "--micro") {
    argv[1] = argv[0];
    --argc;
    ++argv;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }
  int rounds = 5;
  if (argc >= 3 && std::string_view(argv[1]) == "--rounds") rounds = std::max(1, std::atoi(argv[2]));
  return compare(rounds);
}
