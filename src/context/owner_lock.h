// Owner locks: how a process marks the files and directories it is still
// working on, so that what a dead process left behind can be told from what
// a live one holds. The owner takes an exclusive lock (flock) on its entry
// just after making it and keeps it until it is done with the entry; an
// entry whose lock can be taken was left by an owner that died (killed,
// say). The lock goes with its descriptor: not across exec; a child forked
// without exec shares it, and the entry then counts as live while the child
// lives.
//
// A sweep removes such leftovers only while holding their lock, and checks
// that the entry it locked still has the name it opened, so two sweeps, or a
// sweep and an owner, never remove the same entry twice or a newer entry of
// the same name.
//
// Safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "context/file_io.h"

namespace pellrun::context {

// What an owner lock is taken on.
enum class OwnedEntry : std::uint8_t { Directory, RegularFile };

// Opens `name` in the directory `dir_fd` (AT_FDCWD: a path) without
// following a link, as `kind`, and takes its exclusive lock without waiting.
// Errors: the open's (ELOOP for a link; ENOTDIR for a directory that is
// not); EINVAL for a regular file that is not; EWOULDBLOCK when the lock is
// held (a live owner, or a sweep removing it); ENOENT when the entry was
// removed or replaced before the lock was taken (a removed entry has no
// links left); the lock's own error when the file system cannot lock.
std::expected<UniqueFd, std::error_code> take_owner_lock(int dir_fd, const std::filesystem::path& name,
                                                         OwnedEntry kind);

// What a sweep did.
struct SweepResult {
  std::size_t removed = 0;  // leftovers removed
  std::size_t failed = 0;   // leftovers whose removal failed
};

// Removes one locked leftover, `name` in the swept directory, while its
// lock (`locked_fd`) is held; an error counts the leftover as failed.
using RemoveLeftover = std::function<std::error_code(const std::string& name, int locked_fd)>;

// Sweeps the directory `dir_fd`: every entry of type `kind` (as listed, or
// as fstatat says without following links) whose name `is_leftover`
// accepts and whose owner lock can be taken (take_owner_lock) is handed to
// `remove` under that lock; an entry whose lock cannot be taken, or that is
// gone meanwhile, is left. Nothing else is touched. Error: only when the
// directory cannot be listed.
std::expected<SweepResult, std::error_code> sweep_abandoned_entries(
    int dir_fd, OwnedEntry kind, const std::function<bool(std::string_view)>& is_leftover,
    const RemoveLeftover& remove);

}  // namespace pellrun::context
