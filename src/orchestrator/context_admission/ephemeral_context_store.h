// EphemeralContextStore: a private, uniquely named directory for one
// throwaway context store, and its removal.
//
// All stores of a user live below one parent of that user's own,
// <temporary directory>/carnfeld-brimsel-context-<uid>, named by the
// effective user id, so a directory another user made for themselves (in a
// shared /tmp) never stands in this user's way. The parent is created with
// mode 0700 and, before every use, checked without following links: it must
// be a directory (not a link to one), owned by this user, with mode exactly
// 0700. Nobody else can then create, rename or plant anything inside it.
// Each store is a fresh directory "<prefix>-XXXXXX" made by mkdtemp, so two
// solves never share a store and no store path can be guessed in advance.
// Removal works through a descriptor of the checked parent and never
// follows a link: a link found inside the store is unlinked, not entered.
//
// When something else stands at the parent's name (a link, a file, a
// directory of another user or with another mode, say planted by another
// user who got there first), nothing is written through it: the store is
// made directly in the temporary directory instead, as a fresh private
// directory "carnfeld-brimsel-context-<uid>-<prefix>-XXXXXX" (mkdtemp, mode
// 0700), removed like any store, and the process says so once, at warning
// level on the log facade (standard error), naming the reason.
//
// Leftovers: the owner of a store holds its owner lock (context/owner_lock.h)
// from just after making it until it is removed, so a store whose lock can
// be taken was left by an owner that died (killed, say) before removing it.
// create() first removes every such store where it makes its own (in the
// parent; in the temporary directory, only the stores of this user's
// form that this user owns); a store whose lock is held, by this process or
// another, is never touched. A store is only removed, by its owner or by a
// sweep, under its lock, so two sweeps, or a sweep and an owner, never
// remove the same store twice or a newer store of the same name. A new store
// that another process's sweep takes between mkdtemp and the lock is given
// up to that sweep, and a fresh name is tried.
//
// Not thread-safe; one object belongs to one solve. The directory holding
// the store stays open for the object's life, the store's lock is held
// until the store is removed.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "context/file_io.h"

namespace pellrun::orchestrator {

// The start of the name of every user's parent of ephemeral stores, below
// the temporary directory; a dash and the user id follow.
inline constexpr std::string_view kContextStoreNamespace = "carnfeld-brimsel-context";

// The name of this user's parent: "carnfeld-brimsel-context-<euid>".
std::string context_store_parent_name();

// The system temporary directory: the TMPDIR environment variable when set
// and not empty, else /tmp; made absolute against the working directory.
std::filesystem::path system_temporary_directory();

class EphemeralContextStore {
 public:
  // Creates (mode 0700) or reuses this user's parent below
  // `temporary_directory`, checks it as described above (falling back to
  // the temporary directory itself when something else stands there),
  // removes the stores there whose owner died (a store that cannot be
  // removed is left for the next sweep; the call goes on) and makes a fresh
  // store directory, locked for the object's life.
  // The error is a text for people: an I/O failure ("{what} {path}: {os
  // error}", for example when the parent cannot be created) or "context
  // store parent {path} changed while the store was created".
  static std::expected<EphemeralContextStore, std::string> create(const std::filesystem::path& temporary_directory,
                                                                  std::string_view prefix);

  // A moved-from object holds no store and removes nothing.
  EphemeralContextStore(EphemeralContextStore&&) noexcept = default;
  EphemeralContextStore& operator=(EphemeralContextStore&&) = delete;
  EphemeralContextStore(const EphemeralContextStore&) = delete;
  EphemeralContextStore& operator=(const EphemeralContextStore&) = delete;
  // Removes the store when remove() has not (errors are dropped), so a
  // failed preparation leaves nothing behind.
  ~EphemeralContextStore();

  // The store's absolute path: the root to open the context store at.
  const std::filesystem::path& root() const noexcept { return root_; }

  // Removes the store directory and everything below it, never following
  // links, and then gives up its lock. A store that is already gone is no
  // error. The error is the operating system's ("{message} (os error {n})");
  // the lock is then kept, so no sweep takes the rest while the object
  // lives.
  std::expected<void, std::string> remove();

  // Whether the store directory's name still exists in the parent (a link
  // of that name counts).
  bool exists() const noexcept;

 private:
  // Makes and locks a fresh store "<prefix>-XXXXXX" in the checked
  // directory `dir_fd`, whose path is `dir`, and keeps the descriptor.
  static std::expected<EphemeralContextStore, std::string> create_in(context::UniqueFd dir_fd,
                                                                     const std::filesystem::path& dir,
                                                                     const std::string& prefix);

  EphemeralContextStore(context::UniqueFd parent, context::UniqueFd lock, std::filesystem::path root,
                        std::string name) noexcept
      : parent_(std::move(parent)), lock_(std::move(lock)), root_(std::move(root)), name_(std::move(name)) {}

  context::UniqueFd parent_;  // the directory holding the store, open for the object's life
  context::UniqueFd lock_;    // the store directory, its flock held until it is removed
  std::filesystem::path root_;
  std::string name_;  // the store's entry in the parent
  bool removed_ = false;
};

// Removes `name` in the directory `dir_fd` with everything below it,
// without following links: a directory is emptied depth-first through
// descriptors opened with O_NOFOLLOW (one per level) and then removed; any
// other entry, links included, is unlinked. A missing entry is no error.
std::expected<void, std::error_code> remove_tree_at(int dir_fd, const std::string& name);

}  // namespace pellrun::orchestrator
