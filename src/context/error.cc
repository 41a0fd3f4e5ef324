/*
 * Builds error values and turns them into messages. The WalError factories fix a kind and store an
 * entry number and a detail string, with 0 or an empty string where the kind has no use for one;
 * text() later picks the wording by kind. ContextError::text() works the same way from two stored
 * strings. I/O errors become text when the error is created, so ErrorChain::from_io and
 * WalError::io keep the message and not the std::error_code.
 */
#include "context/error.h"

#include <fmt/format.h>

namespace pellrun::context {

ErrorChain ErrorChain::from_io(const std::error_code& ec) { return ErrorChain(io_error_text(ec)); }

// Messages are appended at the back, so the one added last is the last element of contexts_.
ErrorChain& ErrorChain::context(std::string message) & {
  contexts_.push_back(std::move(message));
  return *this;
}

// Lets a temporary chain be extended and then moved from without copying its messages. The result
// refers to the same object, so a reference bound to it must not be used after the full expression
// that made the temporary.
ErrorChain&& ErrorChain::context(std::string message) && {
  contexts_.push_back(std::move(message));
  return std::move(*this);
}

std::string io_error_text(const std::error_code& ec) {
  // Only these two categories carry operating system numbers, so only they get the suffix: ENOENT
  // on Linux gives "No such file or directory (os error 2)".
  if (ec.category() == std::system_category() || ec.category() == std::generic_category()) {
    return fmt::format("{} (os error {})", ec.message(), ec.value());
  }
  return ec.message();
}

WalError WalError::corrupted(std::uint64_t entry, std::string reason) {
  return {Kind::Corrupted, entry, std::move(reason)};
}
WalError WalError::checksum_mismatch(std::uint64_t entry) { return {Kind::ChecksumMismatch, entry, {}}; }
WalError WalError::not_found(const std::filesystem::path& path) { return {Kind::NotFound, 0, path.string()}; }
WalError WalError::io(const std::error_code& ec) { return {Kind::Io, 0, io_error_text(ec)}; }
WalError WalError::serialization(std::string json_error) { return {Kind::Serialization, 0, std::move(json_error)}; }
WalError WalError::lock_poisoned() { return {Kind::LockPoisoned, 0, {}}; }
WalError WalError::rotation_failed(std::string text) { return {Kind::RotationFailed, 0, std::move(text)}; }
WalError WalError::replay_failed(std::string text) { return {Kind::ReplayFailed, 0, std::move(text)}; }

std::string WalError::text() const {
  switch (kind_) {
    case Kind::Corrupted: return fmt::format("WAL file corrupted at entry {}: {}", entry_, detail_);
    case Kind::ChecksumMismatch: return fmt::format("WAL entry checksum mismatch at entry {}", entry_);
    case Kind::NotFound: return fmt::format("WAL file not found: {}", detail_);
    case Kind::Io: return fmt::format("I/O error: {}", detail_);
    case Kind::Serialization: return fmt::format("Serialization error: {}", detail_);
    case Kind::LockPoisoned: return "WAL lock poisoned";
    case Kind::RotationFailed: return fmt::format("WAL rotation failed: {}", detail_);
    case Kind::ReplayFailed: return fmt::format("WAL replay failed: {}", detail_);
  }
  // Reached only when kind_ matches no case above. Without a default label, compilers can warn
  // about an enumerator that has no case.
  return {};
}

std::string ContextError::text() const {
  switch (kind_) {
    case Kind::BranchNotFound: return fmt::format("Branch not found: {}", a_);
    case Kind::BranchAlreadyExists: return fmt::format("Branch already exists: {}", a_);
    case Kind::InvalidStateTransition:
      // The one kind whose text also uses b_, which holds the current state.
      return fmt::format("Invalid branch state transition: {} (current state: {})", a_, b_);
    case Kind::ParentNotFound: return fmt::format("Parent branch does not exist: {}", a_);
    case Kind::MergeConflict: return fmt::format("Merge conflict detected: {}", a_);
    case Kind::MergeFailed: return fmt::format("Merge failed: {}", a_);
    case Kind::CheckpointNotFound: return fmt::format("Checkpoint not found: {}", a_);
    case Kind::HashChainNotFound: return fmt::format("Hash chain not found for branch: {}", a_);
    case Kind::HashChainDisabled: return "Hash chain is not enabled";
    case Kind::ItemNotFound: return fmt::format("Item not found: {}", a_);
    case Kind::ContentNotFound: return fmt::format("Content not found: {}", a_);
    case Kind::Io: return fmt::format("I/O error: {}", a_);
    case Kind::Serialization: return fmt::format("Serialization error: {}", a_);
    case Kind::InvalidConfiguration: return fmt::format("Invalid configuration: {}", a_);
    case Kind::InvalidState: return fmt::format("Invalid state: {}", a_);
    case Kind::OperationFailed: return fmt::format("Operation failed: {}", a_);
    case Kind::Internal: return fmt::format("Internal error: {}", a_);
    // Prefixes stack if a_ is itself the text of a WalError, as in "WAL error: WAL lock poisoned".
    case Kind::Wal: return fmt::format("WAL error: {}", a_);
  }
  return {};
}

}  // namespace pellrun::context
