// Context store costs: opening a store with 1,000 branches, forking a layer
// of 10,000 files (into a new branch, into a layer that already holds a
// file, from a branch that is itself a fork, or deep-copied), creating a
// branch by a fork of such a layer through the manager, and the
// create-abort-remove cycle of the solve driver's context admission.
//
// Recorded on the development machine (8 cores, ext4 on a virtual disk): the
// linked fork of a 10,000-file layer into a new branch (a real tree with one
// link per file) takes 165 ms, 90% of it in the kernel: creating 10,000
// links alone costs 170 ms there (about 17 us each; 6 us on tmpfs), so the
// walk adds nothing measurable. From a forked branch (10,000 links resolved)
// 212 ms; the deep copy 430 ms. The path-based entry-by-entry fork this
// replaced took 311 ms for the same layer.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "context/parallel/cow.h"
#include "context/parallel/manager.h"

namespace {

namespace fs = std::filesystem;
using namespace pellrun::context;

constexpr int kBranches = 1000;
constexpr int kFiles = 10000;
constexpr std::array<std::string_view, 2> kLayers = {"short-term", "long-term"};

fs::path fresh_dir(const char* tag) {
  std::string pattern = (fs::temp_directory_path() / fmt::format("pellrun-bench-{}-XXXXXX", tag)).string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

void quiet() { spdlog::set_level(spdlog::level::warn); }

ParallelContextConfig config_at(const fs::path& root) {
  ParallelContextConfig c;
  c.storage_root = root;
  return c;
}

void BM_OpenStoreWith1000Branches(benchmark::State& state) {
  quiet();
  const fs::path root = fresh_dir("open");
  {
    auto m = ParallelContextManager::open(config_at(root));
    for (int i = 0; i < kBranches; ++i) {
      if (!m->create_branch(fmt::format("b{}", i), "main")) std::abort();
    }
  }
  for (auto _ : state) {
    auto m = ParallelContextManager::open(config_at(root));
    if (!m || m->graph().branches().size() != kBranches + 1) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(m);
  }
  fs::remove_all(root);
}
BENCHMARK(BM_OpenStoreWith1000Branches)->Unit(benchmark::kMillisecond);

// A parent branch directory whose short-term layer holds kFiles files.
fs::path make_parent(const fs::path& base) {
  const fs::path parent = base / "parent";
  fs::create_directories(parent / "short-term");
  fs::create_directories(parent / "long-term");
  for (int i = 0; i < kFiles; ++i) std::ofstream(parent / "short-term" / fmt::format("f{:05}", i)) << "x";
  return parent;
}

// The fork a new branch gets: a real tree with one link per file.
void BM_Fork10000Files_NewBranch(benchmark::State& state) {
  quiet();
  const fs::path base = fresh_dir("fork");
  const fs::path parent = make_parent(base);
  CowManager cow(CowSettings{});
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path child = base / fmt::format("child{}", n++);
    for (auto layer : {"transient", "short-term", "long-term"}) fs::create_directories(child / layer);
    state.ResumeTiming();
    auto r = cow.fork_layers(parent, child, kLayers);
    if (!r || r->symlinks_created != kFiles) state.SkipWithError("fork failed");
    state.PauseTiming();
    fs::remove_all(child);
    state.ResumeTiming();
  }
  fs::remove_all(base);
}
BENCHMARK(BM_Fork10000Files_NewBranch)->Unit(benchmark::kMillisecond);

// A child layer that already holds a file: the same walk, one entry kept.
void BM_Fork10000Files_IntoNonEmptyLayer(benchmark::State& state) {
  quiet();
  const fs::path base = fresh_dir("merge");
  const fs::path parent = make_parent(base);
  CowManager cow(CowSettings{});
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path child = base / fmt::format("child{}", n++);
    fs::create_directories(child / "short-term");
    std::ofstream(child / "short-term" / "own") << "y";
    state.ResumeTiming();
    auto r = cow.fork_layers(parent, child, kLayers);
    if (!r || r->symlinks_created != kFiles) state.SkipWithError("fork failed");
    state.PauseTiming();
    fs::remove_all(child);
    state.ResumeTiming();
  }
  fs::remove_all(base);
}
BENCHMARK(BM_Fork10000Files_IntoNonEmptyLayer)->Unit(benchmark::kMillisecond);

// A fork of a fork: each of the parent's entries is a link, resolved to the
// first branch's file so that links never chain.
void BM_Fork10000Files_FromForkedBranch(benchmark::State& state) {
  quiet();
  const fs::path base = fresh_dir("refork");
  const fs::path first = make_parent(base);
  const fs::path middle = base / "middle";
  CowManager cow(CowSettings{});
  if (!cow.fork_layers(first, middle, kLayers)) std::abort();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path child = base / fmt::format("child{}", n++);
    state.ResumeTiming();
    auto r = cow.fork_layers(middle, child, kLayers);
    if (!r || r->symlinks_created != kFiles) state.SkipWithError("fork failed");
    state.PauseTiming();
    fs::remove_all(child);
    state.ResumeTiming();
  }
  fs::remove_all(base);
}
BENCHMARK(BM_Fork10000Files_FromForkedBranch)->Unit(benchmark::kMillisecond);

// The whole creation of a branch forked from a parent whose short-term
// layer holds kFiles files: built in a staging directory, synced, renamed
// into place, recorded in the graph (the fork above plus what makes it
// crash-safe and durable).
void BM_CreateForkedBranch10000Files(benchmark::State& state) {
  quiet();
  const fs::path root = fresh_dir("create");
  ParallelContextConfig c = config_at(root);
  c.cleanup_on_abort = true;
  auto m = ParallelContextManager::open(c);
  if (!m) std::abort();
  auto parent = m->create_branch("parent", "main");
  if (!parent) std::abort();
  const std::string parent_id = (*parent)->branch_id;
  for (int i = 0; i < kFiles; ++i) std::ofstream((*parent)->short_term_dir / fmt::format("f{:05}", i)) << "x";
  for (auto _ : state) {
    auto b = m->create_branch("child", parent_id);
    if (!b) state.SkipWithError("create failed");
    state.PauseTiming();
    if (!m->abort_branch((*b)->branch_id)) state.SkipWithError("abort failed");
    state.ResumeTiming();
  }
  fs::remove_all(root);
}
BENCHMARK(BM_CreateForkedBranch10000Files)->Unit(benchmark::kMillisecond);

// For contrast: the deep-copy fallback.
void BM_Fork10000Files_DeepCopy(benchmark::State& state) {
  quiet();
  const fs::path base = fresh_dir("copy");
  const fs::path parent = make_parent(base);
  CowManager cow(CowSettings{});
  int n = 0;
  for (auto _ : state) {
    const fs::path child = base / fmt::format("child{}", n++);
    for (auto layer : kLayers) {
      if (!cow.fork_with_copy(parent, child, layer)) state.SkipWithError("copy failed");
    }
    state.PauseTiming();
    fs::remove_all(child);
    state.ResumeTiming();
  }
  fs::remove_all(base);
}
BENCHMARK(BM_Fork10000Files_DeepCopy)->Unit(benchmark::kMillisecond);

// The context admission sidecar: open a fresh store, create a branch from
// main, abort it with clean-up, count active branches, remove the store.
void BM_CreateAbortRemoveCycle(benchmark::State& state) {
  quiet();
  const fs::path base = fresh_dir("cycle");
  int n = 0;
  for (auto _ : state) {
    const fs::path root = base / fmt::format("{:016x}", n++);
    ParallelContextConfig c = config_at(root);
    c.cleanup_on_abort = true;
    {
      auto m = ParallelContextManager::open(c);
      if (!m) state.SkipWithError("open failed");
      auto b = m->create_branch("context-0123456789ab", "main");
      if (!b) state.SkipWithError("create failed");
      if (!m->abort_branch((*b)->branch_id)) state.SkipWithError("abort failed");
      benchmark::DoNotOptimize(m->active_branches().size());
    }
    fs::remove_all(root);
  }
  fs::remove_all(base);
}
BENCHMARK(BM_CreateAbortRemoveCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
