// ContextError: the one error of the context store's branch manager and its
// documents, and WalError, the write-ahead-log error it can carry. Each
// variant has a fixed display text; callers outside the store use the text.
// ErrorChain: the error of the lower layers (hash chain store, copy-on-write
// fork, directory setup): context messages over a cause, shown by the
// outermost message only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace pellrun::context {

class ErrorChain {
 public:
  // An error with a cause text and no context yet: it shows the cause.
  explicit ErrorChain(std::string cause) : cause_(std::move(cause)) {}
  static ErrorChain from_io(const std::error_code& ec);

  // Adds an outer context message; returns *this for chaining.
  ErrorChain& context(std::string message) &;
  ErrorChain&& context(std::string message) &&;

  // The outermost context message, or the cause when there is none.
  const std::string& text() const noexcept { return contexts_.empty() ? cause_ : contexts_.back(); }
  const std::string& cause() const noexcept { return cause_; }
  // Context messages, innermost first.
  const std::vector<std::string>& contexts() const noexcept { return contexts_; }

 private:
  std::string cause_;
  std::vector<std::string> contexts_;
};

// The text of an operating-system error as this store shows it.
std::string io_error_text(const std::error_code& ec);

class WalError {
 public:
  enum class Kind : std::uint8_t {
    Corrupted,
    ChecksumMismatch,
    NotFound,
    Io,
    Serialization,
    LockPoisoned,
    RotationFailed,
    ReplayFailed,
  };

  static WalError corrupted(std::uint64_t entry, std::string reason);
  static WalError checksum_mismatch(std::uint64_t entry);
  static WalError not_found(const std::filesystem::path& path);
  static WalError io(const std::error_code& ec);
  static WalError serialization(std::string json_error);
  static WalError lock_poisoned();
  static WalError rotation_failed(std::string text);
  static WalError replay_failed(std::string text);

  Kind kind() const noexcept { return kind_; }
  std::string text() const;

 private:
  WalError(Kind kind, std::uint64_t entry, std::string detail)
      : kind_(kind), entry_(entry), detail_(std::move(detail)) {}
  Kind kind_;
  std::uint64_t entry_;
  std::string detail_;
};

class ContextError {
 public:
  enum class Kind : std::uint8_t {
    BranchNotFound,
    BranchAlreadyExists,
    InvalidStateTransition,
    ParentNotFound,
    MergeConflict,
    MergeFailed,
    CheckpointNotFound,
    HashChainNotFound,
    HashChainDisabled,
    ItemNotFound,
    ContentNotFound,
    Io,
    Serialization,
    InvalidConfiguration,
    InvalidState,
    OperationFailed,
    Internal,
    Wal,
  };

  static ContextError branch_not_found(std::string text) { return {Kind::BranchNotFound, std::move(text)}; }
  static ContextError branch_already_exists(std::string id) { return {Kind::BranchAlreadyExists, std::move(id)}; }
  static ContextError invalid_state_transition(std::string transition, std::string current) {
    return {Kind::InvalidStateTransition, std::move(transition), std::move(current)};
  }
  static ContextError parent_not_found(std::string id) { return {Kind::ParentNotFound, std::move(id)}; }
  static ContextError merge_conflict(std::string text) { return {Kind::MergeConflict, std::move(text)}; }
  static ContextError merge_failed(std::string text) { return {Kind::MergeFailed, std::move(text)}; }
  static ContextError checkpoint_not_found(std::string text) { return {Kind::CheckpointNotFound, std::move(text)}; }
  static ContextError hash_chain_not_found(std::string id) { return {Kind::HashChainNotFound, std::move(id)}; }
  static ContextError hash_chain_disabled() { return {Kind::HashChainDisabled, {}}; }
  static ContextError item_not_found(std::string text) { return {Kind::ItemNotFound, std::move(text)}; }
  static ContextError content_not_found(std::string text) { return {Kind::ContentNotFound, std::move(text)}; }
  static ContextError io(const std::error_code& ec) { return {Kind::Io, io_error_text(ec)}; }
  // An I/O failure that is not an operating-system code (for example text
  // that is not UTF-8); `text` takes the place of the system's message.
  static ContextError io_text(std::string text) { return {Kind::Io, std::move(text)}; }
  static ContextError serialization(std::string json_error) { return {Kind::Serialization, std::move(json_error)}; }
  static ContextError invalid_configuration(std::string text) {
    return {Kind::InvalidConfiguration, std::move(text)};
  }
  static ContextError invalid_state(std::string text) { return {Kind::InvalidState, std::move(text)}; }
  static ContextError operation_failed(std::string text) { return {Kind::OperationFailed, std::move(text)}; }
  static ContextError internal(const ErrorChain& chain) { return {Kind::Internal, chain.text()}; }
  static ContextError wal(const WalError& e) { return {Kind::Wal, e.text()}; }

  Kind kind() const noexcept { return kind_; }
  // The display text: the variant's template filled with what it carries.
  std::string text() const;

 private:
  ContextError(Kind kind, std::string a, std::string b = {}) : kind_(kind), a_(std::move(a)), b_(std::move(b)) {}
  Kind kind_;
  std::string a_;
  std::string b_;
};

}  // namespace pellrun::context
