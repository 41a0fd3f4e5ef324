// Context store costs: opening a store with 1,000 branches, forking a layer
// of 10,000 files (into a new branch, into a layer that already holds a
// file, from a branch that is itself a fork, or deep-copied), creating a
// branch by a fork of such a layer through the manager, and the
// create-abort-remove cycle of the solve driver's context admission.
//
// Recorded on the development machine (8 cores shared with other builds,
// load about 20; ext4 on a virtual disk), medians of 5 interleaved runs: the
// linked fork of a 10,000-file layer into a new branch (a real tree with one
// link per file) takes 190 ms, where the 10,000 symlinkat calls alone (the
// floor) take 167 ms, so the walk, registry and log add about 2 us per file;
// from a forked branch (10,000 links resolved) 230 ms; the deep copy 431 ms.
// A whole forked-branch creation through the manager (staging, tree sync,
// rename, graph) takes 300 ms, the admission cycle 138 ms: each sync of a
// file or directory costs a few milliseconds on that disk, and a cycle
// makes about twenty.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The floor under the fork: the same 10,000 links made by one symlinkat
// each into an open directory, with no listing, walk, registry or log.
void BM_Link10000Files_Floor(benchmark::State& state) {
  quiet();
  const fs::path base = fresh_dir("floor");
  const fs::path parent = make_parent(base);
  std::vector<std::string> names;
  std::vector<std::string> contents;
  for (int i = 0; i < kFiles; ++i) {
    names.push_back(fmt::format("f{:05}", i));
    contents.push_back((fs::canonical(parent / "short-term") / names.back()).native());
  }
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path child = base / fmt::format("child{}", n++);
    fs::create_directories(child / "short-term");
    const int dir = ::open((child / "short-term").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    state.ResumeTiming();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (::symlinkat(contents[i].c_str(), dir, names[i].c_str()) != 0) state.SkipWithError("link failed");
    }
    state.PauseTiming();
    ::close(dir);
    fs::remove_all(child);
    state.ResumeTiming();
  }
  fs::remove_all(base);
}
BENCHMARK(BM_Link10000Files_Floor)->Unit(benchmark::kMillisecond);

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
