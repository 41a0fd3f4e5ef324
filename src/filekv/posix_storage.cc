/*
 * Carries file and directory work out through direct system calls and hands failures back as
 * IoError values rather than exceptions. The storage object opens paths and wraps the descriptors
 * in file objects, which own them and close them on destruction; calls that need a descriptor only
 * briefly open and close it themselves. A mapper turns an open file into a read-only memory view
 * that unmaps itself. Writes go straight to the kernel, so data is durable only after sync, and a
 * new or renamed name only after sync_dir on its directory.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "core/fd_io.h"
#include "filekv/storage.h"

namespace pellrun::filekv {

namespace {

// The default argument is evaluated at the call, so errno is captured before the formatting here
// can change it. Call this right after the failing system call, or pass a code saved earlier.
IoError os_error(std::string_view op, const Path& path, int code = errno) {
  return IoError::from_errno(code, fmt::format("{} {}", op, path.string()));
}

// Owns fd_ from construction until the destructor closes it; copying is deleted because two owners
// would close the same descriptor twice.
class PosixFile final : public StorageFile {
 public:
  PosixFile(int fd, Path path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFile() override { ::close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  IoResult<> write_all(std::string_view data) override {
    // The helper returns the error number, 0 meaning success, so the code is passed on explicitly
    // instead of being read from errno.
    if (const int err = core::write_all(fd_, data)) return std::unexpected(os_error("write", path_, err));
    return {};
  }
  IoResult<> flush() override { return {}; }  // nothing is buffered here
  IoResult<> sync() override {
    // fdatasync also writes the metadata needed to read the data back, such as a grown file size,
    // but may leave out timestamps.
    if (::fdatasync(fd_) != 0) return std::unexpected(os_error("sync", path_));
    return {};
  }
  IoResult<std::uint64_t> length() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return std::unexpected(os_error("stat", path_));
    return static_cast<std::uint64_t>(st.st_size);
  }
  int native_handle() const override { return fd_; }

 private:
  int fd_;
  Path path_;
};

class PosixMapping final : public Mapping {
 public:
  PosixMapping(void* addr, std::size_t size) : addr_(addr), size_(size) {}
  ~PosixMapping() override {
    // An empty file is represented by a null address with size 0, which was never mapped and must
    // not reach munmap.
    if (addr_ != nullptr) ::munmap(addr_, size_);
  }
  PosixMapping(const PosixMapping&) = delete;
  PosixMapping& operator=(const PosixMapping&) = delete;
  std::string_view bytes() const override { return {static_cast<const char*>(addr_), size_}; }

 private:
  void* addr_;
  std::size_t size_;
};

class PosixMapper final : public MemoryMapper {
 public:
  IoResult<std::shared_ptr<Mapping>> map(StorageFile& file) override {
    int fd = file.native_handle();
    if (fd < 0) return std::unexpected(IoError::other("file has no descriptor to map"));
    auto len = file.length();
    if (!len) return std::unexpected(len.error());
    // mmap rejects a length of 0, so an empty file gets a mapping object with no memory behind it
    // and bytes() yields an empty view.
    if (*len == 0) return std::shared_ptr<Mapping>(std::make_shared<PosixMapping>(nullptr, 0));
    // The mapping covers the length read just above; bytes appended later are outside it and need
    // a new map call. It stays valid after the descriptor is closed, so the file object need not
    // outlive it.
    void* addr = ::mmap(nullptr, *len, PROT_READ, MAP_SHARED, fd, 0);
    if (addr == MAP_FAILED) return std::unexpected(IoError::from_errno(errno, "mmap"));
    return std::shared_ptr<Mapping>(std::make_shared<PosixMapping>(addr, *len));
  }
};

class PosixStorage final : public StorageBackend {
 public:
  IoResult<std::unique_ptr<StorageFile>> create(const Path& path) override {
    // O_TRUNC discards what an existing file held, unlike open() below, which keeps the contents.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return std::unexpected(os_error("create", path));
    return std::unique_ptr<StorageFile>(std::make_unique<PosixFile>(fd, path));
  }
  IoResult<std::unique_ptr<StorageFile>> open(const Path& path, bool read, bool write,
                                              bool create) override {
    int flags = O_CLOEXEC;
    if (read && write) {
      // With O_APPEND the kernel places every write at the current end of file, so reopening an
      // existing file adds to it and cannot overwrite its start.
      flags |= O_RDWR | O_APPEND;
    } else if (write) {
      flags |= O_WRONLY | O_APPEND;
    } else {
      // Also taken when neither read nor write is asked for.
      flags |= O_RDONLY;
    }
    if (create) flags |= O_CREAT;
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return std::unexpected(os_error("open", path));
    return std::unique_ptr<StorageFile>(std::make_unique<PosixFile>(fd, path));
  }
  IoResult<> ensure_dir(const Path& path) override {
    std::error_code ec;
    // Creates missing parents too, and a directory that already exists is no error.
    std::filesystem::create_directories(path, ec);
    if (ec) return std::unexpected(IoError(IoError::Kind::Os, ec.value(),
                                           fmt::format("create directory {}: {}", path.string(), ec.message())));
    return {};
  }
  IoResult<> rename(const Path& from, const Path& to) override {
    // Replaces an existing file at the target in one step, so another process sees either the old
    // or the new one there.
    if (::rename(from.c_str(), to.c_str()) != 0) return std::unexpected(os_error("rename", from));
    return {};
  }
  bool exists(const Path& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
  }
  IoResult<std::uint64_t> file_size(const Path& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::unexpected(os_error("stat", path));
    return static_cast<std::uint64_t>(st.st_size);
  }
  IoResult<> sync_dir(const Path& path) override {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(os_error("open directory", path));
    int rc = ::fsync(fd);
    // close may overwrite errno, so the value left by fsync is kept across it and put back for
    // os_error.
    int saved = errno;
    ::close(fd);
    if (rc != 0) {
      errno = saved;
      return std::unexpected(os_error("sync directory", path));
    }
    return {};
  }
  // The mapper is a member, so the pointer is valid only while this storage object lives.
  MemoryMapper* memory_mapper() override { return &mapper_; }

  IoResult<std::string> read_file(const Path& path) override {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(os_error("open", path));
    std::string out;
    if (const int err = core::read_all(fd, out)) {
      ::close(fd);
      return std::unexpected(os_error("read", path, err));
    }
    ::close(fd);
    return out;
  }
  IoResult<> truncate(const Path& path, std::uint64_t size) override {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(os_error("open", path));
    // The fsync runs only if the resize succeeded, and success is reported only after both. A size
    // beyond the current end extends the file with zero bytes.
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0 || ::fsync(fd) != 0) {
      // Built before the close, while errno still belongs to the failed call.
      auto err = os_error("truncate", path);
      ::close(fd);
      return std::unexpected(err);
    }
    ::close(fd);
    return {};
  }
  IoResult<> remove(const Path& path) override {
    if (::unlink(path.c_str()) != 0) return std::unexpected(os_error("remove", path));
    return {};
  }
  IoResult<std::vector<std::string>> list_dir(const Path& dir) override {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) {
      // A missing directory counts as an empty one, so callers can list before anything was
      // created.
      if (errno == ENOENT) return names;
      return std::unexpected(os_error("list", dir));
    }
    while (dirent* e = ::readdir(d)) {
      std::string_view name = e->d_name;
      // Names come in the order the directory yields them, unsorted and without the directory
      // path, and subdirectories are included.
      if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(d);
    return names;
  }

 private:
  PosixMapper mapper_;
};

}  // namespace

std::shared_ptr<StorageBackend> make_posix_storage() { return std::make_shared<PosixStorage>(); }

}  // namespace pellrun::filekv
