#include "context/file_io.h"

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

std::error_code last_error() { return {errno, std::system_category()}; }

fs::path temp_path_for(const fs::path& target) {
  static std::atomic<std::uint64_t> counter{0};
  fs::path tmp = target;
  tmp += fmt::format(".tmp.{}.{}", static_cast<long>(::getpid()), counter.fetch_add(1));
  return tmp;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now; the error of close is reported.
  std::error_code close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? std::error_code() : last_error();
  }

 private:
  int fd_;
};

}  // namespace

std::expected<std::string, std::error_code> read_file(const fs::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::unexpected(last_error());
  std::string out;
  struct stat st {};
  if (::fstat(fd.get(), &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  if (const int err = core::read_all(fd.get(), out)) return std::unexpected(std::error_code(err, std::system_category()));
  return out;
}

std::expected<void, std::error_code> replace_file(const fs::path& target, std::string_view data) {
  const fs::path tmp = temp_path_for(target);
  Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) return std::unexpected(last_error());
  auto fail = [&](std::error_code ec) -> std::expected<void, std::error_code> {
    ::unlink(tmp.c_str());
    return std::unexpected(ec);
  };
  if (const int err = core::write_all(fd.get(), data)) return fail(std::error_code(err, std::system_category()));
  if (auto ec = fd.close()) return fail(ec);
  if (::rename(tmp.c_str(), target.c_str()) != 0) return fail(last_error());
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
    const std::error_code err = last_error();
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

}  // namespace pellrun::context
