// Error values of the file key-value store.
//
// IoError is one failed operating-system call. StorageError covers the storage
// layer (write-ahead log, segment files, audit log), IndexError the segment
// index files, and StoreError is what every public write operation (put,
// write, flush) returns: it holds exactly one of those, a plain IoError or a
// message. Every variant has one fixed display text. Errors are values; none
// of these types throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace pellrun::filekv {

// One failed I/O operation: its kind, the errno it came from (0 when none)
// and a message naming the operation and the path.
class IoError {
 public:
  enum class Kind : std::uint8_t { Os, InvalidData, InvalidInput, UnexpectedEof, Other };

  IoError(Kind kind, int os_code, std::string message)
      : kind_(kind), os_code_(os_code), message_(std::move(message)) {}

  // "{what}: {strerror} (os error {code})".
  static IoError from_errno(int code, std::string_view what);
  static IoError invalid_data(std::string message) {
    return IoError(Kind::InvalidData, 0, std::move(message));
  }
  static IoError other(std::string message) { return IoError(Kind::Other, 0, std::move(message)); }

  Kind kind() const { return kind_; }
  int os_code() const { return os_code_; }
  const std::string& display() const { return message_; }
  std::string debug() const;

 private:
  Kind kind_;
  int os_code_;
  std::string message_;
};

// Storage-layer failure.
class StorageError {
 public:
  struct Corruption { std::string text; };    // "Data corruption detected: {}"
  struct Io { IoError error; };               // "Unrecoverable I/O error: {}"
  struct WalCorrupted { std::string text; };  // "WAL corrupted: {}"

  static StorageError corruption(std::string text) { return StorageError(Corruption{std::move(text)}); }
  static StorageError io(IoError e) { return StorageError(Io{std::move(e)}); }
  static StorageError wal_corrupted(std::string text) {
    return StorageError(WalCorrupted{std::move(text)});
  }

  const std::variant<Corruption, Io, WalCorrupted>& value() const { return value_; }
  bool is_io() const { return std::holds_alternative<Io>(value_); }
  bool is_corruption() const { return std::holds_alternative<Corruption>(value_); }
  std::string display() const;
  // The variant name followed by its payload in parentheses.
  std::string debug() const;
  // The I/O error this one stands on (Io only), else nullptr.
  const IoError* source() const;

 private:
  template <class V>
  explicit StorageError(V v) : value_(std::move(v)) {}
  std::variant<Corruption, Io, WalCorrupted> value_;
};

// Segment index file failure.
class IndexError {
 public:
  struct Io { IoError error; };                    // "I/O error: {}"
  struct IndexNotFound { std::string text; };      // "Index not found: {}"
  struct Serialization { std::string json_error; };  // "Serialization error: {}"

  static IndexError io(IoError e) { return IndexError(Io{std::move(e)}); }
  static IndexError not_found(std::string t) { return IndexError(IndexNotFound{std::move(t)}); }
  static IndexError serialization(std::string t) { return IndexError(Serialization{std::move(t)}); }

  const std::variant<Io, IndexNotFound, Serialization>& value() const { return value_; }
  std::string display() const;
  std::string debug() const;
  const IoError* source() const;

 private:
  template <class V>
  explicit IndexError(V v) : value_(std::move(v)) {}
  std::variant<Io, IndexNotFound, Serialization> value_;
};

// The error of every public write operation. Movable, never compared.
class StoreError {
 public:
  StoreError(StorageError e) : value_(std::move(e)) {}  // NOLINT: conversion by design
  StoreError(IndexError e) : value_(std::move(e)) {}    // NOLINT
  StoreError(IoError e) : value_(std::move(e)) {}       // NOLINT
  // A fixed message, shown as is.
  static StoreError message(std::string text) { return StoreError(Message{std::move(text), false}); }
  // A message filled in from a pattern, shown as is.
  static StoreError formatted(std::string text) { return StoreError(Message{std::move(text), true}); }

  std::string display() const;
  std::string debug() const;
  // For a held StorageError Io or IndexError Io: that I/O error; for a plain
  // I/O error: nothing further (it is the error itself); for a message: none.
  const IoError* source() const;

  const StorageError* storage_error() const { return std::get_if<StorageError>(&value_); }
  const IndexError* index_error() const { return std::get_if<IndexError>(&value_); }
  const IoError* io_error() const { return std::get_if<IoError>(&value_); }
  bool is_message() const { return std::holds_alternative<Message>(value_); }

 private:
  struct Message {
    std::string text;
    bool formatted;
  };
  explicit StoreError(Message m) : value_(std::move(m)) {}
  std::variant<StorageError, IndexError, IoError, Message> value_;
};

// Fixed texts of the store.
inline constexpr std::string_view kBackpressureText = "Backpressure: MemTable memory limit exceeded";
inline constexpr std::string_view kWalNotPersistedPrefix =
    "WAL write failed before memtable insertion (data not persisted): ";
inline constexpr std::string_view kWalChannelDisconnected = "WAL channel disconnected";

}  // namespace pellrun::filekv
