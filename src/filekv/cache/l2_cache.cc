/*
 * Stores values one after another in a shared file mapping and finds them through an index held in
 * memory. A put reserves its range under index_mutex_, copies the bytes without that mutex, then
 * publishes the record, so a get cannot see a range before it is filled. Each object starts with
 * an empty index and writes from offset 0, so values left in a reused file are not found again.
 */
#include "filekv/cache/l2_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "filekv/log.h"

namespace pellrun::filekv {

std::expected<std::shared_ptr<L2Cache>, IoError> L2Cache::open(const Path& path, std::uint64_t capacity,
                                                              WriteBack write_back) {
  if (capacity == 0) return std::unexpected(IoError(IoError::Kind::InvalidInput, 0, "L2 cache capacity is 0"));
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return std::unexpected(IoError::from_errno(errno, "open " + path.string()));
  // The file must cover the whole mapping, since touching pages past its end raises SIGBUS. A
  // longer existing file is cut to capacity.
  if (::ftruncate(fd, static_cast<off_t>(capacity)) != 0) {
    IoError e = IoError::from_errno(errno, "size " + path.string());
    ::close(fd);
    return std::unexpected(e);
  }
  void* addr = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  // Built before close, which may change errno; it is used only if mmap failed.
  IoError map_error = IoError::from_errno(errno, "mmap " + path.string());
  ::close(fd);  // the mapping keeps the file
  if (addr == MAP_FAILED) return std::unexpected(map_error);
  std::shared_ptr<L2Cache> cache(new L2Cache());
  cache->path_ = path;
  cache->base_ = static_cast<char*>(addr);
  cache->size_ = capacity;
  cache->write_back_ = write_back ? std::move(write_back) : WriteBack([](void* a, std::size_t n) {
    return ::msync(a, n, MS_ASYNC) == 0 ? 0 : errno;
  });
  cache->stats_ = std::make_shared<Stats>();
  return cache;
}

L2Cache::~L2Cache() {
  if (base_ == nullptr) return;
  int rc = 0;
  {
    std::shared_lock lock(map_lock_);
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // msync needs a page-aligned start, so the address is rounded down and the length grows by the
    // same amount: with 4096-byte pages, 8292 becomes 8192 and 100 bytes are added.
    auto start = reinterpret_cast<std::uintptr_t>(base_) & ~(page - 1);
    rc = write_back_(reinterpret_cast<void*>(start), size_ + (reinterpret_cast<std::uintptr_t>(base_) - start));
  }
  if (rc != 0) {
    log::emit(log::Level::Warn, log::kL2CacheTarget,
              fmt::format("Failed to flush L2 cache on drop: {}", IoError::from_errno(rc, "msync").display()));
  }
  ::munmap(base_, size_);
}

bool L2Cache::put(std::string_view key, std::string_view value) {
  std::uint64_t offset = 0;
  {
    std::lock_guard lock(index_mutex_);
    // write_pos_ never passes size_, so the subtraction cannot wrap, as adding the sizes could.
    // With 100 bytes and write_pos_ at 90, a 10-byte value fits and an 11-byte one is refused.
    if (value.size() > size_ - write_pos_) {
      ++stats_->rejected;
      return false;
    }
    offset = write_pos_;
    write_pos_ += value.size();
    ++stats_->puts;
  }
  {
    std::shared_lock lock(map_lock_);
    std::memcpy(base_ + offset, value.data(), value.size());
  }
  std::lock_guard lock(index_mutex_);
  // A repeated key now points to its new range; the old bytes stay behind, as write_pos_ never
  // moves back.
  index_.insert_or_assign(std::string(key), Record{offset, value.size(), stats_->puts});
  return true;
}

std::optional<std::string> L2Cache::get(std::string_view key) const {
  Record rec{};
  {
    std::lock_guard lock(index_mutex_);
    auto it = index_.find(std::string(key));
    if (it == index_.end()) return std::nullopt;
    rec = it->second;
  }
  // The bytes can be read without index_mutex_ because a published range is not written again.
  std::shared_lock lock(map_lock_);
  return std::string(base_ + rec.offset, rec.length);
}

}  // namespace pellrun::filekv
