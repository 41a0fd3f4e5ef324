// A branch's hash chain: a session id, the head hash, the links oldest first
// and the creation and update times, kept in "hash_chain.json" in two-space
// pretty JSON. HashChainStore opens a session directory, finds a session's
// chain (cached, read from "hash_chain_<session>.json" there, or new) and
// writes it to a given file. A store has one owner and no locking.
#pragma once

#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/error.h"
#include "core/utc_time.h"
#include "json/record.h"
#include "json/writer.h"

namespace pellrun::context {

// The head hash of a chain without links: "0x" and 64 zeros.
inline constexpr std::string_view kZeroChainHash =
    "0x0000000000000000000000000000000000000000000000000000000000000000";

struct ChainNode {
  std::string hash;
  std::string parent_hash;
  std::string content_hash;
  core::UtcTime timestamp{};
  std::optional<std::string> tag;
  friend bool operator==(const ChainNode&, const ChainNode&) = default;
  static const json::RecordDesc& json_record();
};

struct HashChain {
  std::string session_id;
  std::string current_chain_hash;
  std::vector<ChainNode> chain;
  core::UtcTime created_at{};
  core::UtcTime updated_at{};

  // A chain without links: the zero head hash, both times from one clock
  // reading.
  static HashChain make(std::string session_id);
  static const json::RecordDesc& json_record();

  friend bool operator==(const HashChain&, const HashChain&) = default;
};

// The pretty document text (no newline after the final brace).
std::string hash_chain_to_json(const HashChain& chain);
void write_hash_chain(json::TextWriter& w, const HashChain& chain);
// Reads a document by the store's record rules (a member named twice is
// refused); the error is the reader's message with its position.
std::expected<HashChain, std::string> hash_chain_from_json(std::string_view text);

class HashChainStore {
 public:
  // Creates the session directory with its parents (an existing one is
  // fine). Error: "Failed to create session directory: {}" (quoted path).
  static std::expected<HashChainStore, ErrorChain> open(std::filesystem::path session_dir);

  // The session's chain: from the cache; else read from
  // "hash_chain_<session>.json" in the session directory; else a new chain
  // (nothing written). Errors: "Failed to read chain file: {}", "Failed to
  // parse chain file: {}" (quoted file path); the cache is then unchanged.
  // A session id holding '/' or NUL is refused with "Invalid session id: {}"
  // so that it can never name a file outside the directory. The pointer
  // stays valid while the store lives.
  std::expected<const HashChain*, ErrorChain> get_or_load(const std::string& session_id);

  // get_or_load, then writes the chain to `target` (atomic replace) and
  // returns its head hash. Errors of get_or_load unchanged, "Failed to
  // serialize chain: {}" (quoted session id), "Failed to write chain file:
  // {}" (quoted target).
  std::expected<std::string, ErrorChain> load_or_create(const std::string& session_id,
                                                        const std::filesystem::path& target);

  const std::filesystem::path& session_dir() const noexcept { return session_dir_; }

 private:
  explicit HashChainStore(std::filesystem::path dir) : session_dir_(std::move(dir)) {}
  std::filesystem::path session_dir_;
  std::map<std::string, HashChain, std::less<>> chains_;
};

}  // namespace pellrun::context
