#include "context/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include <fmt/format.h>

#include "core/fd_io.h"

namespace pellrun::context {
namespace fs = std::filesystem;
namespace {

// One copy buffer: a few system calls for a typical layer file.
constexpr std::size_t kCopyChunkBytes = 65536;

fs::path temp_path_for(const fs::path& target) {
  static std::atomic<std::uint64_t> counter{0};
  fs::path tmp = target;
  tmp += fmt::format(".tmp.{}.{}", static_cast<long>(::getpid()), counter.fetch_add(1));
  return tmp;
}


}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    (void)close();
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() { (void)close(); }

int UniqueFd::release() noexcept {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

std::error_code UniqueFd::close() noexcept {
  if (fd_ < 0) return {};
  const int fd = release();
  // Linux releases the descriptor even when close reports an error, so it
  // is never retried.
  return ::close(fd) == 0 ? std::error_code() : last_os_error();
}

std::error_code last_os_error() noexcept { return {errno, std::system_category()}; }

std::expected<std::string, std::error_code> read_file(const fs::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(last_os_error());
  std::string out;
  struct stat st {};
  if (::fstat(fd.get(), &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  if (const int err = core::read_all(fd.get(), out)) return std::unexpected(std::error_code(err, std::system_category()));
  return out;
}

std::expected<void, std::error_code> replace_file(const fs::path& target, std::string_view data) {
  const fs::path tmp = temp_path_for(target);
  UniqueFd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!fd.valid()) return std::unexpected(last_os_error());
  auto fail = [&](std::error_code ec) -> std::expected<void, std::error_code> {
    ::unlink(tmp.c_str());
    return std::unexpected(ec);
  };
  if (const int err = core::write_all(fd.get(), data)) return fail(std::error_code(err, std::system_category()));
  if (auto ec = fd.close()) return fail(ec);
  if (::rename(tmp.c_str(), target.c_str()) != 0) return fail(last_os_error());
  return {};
}

std::expected<void, std::error_code> copy_file_replacing(const fs::path& source, const fs::path& target) {
  const fs::path tmp = temp_path_for(target);
  std::error_code ec;
  fs::copy_file(source, tmp, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return std::unexpected(ec);
  }
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    const std::error_code err = last_os_error();
    fs::remove(tmp, ec);
    return std::unexpected(err);
  }
  return {};
}

std::expected<void, std::error_code> make_dirs(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return std::unexpected(ec);
  return {};
}

bool path_exists(const fs::path& path) noexcept {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::expected<std::vector<DirEntry>, std::error_code> list_dir(int dir_fd) {
  const int dup_fd = ::fcntl(dir_fd, F_DUPFD_CLOEXEC, 0);
  if (dup_fd < 0) return std::unexpected(last_os_error());
  DIR* dir = ::fdopendir(dup_fd);
  if (dir == nullptr) {
    const std::error_code ec = last_os_error();
    ::close(dup_fd);
    return std::unexpected(ec);
  }
  // The duplicate shares the position with `dir_fd`: start from the top.
  ::rewinddir(dir);
  std::vector<DirEntry> out;
  std::error_code ec;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (e == nullptr) {
      if (errno != 0) ec = last_os_error();
      break;
    }
    const std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    out.push_back(DirEntry{std::string(name), e->d_type});
  }
  ::closedir(dir);
  if (ec) return std::unexpected(ec);
  return out;
}

unsigned char entry_type(int dir_fd, const DirEntry& entry) noexcept {
  if (entry.type != DT_UNKNOWN) return entry.type;
  struct stat st {};
  if (::fstatat(dir_fd, entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
  return static_cast<unsigned char>(IFTODT(st.st_mode));
}

std::error_code copy_contents(int in, int out) noexcept {
  char buf[kCopyChunkBytes];
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_os_error();
    }
    if (n == 0) return {};
    if (const int err = core::write_all(out, std::string_view(buf, static_cast<std::size_t>(n)))) {
      return {err, std::system_category()};
    }
  }
}

}  // namespace pellrun::context
