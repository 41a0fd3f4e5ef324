// Merge history records kept in the graph document. Nothing in the store
// makes them: they are read with the graph and written back with it, so a
// history survives a save unchanged (apart from skipped unknown members,
// UTC-normalised times and sorted metadata objects).
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/utc_time.h"
#include "json/record.h"
#include "json/value.h"
#include "json/writer.h"

namespace pellrun::context {

enum class MergeDecision : std::uint8_t { KeepSource, KeepTarget, Combine, Discard, AIResolved };
enum class ConflictType : std::uint8_t { Content, Metadata, Semantic, Order };

// "keep_source", "keep_target", "combine", "discard", "a_i_resolved".
std::string_view merge_decision_text(MergeDecision d) noexcept;
// "content", "metadata", "semantic", "order".
std::string_view conflict_type_text(ConflictType t) noexcept;

constexpr auto json_spellings(MergeDecision) {
  using D = MergeDecision;
  return json::spellings<D>({{D::KeepSource, "keep_source"},
                             {D::KeepTarget, "keep_target"},
                             {D::Combine, "combine"},
                             {D::Discard, "discard"},
                             {D::AIResolved, "a_i_resolved"}})
      .text_form(json::EnumText::Streamed);
}
constexpr auto json_spellings(ConflictType) {
  using T = ConflictType;
  return json::spellings<T>(
             {{T::Content, "content"}, {T::Metadata, "metadata"}, {T::Semantic, "semantic"}, {T::Order, "order"}})
      .text_form(json::EnumText::Streamed);
}

struct ConflictResolution {
  std::string strategy;  // free text
  MergeDecision decision = MergeDecision::KeepSource;
  std::optional<std::string> ai_explanation;
  friend bool operator==(const ConflictResolution&, const ConflictResolution&) = default;
  static const json::RecordDesc& json_record();
};

struct ConflictVersion {
  std::string hash;
  std::filesystem::path content_path;
  std::optional<json::Value> metadata;  // never holds a bare null
  friend bool operator==(const ConflictVersion&, const ConflictVersion&) = default;
  static const json::RecordDesc& json_record();
};

struct Conflict {
  std::string conflict_id;
  std::string item_id;
  ConflictVersion source_version;
  ConflictVersion target_version;
  ConflictType conflict_type = ConflictType::Content;
  std::optional<ConflictResolution> resolution;
  friend bool operator==(const Conflict&, const Conflict&) = default;
  static const json::RecordDesc& json_record();
};

struct MergedItem {
  std::string item_id;
  std::string layer;
  std::string content_hash;
  std::string from_branch;
  std::string to_branch;
  MergeDecision merge_decision = MergeDecision::KeepSource;
  friend bool operator==(const MergedItem&, const MergedItem&) = default;
  static const json::RecordDesc& json_record();
};

struct MergeRecord {
  std::string merge_id;
  std::string source_branch;
  std::string target_branch;
  core::UtcTime merge_time{};
  std::vector<MergedItem> merged_items;
  std::vector<Conflict> conflicts;
  ConflictResolution resolution;
  bool success = false;
  friend bool operator==(const MergeRecord&, const MergeRecord&) = default;
  static const json::RecordDesc& json_record();
};

// Fails with "path contains invalid UTF-8 characters" when a content path is
// not UTF-8 (such a record cannot be written as JSON text).
std::expected<void, std::string> check_merge_record_paths(const MergeRecord& record);
// Appends the record to the writer (its table's text form) after
// check_merge_record_paths; on failure nothing is written.
std::expected<void, std::string> write_merge_record(json::TextWriter& w, const MergeRecord& record);

// Reads one record as a whole text (object or array form; a member named
// twice is refused); the error is the reader's message with its position.
// The graph document reads its history through MergeRecord::json_record().
std::expected<MergeRecord, std::string> merge_record_from_json(std::string_view text);

}  // namespace pellrun::context
