// Helpers shared by the store's tests: temporary directories, captured log
// events (support/log_capture.h), and a storage back end that counts and
// fails calls on request.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "filekv/log.h"
#include "filekv/storage.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace pellrun::filekv::testing {

using test_support::LogCapture;
using test_support::slurp;
using test_support::TempDir;

// A fresh directory in memory (/dev/shm) when the system has one, else a
// TempDir on disk; removed afterwards with everything in it. For tests whose
// files need to outlive only their process, not the machine: a sync there
// returns at once instead of waiting for a disk that other work keeps busy.
// `prefix` starts the directory's name.
class ScratchDir {
 public:
  explicit ScratchDir(std::string_view prefix) {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) {
      std::string pattern = "/dev/shm/" + std::string(prefix) + "-XXXXXX";
      if (::mkdtemp(pattern.data()) != nullptr) memory_ = pattern;
    }
    if (memory_.empty()) disk_.emplace(prefix);
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!memory_.empty()) std::filesystem::remove_all(memory_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::filesystem::path path() const { return memory_.empty() ? disk_->path() : memory_; }

 private:
  std::filesystem::path memory_;
  std::optional<TempDir> disk_;
};

inline std::vector<std::string> list_names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(dir)) return names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Counts calls per kind and fails chosen ones. A failing write may first
// write half of its bytes, as a short write before an error would.
struct FaultPlan {
  std::atomic<long> fail_write_at{-1};  // 0-based index of the write_all call to fail
  std::atomic<long> fail_sync_at{-1};
  std::atomic<long> fail_create_at{-1};
  std::atomic<bool> partial_write{false};
  std::atomic<bool> fail_all_writes_after{false};  // once one failed, fail every later one
  std::atomic<long> writes{0};
  std::atomic<long> flushes{0};
  std::atomic<long> syncs{0};
  std::atomic<long> creates{0};
  std::atomic<long> opens{0};
  std::atomic<bool> tripped{false};
};

class FaultyFile final : public StorageFile {
 public:
  FaultyFile(std::unique_ptr<StorageFile> inner, std::shared_ptr<FaultPlan> plan)
      : inner_(std::move(inner)), plan_(std::move(plan)) {}
  IoResult<> write_all(std::string_view data) override {
    long n = plan_->writes++;
    if (n == plan_->fail_write_at || (plan_->fail_all_writes_after && plan_->tripped)) {
      plan_->tripped = true;
      if (plan_->partial_write && data.size() > 1) (void)inner_->write_all(data.substr(0, data.size() / 2));
      return std::unexpected(IoError::from_errno(EIO, "injected write failure"));
    }
    return inner_->write_all(data);
  }
  IoResult<> flush() override {
    ++plan_->flushes;
    return inner_->flush();
  }
  IoResult<> sync() override {
    long n = plan_->syncs++;
    if (n == plan_->fail_sync_at) {
      plan_->tripped = true;
      return std::unexpected(IoError::from_errno(EIO, "injected sync failure"));
    }
    return inner_->sync();
  }
  IoResult<std::uint64_t> length() override { return inner_->length(); }
  int native_handle() const override { return inner_->native_handle(); }

 private:
  std::unique_ptr<StorageFile> inner_;
  std::shared_ptr<FaultPlan> plan_;
};

class FaultyStorage final : public StorageBackend {
 public:
  explicit FaultyStorage(std::shared_ptr<FaultPlan> plan)
      : inner_(make_posix_storage()), plan_(std::move(plan)) {}
  IoResult<std::unique_ptr<StorageFile>> create(const Path& path) override {
    if (plan_->creates++ == plan_->fail_create_at) {
      return std::unexpected(IoError::from_errno(ENOSPC, "injected create failure"));
    }
    return wrap(inner_->create(path));
  }
  IoResult<std::unique_ptr<StorageFile>> open(const Path& path, bool r, bool w, bool c) override {
    ++plan_->opens;
    return wrap(inner_->open(path, r, w, c));
  }
  IoResult<> ensure_dir(const Path& p) override { return inner_->ensure_dir(p); }
  IoResult<> rename(const Path& a, const Path& b) override { return inner_->rename(a, b); }
  bool exists(const Path& p) override { return inner_->exists(p); }
  IoResult<std::uint64_t> file_size(const Path& p) override { return inner_->file_size(p); }
  IoResult<> sync_dir(const Path& p) override { return inner_->sync_dir(p); }
  MemoryMapper* memory_mapper() override { return inner_->memory_mapper(); }
  IoResult<std::string> read_file(const Path& p) override { return inner_->read_file(p); }
  IoResult<> truncate(const Path& p, std::uint64_t n) override { return inner_->truncate(p, n); }
  IoResult<> remove(const Path& p) override { return inner_->remove(p); }
  IoResult<std::vector<std::string>> list_dir(const Path& d) override { return inner_->list_dir(d); }

 private:
  IoResult<std::unique_ptr<StorageFile>> wrap(IoResult<std::unique_ptr<StorageFile>> f) {
    if (!f) return f;
    return std::unique_ptr<StorageFile>(std::make_unique<FaultyFile>(std::move(*f), plan_));
  }
  std::shared_ptr<StorageBackend> inner_;
  std::shared_ptr<FaultPlan> plan_;
};

}  // namespace pellrun::filekv::testing
