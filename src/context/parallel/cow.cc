#include "context/parallel/cow.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "context/file_io.h"
#include "context/log.h"
#include "context/path_text.h"

namespace pellrun::context {
namespace fs = std::filesystem;
namespace {

using log::kCowTarget;
using log::Level;

constexpr int kDirOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Directories are made with these bits before the umask.
constexpr mode_t kDirMode = 0777;

std::string last_component(const fs::path& p) {
  fs::path name = p.filename();
  if (name.empty()) name = p.parent_path().filename();  // "dir/" has an empty filename
  return name.empty() ? std::string("unknown") : plain_path(name);
}

fs::path absolute_or_same(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  return ec ? p : a;
}

// The absolute, lexically normal text of a directory path, without a
// trailing separator: the prefix of the registry's keys.
std::string dir_text(const fs::path& p) {
  std::string text = absolute_or_same(p).lexically_normal().native();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string join(std::string_view dir, std::string_view name) {
  std::string out;
  out.reserve(dir.size() + 1 + name.size());
  out.append(dir);
  if (out.empty() || out.back() != '/') out.push_back('/');
  out.append(name);
  return out;
}

// The components of a layer path, "." and empty ones dropped; nullopt when
// it is absolute or has a ".." component.
std::optional<std::vector<std::string>> layer_components(std::string_view layer_path) {
  if (layer_path.starts_with('/')) return std::nullopt;
  std::vector<std::string> out;
  while (!layer_path.empty()) {
    const std::size_t slash = layer_path.find('/');
    const std::string_view part = layer_path.substr(0, slash);
    layer_path = slash == std::string_view::npos ? std::string_view() : layer_path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    out.emplace_back(part);
  }
  return out;
}

// Makes `name` in the open directory `parent` a directory (an existing one
// is kept) and opens it, never through a link.
std::expected<UniqueFd, std::error_code> make_and_open_dir(int parent, const char* name) {
  if (::mkdirat(parent, name, kDirMode) != 0 && errno != EEXIST) return std::unexpected(last_os_error());
  UniqueFd fd(::openat(parent, name, kDirOpenFlags));
  if (!fd.valid()) return std::unexpected(last_os_error());
  return fd;
}

// Where the link `name` in the open directory `dir` (whose absolute text is
// `dir_path`) resolves, and whether that is a directory; nullopt for a
// dangling link and for anything but a regular file or a directory. A
// link's absolute content that is itself no link is taken as it stands
// (the links of earlier forks are of that kind); anything else is resolved
// to its end.
struct Resolved {
  std::string path;
  bool is_dir = false;
};
std::optional<Resolved> resolve_link(int dir, const std::string& dir_path, const std::string& name) {
  char buf[PATH_MAX];
  const ssize_t n = ::readlinkat(dir, name.c_str(), buf, sizeof buf);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return std::nullopt;
  std::string content(buf, static_cast<std::size_t>(n));
  struct stat st {};
  if (content.front() == '/' && ::lstat(content.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
    return Resolved{std::move(content), S_ISDIR(st.st_mode)};
  }
  const std::string full = content.front() == '/' ? content : join(dir_path, content);
  std::unique_ptr<char, decltype(&::free)> real(::realpath(full.c_str(), nullptr), &::free);
  if (!real || ::stat(real.get(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return std::nullopt;
  return Resolved{std::string(real.get()), S_ISDIR(st.st_mode)};
}

// Copies a file into the open directory `dst` as `name` (contents and
// permission bits), never writing through a link there.
std::error_code copy_into(int src_fd, int dst, const std::string& name) {
  struct stat st {};
  if (::fstat(src_fd, &st) != 0) return last_os_error();
  const mode_t mode = st.st_mode & 07777;
  UniqueFd out(::openat(dst, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode | S_IWUSR));
  if (!out.valid()) return last_os_error();
  if (std::error_code ec = copy_contents(src_fd, out.get())) return ec;
  if (::fchmod(out.get(), mode) != 0) return last_os_error();
  return out.close();
}

// The operating system's link step.
std::error_code symlink_at(const std::string& content, int dir_fd, const std::string& name) {
  if (::symlinkat(content.c_str(), dir_fd, name.c_str()) == 0) return {};
  return last_os_error();
}

// One directory level of a linked fork.
struct ForkLevel {
  UniqueFd src;                  // the parent's directory
  UniqueFd dst;                  // the child's directory
  std::vector<DirEntry> entries;  // the parent's, listed on entry
  std::size_t next = 0;
  std::string layer;     // layer path of this level, "short-term/d"
  std::string src_path;  // absolute text of the parent's directory: link contents start with it
  std::string dst_path;  // absolute text of the child's directory: registry keys start with it
  std::uint64_t count = 0;
};

}  // namespace

std::string_view platform_name(Platform p) noexcept {
  switch (p) {
    case Platform::Linux: return "Linux";
    case Platform::MacOS: return "MacOS";
    case Platform::Windows: return "Windows";
    case Platform::Unknown: return "Unknown";
  }
  return "Unknown";
}

Platform build_platform() noexcept {
#if defined(__linux__)
  return Platform::Linux;
#elif defined(__APPLE__)
  return Platform::MacOS;
#elif defined(_WIN32)
  return Platform::Windows;
#else
  return Platform::Unknown;
#endif
}

CowManager::CowManager(CowSettings settings) : CowManager(settings, symlink_at) {}

CowManager::CowManager(CowSettings settings, LinkMaker make_link)
    : settings_(settings),
      platform_(build_platform()),
      make_link_(make_link ? std::move(make_link) : LinkMaker(symlink_at)) {
  log::line(Level::Info, kCowTarget, "Creating CowManager: platform={}, use_symlinks={}", platform_name(platform_),
            settings_.use_symlinks);
}

void CowManager::record(std::string link, std::string source) {
  Recorded entry{std::move(source), core::utc_now()};
  std::unique_lock lock(registry_mutex_);
  registry_.insert_or_assign(std::move(link), std::move(entry));
}

void CowManager::rename_recorded(const fs::path& from, const fs::path& to) {
  const std::string prefix = dir_text(from) + '/';
  const std::string replacement = dir_text(to) + '/';
  std::unique_lock lock(registry_mutex_);
  std::vector<decltype(registry_)::node_type> moved;
  for (auto it = registry_.lower_bound(prefix); it != registry_.end() && it->first.starts_with(prefix);) {
    moved.push_back(registry_.extract(it++));
  }
  for (auto& node : moved) {
    node.key().replace(0, prefix.size(), replacement);
    registry_.insert(std::move(node));
  }
}

std::size_t CowManager::registry_size() const {
  std::shared_lock lock(registry_mutex_);
  return registry_.size();
}

std::optional<SymlinkRecord> CowManager::registry_entry(const fs::path& link) const {
  const std::string key = dir_text(link);
  std::shared_lock lock(registry_mutex_);
  auto it = registry_.find(key);
  if (it == registry_.end()) return std::nullopt;
  return SymlinkRecord{it->second.source, it->second.created_at, false};
}

std::expected<ForkResult, ErrorChain> CowManager::fork_layers(const fs::path& source_branch_dir,
                                                              const fs::path& target_branch_dir,
                                                              std::span<const std::string_view> layers) {
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t total = 0;
  for (std::string_view layer : layers) {
    auto n = symlink_layer(source_branch_dir, target_branch_dir, layer);
    if (!n) return std::unexpected(std::move(n.error()));
    total += *n;
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return ForkResult{
      .source = last_component(source_branch_dir),
      .target = last_component(target_branch_dir),
      .symlinks_created = total,
      .duration_ms = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()),
  };
}

std::expected<std::uint64_t, ErrorChain> CowManager::symlink_layer(const fs::path& source_branch_dir,
                                                                   const fs::path& target_branch_dir,
                                                                   std::string_view layer_path) {
  const std::string src_root = dir_text(source_branch_dir);
  const std::string dst_root = dir_text(target_branch_dir);
  const bool debug = log::enabled(Level::Debug);
  const bool info = log::enabled(Level::Info);
  // Messages name the layers under the branch directories as given (made
  // absolute); link contents use the parent's real directory.
  auto source_of = [&](std::string_view layer) { return fs::path(src_root) / layer; };
  auto target_of = [&](std::string_view layer) { return fs::path(dst_root) / layer; };
  auto target_error = [&](std::error_code ec, std::string_view layer) {
    return std::unexpected(ErrorChain::from_io(ec).context(
        fmt::format("Failed to create target layer directory: {}", quoted_path(target_of(layer)))));
  };
  auto traverse_error = [&](std::error_code ec, std::string_view layer) {
    return std::unexpected(ErrorChain::from_io(ec).context(
        fmt::format("Failed to traverse source layer for symlink fork: {}", quoted_path(source_of(layer)))));
  };

  const auto components = layer_components(layer_path);
  if (!components) return target_error(std::make_error_code(std::errc::invalid_argument), layer_path);
  if (!path_exists(source_of(layer_path))) {
    log::line(Level::Debug, kCowTarget, "Source layer does not exist: {}", quoted_path(source_of(layer_path)));
    return 0;
  }

  // The target layer: the branch directory as given, then each component
  // inside it made and opened without following links.
  if (auto made = make_dirs(dst_root); !made) return target_error(made.error(), layer_path);
  UniqueFd dst(::open(dst_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dst.valid()) return target_error(last_os_error(), layer_path);
  std::string dst_path = dst_root;
  for (const std::string& part : *components) {
    auto sub = make_and_open_dir(dst.get(), part.c_str());
    if (!sub) return target_error(sub.error(), layer_path);
    dst = std::move(*sub);
    dst_path = join(dst_path, part);
  }

  // The source layer may be a link made by an older store: its real
  // directory is listed and named by the links.
  UniqueFd src(::open(source_of(layer_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!src.valid()) return traverse_error(last_os_error(), layer_path);
  std::string src_path;
  {
    std::unique_ptr<char, decltype(&::free)> real(::realpath(source_of(layer_path).c_str(), nullptr), &::free);
    if (!real) return traverse_error(last_os_error(), layer_path);
    src_path = real.get();
  }
  auto top_entries = list_dir(src.get());
  if (!top_entries) return traverse_error(top_entries.error(), layer_path);

  const std::string src_plain = plain_path(src_root);
  const std::string dst_plain = plain_path(dst_root);
  std::vector<ForkLevel> stack;
  stack.push_back(ForkLevel{std::move(src), std::move(dst), std::move(*top_entries), 0, std::string(layer_path),
                            std::move(src_path), std::move(dst_path), 0});

  // Links `name` of the top level to `content`; copies from `open_source`
  // when no link can be made. Returns false with `error` set on failure.
  std::optional<ErrorChain> error;
  auto link_file = [&](ForkLevel& level, const std::string& name, const std::string& content, bool regular,
                       auto&& open_source) {
    const std::error_code link_ec = make_link_(content, level.dst.get(), name);
    if (!link_ec) {
      record(join(level.dst_path, name), content);
      ++level.count;
      if (debug) {
        log::line(Level::Debug, kCowTarget, "Created symlink: {} -> {}", quoted_path(join(level.dst_path, name)),
                  quoted_path(content));
      }
      return true;
    }
    if (link_ec == std::errc::file_exists) {  // the child already has an entry of that name
      ++level.count;
      if (debug) {
        log::line(Level::Debug, kCowTarget, "Created symlink: {} -> {}", quoted_path(join(level.dst_path, name)),
                  quoted_path(join(level.src_path, name)));
      }
      return true;
    }
    const std::string q = quoted_path(join(level.dst_path, name));
    const ErrorChain why = ErrorChain::from_io(link_ec).context(
        fmt::format("Failed to create symlink: {} -> {}", q, quoted_path(content)));
    log::line(Level::Warn, kCowTarget, "Failed to create symlink for {}: {}. Falling back to copy.", q, why.text());
    if (!regular) return true;  // a linked directory is not copied through
    UniqueFd in = open_source();
    const std::error_code copy_ec = in.valid() ? copy_into(in.get(), level.dst.get(), name) : last_os_error();
    if (copy_ec) {
      error = ErrorChain::from_io(copy_ec).context(fmt::format("Failed to copy file after symlink fallback: {} -> {}",
                                                               quoted_path(content), q));
      return false;
    }
    ++level.count;
    if (debug) log::line(Level::Debug, kCowTarget, "Copied file: {} -> {}", quoted_path(content), q);
    return true;
  };

  std::uint64_t total = 0;
  while (!stack.empty()) {
    ForkLevel& level = stack.back();
    if (level.next == level.entries.size()) {
      if (info) {
        log::line(Level::Info, kCowTarget, "Fork completed: {} -> {} (layer: {}), {} symlinks created", src_plain,
                  dst_plain, level.layer, level.count);
      }
      const std::uint64_t count = level.count;
      stack.pop_back();
      (stack.empty() ? total : stack.back().count) += count;
      continue;
    }
    const DirEntry& entry = level.entries[level.next++];
    const std::string& name = entry.name;
    switch (entry_type(level.src.get(), entry)) {
      case DT_DIR: {
        // A real directory: forked one level down into a real directory.
        std::string layer = fmt::format("{}/{}", level.layer, plain_path(name));
        auto sub_dst = make_and_open_dir(level.dst.get(), name.c_str());
        if (!sub_dst) return target_error(sub_dst.error(), layer);
        UniqueFd sub_src(::openat(level.src.get(), name.c_str(), kDirOpenFlags));
        if (!sub_src.valid()) return traverse_error(last_os_error(), layer);
        auto entries = list_dir(sub_src.get());
        if (!entries) return traverse_error(entries.error(), layer);
        ForkLevel next{std::move(sub_src), std::move(*sub_dst), std::move(*entries), 0, std::move(layer),
                       join(level.src_path, name), join(level.dst_path, name), 0};
        stack.push_back(std::move(next));  // `level` is not used after this
        break;
      }
      case DT_REG: {
        const std::string content = join(level.src_path, name);
        const bool ok = link_file(level, name, content, true, [&] {
          return UniqueFd(::openat(level.src.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        });
        if (!ok) return std::unexpected(std::move(*error));
        break;
      }
      case DT_LNK: {
        // Never descended into: linked to where it resolves.
        auto resolved = resolve_link(level.src.get(), level.src_path, name);
        if (!resolved) break;  // dangling
        const bool ok = link_file(level, name, resolved->path, !resolved->is_dir, [&] {
          return UniqueFd(::open(resolved->path.c_str(), O_RDONLY | O_CLOEXEC));
        });
        if (!ok) return std::unexpected(std::move(*error));
        break;
      }
      default:
        break;  // devices, sockets, pipes, entries gone meanwhile
    }
  }
  return total;
}

std::expected<std::uint64_t, ErrorChain> CowManager::fork_with_copy(const fs::path& source_branch_dir,
                                                                    const fs::path& target_branch_dir,
                                                                    std::string_view layer) const {
  const fs::path src_root = absolute_or_same(source_branch_dir);
  const fs::path dst_root = absolute_or_same(target_branch_dir);
  const fs::path src_layer = src_root / layer;
  const fs::path dst_layer = dst_root / layer;
  // The operation's scope line, with the two branch directories as fields.
  if (log::enabled(Level::Info)) {
    log::emit(Level::Info, kCowTarget, "fork_with_copy",
              log::Fields{{"source", plain_path(src_root)}, {"target", plain_path(dst_root)}});
  }

  if (!path_exists(src_layer)) {
    log::line(Level::Debug, kCowTarget, "Source layer does not exist: {}", quoted_path(src_layer));
    return 0;
  }
  std::error_code ec;
  // A linked target layer is replaced, never written through.
  if (fs::is_symlink(fs::symlink_status(dst_layer, ec))) fs::remove(dst_layer, ec);
  if (auto made = make_dirs(dst_layer); !made) {
    return std::unexpected(ErrorChain::from_io(made.error())
                               .context(fmt::format("Failed to create target layer directory: {}",
                                                    quoted_path(dst_layer))));
  }
  fs::path src_real = fs::canonical(src_layer, ec);
  if (ec) src_real = src_layer;

  auto walk_error = [&](std::error_code why) {
    return std::unexpected(ErrorChain::from_io(why).context(
        fmt::format("Failed to traverse source layer for copy: {}", quoted_path(src_layer))));
  };
  std::uint64_t count = 0;
  // The default options never follow directory links.
  fs::recursive_directory_iterator it(src_real, ec);
  if (ec) return walk_error(ec);
  for (fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return walk_error(ec);
    const fs::path& p = it->path();
    const fs::path target = dst_layer / p.lexically_relative(src_real);
    std::error_code st_ec;
    const fs::file_status st = fs::status(p, st_ec);  // following links
    if (st_ec) continue;                              // dangling link
    if (fs::is_symlink(fs::symlink_status(target, st_ec))) fs::remove(target, st_ec);
    if (fs::is_directory(st)) {
      // A linked directory too: the walk does not enter it, so its target
      // is made and stays empty.
      if (auto made = make_dirs(target); !made) return std::unexpected(ErrorChain::from_io(made.error()));
    } else if (fs::is_regular_file(st)) {
      std::error_code copy_ec;
      fs::copy_file(p, target, fs::copy_options::overwrite_existing, copy_ec);
      if (copy_ec) {
        return std::unexpected(ErrorChain::from_io(copy_ec).context(fmt::format(
            "Failed to copy file during fork_with_copy: {} -> {}", quoted_path(p), quoted_path(target))));
      }
      ++count;
      log::line(Level::Debug, kCowTarget, "Copied file: {} -> {}", quoted_path(p), quoted_path(target));
    }
  }
  if (ec) return walk_error(ec);
  log::line(Level::Info, kCowTarget, "Fork with copy completed: {} -> {} (layer: {}), {} files copied",
            plain_path(src_root), plain_path(dst_root), layer, count);
  return count;
}

}  // namespace pellrun::context
