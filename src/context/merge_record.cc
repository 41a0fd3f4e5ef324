#include "context/merge_record.h"

#include <array>

#include "context/path_text.h"
#include "context/record_reader.h"
#include "json/utf8.h"

namespace pellrun::context {
namespace {

using detail::Field;
using detail::Read;

constexpr std::array<std::string_view, 5> kDecisionNames = {"keep_source", "keep_target", "combine", "discard",
                                                            "a_i_resolved"};
constexpr std::array<std::string_view, 4> kConflictTypeNames = {"content", "metadata", "semantic", "order"};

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

Read<MergeDecision> read_decision(const json::Value& v) {
  PELLRUN_CONTEXT_TRY(i, detail::read_variant(v, kDecisionNames));
  return static_cast<MergeDecision>(i);
}

Read<ConflictResolution> read_resolution(const json::Value& v) {
  static constexpr Field kFields[] = {{"strategy"}, {"decision"}, {"ai_explanation", false}};
  PELLRUN_CONTEXT_TRY(m, detail::record_members(v, "ConflictResolution", kFields));
  ConflictResolution r;
  PELLRUN_CONTEXT_TRY(strategy, detail::read_string(*m[0]));
  PELLRUN_CONTEXT_TRY(decision, read_decision(*m[1]));
  PELLRUN_CONTEXT_TRY(expl, detail::read_optional_string(m[2]));
  r.strategy = std::move(strategy);
  r.decision = decision;
  r.ai_explanation = std::move(expl);
  return r;
}

Read<ConflictVersion> read_version(const json::Value& v) {
  static constexpr Field kFields[] = {{"hash"}, {"content_path"}, {"metadata", false}};
  PELLRUN_CONTEXT_TRY(m, detail::record_members(v, "ConflictVersion", kFields));
  ConflictVersion out;
  PELLRUN_CONTEXT_TRY(hash, detail::read_string(*m[0]));
  PELLRUN_CONTEXT_TRY(path, detail::read_string(*m[1]));
  out.hash = std::move(hash);
  out.content_path = std::move(path);
  if (m[2] && !m[2]->is_null()) out.metadata = *m[2];
  return out;
}

Read<Conflict> read_conflict(const json::Value& v) {
  static constexpr Field kFields[] = {{"conflict_id"},   {"item_id"},       {"source_version"},
                                      {"target_version"}, {"conflict_type"}, {"resolution", false}};
  PELLRUN_CONTEXT_TRY(m, detail::record_members(v, "Conflict", kFields));
  Conflict c;
  PELLRUN_CONTEXT_TRY(cid, detail::read_string(*m[0]));
  PELLRUN_CONTEXT_TRY(iid, detail::read_string(*m[1]));
  PELLRUN_CONTEXT_TRY(src, read_version(*m[2]));
  PELLRUN_CONTEXT_TRY(dst, read_version(*m[3]));
  PELLRUN_CONTEXT_TRY(type, detail::read_variant(*m[4], kConflictTypeNames));
  c.conflict_id = std::move(cid);
  c.item_id = std::move(iid);
  c.source_version = std::move(src);
  c.target_version = std::move(dst);
  c.conflict_type = static_cast<ConflictType>(type);
  if (m[5] && !m[5]->is_null()) {
    PELLRUN_CONTEXT_TRY(res, read_resolution(*m[5]));
    c.resolution = std::move(res);
  }
  return c;
}

Read<MergedItem> read_item(const json::Value& v) {
  static constexpr Field kFields[] = {{"item_id"},     {"layer"},     {"content_hash"},
                                      {"from_branch"}, {"to_branch"}, {"merge_decision"}};
  PELLRUN_CONTEXT_TRY(m, detail::record_members(v, "MergedItem", kFields));
  MergedItem it;
  std::string* texts[] = {&it.item_id, &it.layer, &it.content_hash, &it.from_branch, &it.to_branch};
  for (std::size_t i = 0; i < 5; ++i) {
    PELLRUN_CONTEXT_TRY(s, detail::read_string(*m[i]));
    *texts[i] = std::move(s);
  }
  PELLRUN_CONTEXT_TRY(d, read_decision(*m[5]));
  it.merge_decision = d;
  return it;
}

}  // namespace

std::string_view merge_decision_text(MergeDecision d) noexcept { return kDecisionNames[static_cast<std::size_t>(d)]; }
std::string_view conflict_type_text(ConflictType t) noexcept {
  return kConflictTypeNames[static_cast<std::size_t>(t)];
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

std::expected<MergeRecord, std::string> read_merge_record(const json::Value& v) {
  static constexpr Field kFields[] = {
      {"merge_id"},   {"source_branch"}, {"target_branch"}, {"merge_time"}, {"merged_items", false, true},
      {"conflicts", false, true}, {"resolution"},    {"success"}};
  PELLRUN_CONTEXT_TRY(m, detail::record_members(v, "MergeRecord", kFields));
  MergeRecord r;
  PELLRUN_CONTEXT_TRY(id, detail::read_string(*m[0]));
  PELLRUN_CONTEXT_TRY(src, detail::read_string(*m[1]));
  PELLRUN_CONTEXT_TRY(dst, detail::read_string(*m[2]));
  PELLRUN_CONTEXT_TRY(time, detail::read_time(*m[3]));
  r.merge_id = std::move(id);
  r.source_branch = std::move(src);
  r.target_branch = std::move(dst);
  r.merge_time = time;
  if (m[4]) {
    PELLRUN_CONTEXT_TRY(items, detail::read_list<MergedItem>(*m[4], read_item));
    r.merged_items = std::move(items);
  }
  if (m[5]) {
    PELLRUN_CONTEXT_TRY(conflicts, detail::read_list<Conflict>(*m[5], read_conflict));
    r.conflicts = std::move(conflicts);
  }
  PELLRUN_CONTEXT_TRY(res, read_resolution(*m[6]));
  PELLRUN_CONTEXT_TRY(ok, detail::read_bool(*m[7]));
  r.resolution = std::move(res);
  r.success = ok;
  return r;
}

}  // namespace pellrun::context
