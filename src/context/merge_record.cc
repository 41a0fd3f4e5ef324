/*
 * Ties the merge history structs to their JSON tables and holds the calls that read and write a
 * whole record. The tables nest as the structs do: a record holds items, conflicts and a
 * resolution, and a conflict holds two versions. Reading goes straight to the shared document
 * reader, while writing first checks the content paths.
 */
#include "context/merge_record.h"

#include "context/document_codecs.h"
#include "json/utf8.h"

namespace pellrun::context {

std::string_view merge_decision_text(MergeDecision d) noexcept { return json::spelling(d); }
std::string_view conflict_type_text(ConflictType t) noexcept { return json::spelling(t); }

const json::RecordDesc& ConflictResolution::json_record() {
  using R = ConflictResolution;
  // The reference is handed on to the caller, so the table must outlive this call; the lambda uses
  // no local value, only the alias R.
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("ConflictResolution", json::Open, {
        json::field<&R::strategy>("strategy"),
        json::field<&R::decision>("decision"),
        json::field<&R::ai_explanation>("ai_explanation"),
    }).array_form(json::ArrayForm::TrailingDefaults);
  });
  return desc;
}

const json::RecordDesc& ConflictVersion::json_record() {
  using R = ConflictVersion;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("ConflictVersion", json::Open, {
        json::field<&R::hash>("hash"),
        json::field<&R::content_path, detail::PathCodec>("content_path"),
        // Any JSON value; a null as the whole value means absent.
        json::field<&R::metadata>("metadata").null_when_absent(),
    }).array_form(json::ArrayForm::TrailingDefaults);
  });
  return desc;
}

const json::RecordDesc& Conflict::json_record() {
  using R = Conflict;
  const json::RecordDesc& desc = json::made_once([&] {
    // The array form carries no names, so the order here gives each value its meaning: item_id is
    // the second, conflict_type the fifth. Moving a field changes how stored arrays read.
    return json::record<R>("Conflict", json::Open, {
        json::field<&R::conflict_id>("conflict_id"),
        json::field<&R::item_id>("item_id"),
        json::field<&R::source_version>("source_version"),
        json::field<&R::target_version>("target_version"),
        json::field<&R::conflict_type>("conflict_type"),
        json::field<&R::resolution>("resolution"),
    }).array_form(json::ArrayForm::TrailingDefaults);
  });
  return desc;
}

const json::RecordDesc& MergedItem::json_record() {
  using R = MergedItem;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("MergedItem", json::Open, {
        json::field<&R::item_id>("item_id"),
        json::field<&R::layer>("layer"),
        json::field<&R::content_hash>("content_hash"),
        json::field<&R::from_branch>("from_branch"),
        json::field<&R::to_branch>("to_branch"),
        json::field<&R::merge_decision>("merge_decision"),
    }).array_form(json::ArrayForm::TrailingDefaults);
  });
  return desc;
}

const json::RecordDesc& MergeRecord::json_record() {
  using R = MergeRecord;
  const json::RecordDesc& desc = json::made_once([&] {
    // The resolution here is a plain member, unlike the one in Conflict, which may be empty.
    return json::record<R>("MergeRecord", json::Open, {
        json::field<&R::merge_id>("merge_id"),
        json::field<&R::source_branch>("source_branch"),
        json::field<&R::target_branch>("target_branch"),
        json::field<&R::merge_time, detail::TimeCodec>("merge_time"),
        json::field<&R::merged_items>("merged_items").optional(),
        json::field<&R::conflicts>("conflicts").optional(),
        json::field<&R::resolution>("resolution"),
        json::field<&R::success>("success"),
    }).array_form(json::ArrayForm::TrailingDefaults);
  });
  return desc;
}

std::expected<MergeRecord, std::string> merge_record_from_json(std::string_view text) {
  return detail::read_document<MergeRecord>(text);
}

std::expected<void, std::string> check_merge_record_paths(const MergeRecord& r) {
  // Conflicts hold the only file system paths of a record, two each. The first bad one ends the
  // walk, and a record without conflicts passes.
  for (const Conflict& c : r.conflicts) {
    if (!json::is_valid_utf8(c.source_version.content_path.native()) ||
        !json::is_valid_utf8(c.target_version.content_path.native())) {
      return std::unexpected(std::string("path contains invalid UTF-8 characters"));
    }
  }
  return {};
}

std::expected<void, std::string> write_merge_record(json::TextWriter& w, const MergeRecord& r) {
  // The check has to come first: no result of write_text is looked at, so a bad path could not be
  // reported from there.
  if (auto checked = check_merge_record_paths(r); !checked) return checked;
  json::write_text(r, w);
  return {};
}

}  // namespace pellrun::context
