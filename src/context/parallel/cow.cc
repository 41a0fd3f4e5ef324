#include "context/parallel/cow.h"

#include <mutex>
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

std::string last_component(const fs::path& p) {
  fs::path name = p.filename();
  if (name.empty()) name = p.parent_path().filename();  // "dir/" has an empty filename
  return name.empty() ? std::string("unknown") : plain_path(name);
}

bool lexists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// True for a real (not linked) directory without entries.
bool is_empty_real_dir(const fs::path& p) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(p, ec);
  if (ec || !fs::is_directory(st)) return false;
  return fs::is_empty(p, ec) && !ec;
}

fs::path absolute_or_same(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  return ec ? p : a;
}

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

CowManager::CowManager(CowSettings settings) : settings_(settings), platform_(build_platform()) {
  log::line(Level::Info, kCowTarget, "Creating CowManager: platform={}, use_symlinks={}", platform_name(platform_),
            settings_.use_symlinks);
}

bool CowManager::make_link(const fs::path& source, const fs::path& link, std::error_code& ec) {
  fs::create_symlink(source, link, ec);
  if (ec) return false;
  std::unique_lock lock(registry_mutex_);
  registry_.insert_or_assign(link, SymlinkRecord{source, core::utc_now(), false});
  return true;
}

std::size_t CowManager::registry_size() const {
  std::shared_lock lock(registry_mutex_);
  return registry_.size();
}

std::optional<SymlinkRecord> CowManager::registry_entry(const fs::path& link) const {
  std::shared_lock lock(registry_mutex_);
  auto it = registry_.find(link);
  if (it == registry_.end()) return std::nullopt;
  return it->second;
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

std::expected<std::uint64_t, ErrorChain> CowManager::materialize_dir(const fs::path& dir) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(dir, ec);
  if (ec || !fs::is_symlink(st)) return 0;
  const fs::path real = fs::canonical(dir, ec);
  if (ec || !fs::is_directory(real, ec)) return 0;  // a dangling or file link is left alone
  auto fail = [&](std::error_code why) {
    return std::unexpected(
        ErrorChain::from_io(why).context(fmt::format("Failed to materialize linked directory: {}", quoted_path(dir))));
  };
  // Collect first: the link is replaced before the entries are linked.
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(real, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  if (ec) return fail(ec);
  if (fs::remove(dir, ec); ec) return fail(ec);
  if (fs::create_directory(dir, ec); ec) return fail(ec);
  std::uint64_t n = 0;
  for (const fs::path& e : entries) {
    if (!make_link(e, dir / e.filename(), ec)) return fail(ec);
    ++n;
  }
  return n;
}

std::expected<std::uint64_t, ErrorChain> CowManager::materialize(const fs::path& branch_dir,
                                                                 std::string_view layer_path) {
  fs::path current = absolute_or_same(branch_dir);
  std::uint64_t total = 0;
  for (const fs::path& part : fs::path(layer_path).relative_path()) {
    if (part == "." || part == ".." || part.empty()) continue;
    current /= part;
    auto n = materialize_dir(current);
    if (!n) return std::unexpected(std::move(n.error()));
    total += *n;
  }
  return total;
}

std::expected<std::uint64_t, ErrorChain> CowManager::symlink_layer(const fs::path& source_branch_dir,
                                                                   const fs::path& target_branch_dir,
                                                                   std::string_view layer_path) {
  const fs::path src_root = absolute_or_same(source_branch_dir);
  const fs::path dst_root = absolute_or_same(target_branch_dir);
  const fs::path src_layer = src_root / layer_path;
  const fs::path dst_layer = dst_root / layer_path;

  if (!path_exists(src_layer)) {
    log::line(Level::Debug, kCowTarget, "Source layer does not exist: {}", quoted_path(src_layer));
    return 0;
  }
  std::error_code ec;
  // The source layer may itself be a link made by an earlier fork: link to
  // the real directory so links never chain.
  fs::path src_real = fs::canonical(src_layer, ec);
  if (ec) src_real = src_layer;

  auto finish = [&](std::uint64_t count) {
    log::line(Level::Info, kCowTarget, "Fork completed: {} -> {} (layer: {}), {} symlinks created",
              plain_path(src_root), plain_path(dst_root), layer_path, count);
    return count;
  };

  // Whole-directory link when the child has nothing here yet.
  if (fs::is_directory(src_real, ec) && (!lexists(dst_layer) || is_empty_real_dir(dst_layer))) {
    std::error_code rm;
    if (lexists(dst_layer)) fs::remove(dst_layer, rm);
    if (!rm) {
      if (auto made = make_dirs(dst_layer.parent_path()); !made) {
        return std::unexpected(ErrorChain::from_io(made.error())
                                   .context(fmt::format("Failed to create target layer directory: {}",
                                                        quoted_path(dst_layer))));
      }
      std::error_code link_ec;
      if (make_link(src_real, dst_layer, link_ec)) {
        log::line(Level::Debug, kCowTarget, "Created symlink: {} -> {}", quoted_path(dst_layer),
                  quoted_path(src_real));
        return finish(1);
      }
      log::line(Level::Warn, kCowTarget, "Failed to create symlink for {}: {}. Falling back to copy.",
                quoted_path(dst_layer), io_error_text(link_ec));
    }
    // Go on entry by entry below (copies where links fail).
  }

  // Never write through a linked directory of the child: make it real first.
  if (auto n = materialize_dir(dst_layer); !n) return std::unexpected(std::move(n.error()));
  if (auto made = make_dirs(dst_layer); !made) {
    return std::unexpected(ErrorChain::from_io(made.error())
                               .context(fmt::format("Failed to create target layer directory: {}",
                                                    quoted_path(dst_layer))));
  }

  std::vector<fs::directory_entry> children;
  {
    fs::directory_iterator it(src_real, ec);
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) children.push_back(*it);
    if (ec) {
      return std::unexpected(ErrorChain::from_io(ec).context(
          fmt::format("Failed to traverse source layer for symlink fork: {}", quoted_path(src_layer))));
    }
  }

  std::uint64_t count = 0;
  for (const fs::directory_entry& child : children) {
    const fs::path& p = child.path();
    const fs::path name = p.filename();
    const fs::path q = dst_layer / name;
    std::error_code st_ec;
    const fs::file_status lst = child.symlink_status(st_ec);
    if (st_ec) continue;

    if (fs::is_directory(lst)) {
      // A real directory: merged one level down (or linked whole when the
      // child lacks it).
      auto n = symlink_layer(source_branch_dir, target_branch_dir,
                             fmt::format("{}/{}", layer_path, plain_path(name)));
      if (!n) return std::unexpected(std::move(n.error()));
      count += *n;
      continue;
    }

    fs::path link_source = p;
    bool regular = fs::is_regular_file(lst);
    if (fs::is_symlink(lst)) {
      // Never descended into: a link is linked to where it resolves.
      std::error_code c_ec;
      const fs::path resolved = fs::canonical(p, c_ec);
      if (c_ec) continue;  // dangling
      const fs::file_status target_st = fs::status(resolved, c_ec);
      if (c_ec || !(fs::is_regular_file(target_st) || fs::is_directory(target_st))) continue;
      link_source = resolved;
      regular = fs::is_regular_file(target_st);
      if (!regular && lexists(q)) {
        ++count;  // the child already has an entry of that name
        continue;
      }
    } else if (!regular) {
      continue;  // devices, sockets, pipes
    }

    if (lexists(q)) {
      ++count;
      log::line(Level::Debug, kCowTarget, "Created symlink: {} -> {}", quoted_path(q), quoted_path(p));
      continue;
    }
    std::error_code link_ec;
    if (make_link(link_source, q, link_ec)) {
      ++count;
      log::line(Level::Debug, kCowTarget, "Created symlink: {} -> {}", quoted_path(q), quoted_path(link_source));
      continue;
    }
    const std::string why = fmt::format("Failed to create symlink: {} -> {}", quoted_path(q), quoted_path(link_source));
    log::line(Level::Warn, kCowTarget, "Failed to create symlink for {}: {}. Falling back to copy.", quoted_path(q),
              why);
    if (!regular) continue;  // a linked directory is not copied through
    std::error_code copy_ec;
    fs::copy_file(link_source, q, fs::copy_options::overwrite_existing, copy_ec);
    if (copy_ec) {
      return std::unexpected(ErrorChain::from_io(copy_ec).context(
          fmt::format("Failed to copy file after symlink fallback: {} -> {}", quoted_path(p), quoted_path(q))));
    }
    ++count;
    log::line(Level::Debug, kCowTarget, "Copied file: {} -> {}", quoted_path(p), quoted_path(q));
  }
  return finish(count);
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
    const fs::file_status lst = it->symlink_status(st_ec);
    if (st_ec) continue;
    const fs::file_status st = fs::status(p, st_ec);  // following links
    if (st_ec) continue;                              // dangling link
    if (fs::is_symlink(fs::symlink_status(target, st_ec))) fs::remove(target, st_ec);
    if (fs::is_directory(st)) {
      if (fs::is_symlink(lst)) {
        std::error_code link_ec;
        fs::create_directory_symlink(fs::canonical(p, link_ec), target, link_ec);
        if (link_ec) {
          log::line(Level::Warn, kCowTarget, "Skipping linked directory {}: {}", quoted_path(p),
                    io_error_text(link_ec));
        }
        continue;
      }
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
