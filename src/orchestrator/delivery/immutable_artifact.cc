#include "orchestrator/delivery/immutable_artifact.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include "context/error.h"
#include "context/file_io.h"
#include "core/fd_io.h"

namespace pellrun::orchestrator {

namespace {

namespace fs = std::filesystem;

// Read and write permission for everyone, narrowed by the umask.
constexpr mode_t kArtifactMode = 0666;
// The most of the target's name a temporary name repeats, so that the
// temporary name stays within the usual 255-byte limit whenever the
// target's name does.
constexpr std::size_t kTempNameStemBytes = 200;

fs::path temp_path_for(const fs::path& target) {
  static std::atomic<std::uint64_t> counter{0};
  const std::string stem = target.filename().string().substr(0, kTempNameStemBytes);
  const std::string name = fmt::format(".{}.tmp.{}.{}", stem, static_cast<long>(::getpid()),
                                       counter.fetch_add(1, std::memory_order_relaxed));
  return target.parent_path() / name;
}

fs::path directory_of(const fs::path& target) {
  fs::path dir = target.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

std::string os_text(int err) { return context::io_error_text(std::error_code(err, std::system_category())); }

std::string failure(std::string_view step, const fs::path& target, int err) {
  return fmt::format("{} immutable artifact {}: {}", step, target.string(), os_text(err));
}

// Publishes `from` under `to` unless `to` exists; 0 or the errno (EEXIST
// when `to` exists). `from` is gone afterwards only on success.
int publish_no_replace(const fs::path& from, const fs::path& to) noexcept {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // No RENAME_NOREPLACE on this file system: a hard link refuses an
  // existing name just the same.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

std::expected<void, std::string> write_immutable_artifact(const fs::path& path, std::string_view bytes) {
  // An existing artifact is refused before anything is written; the
  // publication below refuses one that appears meanwhile.
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) == 0) return std::unexpected(failure("create", path, EEXIST));

  const fs::path temp = temp_path_for(path);
  context::UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kArtifactMode));
  if (!fd.valid()) return std::unexpected(failure("create", path, errno));
  auto abandon = [&](std::string text) -> std::expected<void, std::string> {
    (void)fd.close();
    ::unlink(temp.c_str());
    return std::unexpected(std::move(text));
  };
  if (const int err = core::write_all(fd.get(), bytes)) return abandon(failure("write", path, err));
  if (const int err = core::sync_all(fd.get())) return abandon(failure("sync", path, err));
  if (std::error_code ec = fd.close()) return abandon(failure("write", path, ec.value()));
  if (const int err = publish_no_replace(temp, path)) {
    ::unlink(temp.c_str());
    return std::unexpected(failure("create", path, err));
  }
  if (auto synced = context::sync_dir(directory_of(path)); !synced) {
    return std::unexpected(failure("sync", path, synced.error().value()));
  }
  return {};
}

}  // namespace pellrun::orchestrator
