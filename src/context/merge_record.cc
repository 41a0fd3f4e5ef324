#include "context/merge_record.h"

#include "context/document_codecs.h"
#include "json/utf8.h"

namespace pellrun::context {
namespace {

void write_resolution(json::TextWriter& w, const ConflictResolution& r) {
  w.begin_object();
  w.key("strategy");
  w.string(r.strategy);
  w.key("decision");
  w.string(merge_decision_text(r.decision));
  if (r.ai_explanation) {
    w.key("ai_explanation");
    w.string(*r.ai_explanation);
  }
  w.end_object();
}

void write_version(json::TextWriter& w, const ConflictVersion& v) {
  w.begin_object();
  w.key("hash");
  w.string(v.hash);
  w.key("content_path");
  w.string(v.content_path.native());
  w.key("metadata");
  if (v.metadata) {
    w.value(*v.metadata);
  } else {
    w.null();
  }
  w.end_object();
}

}  // namespace

std::string_view merge_decision_text(MergeDecision d) noexcept { return json::spelling(d); }
std::string_view conflict_type_text(ConflictType t) noexcept { return json::spelling(t); }

const json::RecordDesc& ConflictResolution::json_record() {
  using R = ConflictResolution;
  static const json::RecordDesc desc = json::record<R>("ConflictResolution", json::Open, {
      json::field<&R::strategy>("strategy"),
      json::field<&R::decision, detail::UnitEnumCodec<MergeDecision>>("decision"),
      json::field<&R::ai_explanation>("ai_explanation"),
  });
  return desc;
}

const json::RecordDesc& ConflictVersion::json_record() {
  using R = ConflictVersion;
  static const json::RecordDesc desc = json::record<R>("ConflictVersion", json::Open, {
      json::field<&R::hash>("hash"),
      json::field<&R::content_path, detail::PathCodec>("content_path"),
      // Any JSON value; a null as the whole value means absent.
      json::field<&R::metadata>("metadata").null_when_absent(),
  });
  return desc;
}

const json::RecordDesc& Conflict::json_record() {
  using R = Conflict;
  static const json::RecordDesc desc = json::record<R>("Conflict", json::Open, {
      json::field<&R::conflict_id>("conflict_id"),
      json::field<&R::item_id>("item_id"),
      json::field<&R::source_version, detail::RecordCodec<ConflictVersion>>("source_version"),
      json::field<&R::target_version, detail::RecordCodec<ConflictVersion>>("target_version"),
      json::field<&R::conflict_type, detail::UnitEnumCodec<ConflictType>>("conflict_type"),
      json::field<&R::resolution, json::OptionalOf<detail::RecordCodec<ConflictResolution>>>("resolution"),
  });
  return desc;
}

const json::RecordDesc& MergedItem::json_record() {
  using R = MergedItem;
  static const json::RecordDesc desc = json::record<R>("MergedItem", json::Open, {
      json::field<&R::item_id>("item_id"),
      json::field<&R::layer>("layer"),
      json::field<&R::content_hash>("content_hash"),
      json::field<&R::from_branch>("from_branch"),
      json::field<&R::to_branch>("to_branch"),
      json::field<&R::merge_decision, detail::UnitEnumCodec<MergeDecision>>("merge_decision"),
  });
  return desc;
}

const json::RecordDesc& MergeRecord::json_record() {
  using R = MergeRecord;
  static const json::RecordDesc desc = json::record<R>("MergeRecord", json::Open, {
      json::field<&R::merge_id>("merge_id"),
      json::field<&R::source_branch>("source_branch"),
      json::field<&R::target_branch>("target_branch"),
      json::field<&R::merge_time, detail::TimeCodec>("merge_time"),
      json::field<&R::merged_items, json::ListOf<detail::RecordCodec<MergedItem>>>("merged_items").optional(),
      json::field<&R::conflicts, json::ListOf<detail::RecordCodec<Conflict>>>("conflicts").optional(),
      json::field<&R::resolution, detail::RecordCodec<ConflictResolution>>("resolution"),
      json::field<&R::success>("success"),
  });
  return desc;
}

std::expected<MergeRecord, std::string> merge_record_from_json(std::string_view text) {
  return detail::read_document<MergeRecord>(text);
}

std::expected<void, std::string> write_merge_record(json::TextWriter& w, const MergeRecord& r) {
  for (const Conflict& c : r.conflicts) {
    if (!json::is_valid_utf8(c.source_version.content_path.native()) ||
        !json::is_valid_utf8(c.target_version.content_path.native())) {
      return std::unexpected(std::string("path contains invalid UTF-8 characters"));
    }
  }
  w.begin_object();
  w.key("merge_id");
  w.string(r.merge_id);
  w.key("source_branch");
  w.string(r.source_branch);
  w.key("target_branch");
  w.string(r.target_branch);
  w.key("merge_time");
  w.string(core::format_utc_time(r.merge_time));
  w.key("merged_items");
  w.begin_array();
  for (const MergedItem& it : r.merged_items) {
    w.begin_object();
    w.key("item_id");
    w.string(it.item_id);
    w.key("layer");
    w.string(it.layer);
    w.key("content_hash");
    w.string(it.content_hash);
    w.key("from_branch");
    w.string(it.from_branch);
    w.key("to_branch");
    w.string(it.to_branch);
    w.key("merge_decision");
    w.string(merge_decision_text(it.merge_decision));
    w.end_object();
  }
  w.end_array();
  w.key("conflicts");
  w.begin_array();
  for (const Conflict& c : r.conflicts) {
    w.begin_object();
    w.key("conflict_id");
    w.string(c.conflict_id);
    w.key("item_id");
    w.string(c.item_id);
    w.key("source_version");
    write_version(w, c.source_version);
    w.key("target_version");
    write_version(w, c.target_version);
    w.key("conflict_type");
    w.string(conflict_type_text(c.conflict_type));
    if (c.resolution) {
      w.key("resolution");
      write_resolution(w, *c.resolution);
    }
    w.end_object();
  }
  w.end_array();
  w.key("resolution");
  write_resolution(w, r.resolution);
  w.key("success");
  w.boolean(r.success);
  w.end_object();
  return {};
}

}  // namespace pellrun::context
