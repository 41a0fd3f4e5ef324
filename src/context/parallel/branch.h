// A context branch: its record (kept in "branch.json" in the branch
// directory) and its three layer directories "transient", "short-term" and
// "long-term". Records are plain values that own their texts and paths.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/error.h"
#include "context/file_io.h"
#include "core/utc_time.h"
#include "json/record.h"
#include "json/value.h"
#include "json/writer.h"

namespace pellrun::context {

enum class ContextBranchState : std::uint8_t { Active, Merged, Abandoned, Conflicted };
enum class MergeStrategy : std::uint8_t { FastForward, SelectiveMerge, AIAssisted, Manual, Ours, Theirs };

// "active", "merged", "abandoned", "conflicted".
std::string_view branch_state_text(ContextBranchState s) noexcept;
// "fast_forward", "selective_merge", "a_i_assisted", "manual", "ours", "theirs".
std::string_view merge_strategy_text(MergeStrategy s) noexcept;

constexpr auto json_spellings(ContextBranchState) {
  using S = ContextBranchState;
  return json::spellings<S>(
             {{S::Active, "active"}, {S::Merged, "merged"}, {S::Abandoned, "abandoned"}, {S::Conflicted, "conflicted"}})
      .text_form(json::EnumText::Streamed);
}
constexpr auto json_spellings(MergeStrategy) {
  using M = MergeStrategy;
  return json::spellings<M>({{M::FastForward, "fast_forward"},
                             {M::SelectiveMerge, "selective_merge"},
                             {M::AIAssisted, "a_i_assisted"},
                             {M::Manual, "manual"},
                             {M::Ours, "ours"},
                             {M::Theirs, "theirs"}})
      .text_form(json::EnumText::Streamed);
}

inline constexpr std::string_view kTransientLayer = "transient";
inline constexpr std::string_view kShortTermLayer = "short-term";
inline constexpr std::string_view kLongTermLayer = "long-term";
inline constexpr std::string_view kBranchFileName = "branch.json";
inline constexpr std::string_view kHashChainFileName = "hash_chain.json";

// Longest branch name a caller may give; the id adds "_" and 8 digits.
inline constexpr std::size_t kMaxBranchNameLength = 128;
// Longest branch id: a directory name must stay well inside NAME_MAX (255).
inline constexpr std::size_t kMaxBranchIdLength = 200;

// True when `id` can name a branch directory safely: 1 to
// kMaxBranchIdLength bytes from [A-Za-z0-9._-], starting with a letter or
// digit (so never ".", "..", a hidden name or a path).
bool is_safe_branch_id(std::string_view id) noexcept;
// As is_safe_branch_id with at most kMaxBranchNameLength bytes; the error
// text explains the rule.
std::expected<void, std::string> check_branch_name(std::string_view name);

struct BranchMetadata {
  std::string created_by = "unknown";
  std::optional<std::string> purpose;
  std::vector<std::string> tags;
  bool auto_merge = false;
  MergeStrategy merge_strategy = MergeStrategy::SelectiveMerge;
  std::optional<std::uint32_t> ttl_hours;
  friend bool operator==(const BranchMetadata&, const BranchMetadata&) = default;
  // The table (the array form wants all six values).
  static const json::RecordDesc& json_record();
};

struct ContextBranch {
  // Persisted, in document order.
  std::string branch_id;
  std::string branch_name;
  std::string parent_branch;  // empty for a branch without parent
  core::UtcTime fork_point{};
  std::string head_hash;  // empty until the creator sets it
  ContextBranchState state = ContextBranchState::Active;
  BranchMetadata metadata;
  // The table of the seven persisted members (the array form wants all).
  static const json::RecordDesc& json_record();

  // Derived from the branch directory; never written. Empty in records read
  // from a graph document.
  std::filesystem::path branch_dir;
  std::filesystem::path transient_dir;
  std::filesystem::path short_term_dir;
  std::filesystem::path long_term_dir;
  std::filesystem::path hash_chain_path;

  // A new active record with default metadata and its three layer
  // directories (parents included; existing ones are fine). Writes no file.
  // Error: Io for the first directory that cannot be made.
  static std::expected<ContextBranch, ContextError> create(std::string branch_id, std::string branch_name,
                                                           std::string parent_branch,
                                                           std::filesystem::path branch_dir);

  // Writes "branch.json" in branch_dir (atomic replace, durable unless
  // deferred for a branch still being built). Errors: Serialization, Io.
  std::expected<void, ContextError> save(Durability durability = Durability::Synced) const;

  // Reads a "branch.json"; the derived paths follow the directory holding
  // the file (the stored id is not compared with it). Errors: Io (missing,
  // unreadable or not UTF-8), Serialization.
  static std::expected<ContextBranch, ContextError> load(const std::filesystem::path& branch_file);

  // Fills the derived paths from a branch directory.
  void set_branch_dir(std::filesystem::path dir);
};

// The pretty document text of a branch record.
std::string branch_to_json(const ContextBranch& branch);
void write_branch(json::TextWriter& w, const ContextBranch& branch);
// Reads a whole document by the branch reading rules (object or array form;
// a member named twice is refused); the derived paths stay empty. The error
// is the reader's message with its position.
std::expected<ContextBranch, std::string> branch_from_json(std::string_view text);

}  // namespace pellrun::context
