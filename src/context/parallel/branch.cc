#include "context/parallel/branch.h"

#include <array>

#include <fmt/format.h>

#include "context/file_io.h"
#include "context/path_text.h"
#include "context/record_reader.h"
#include "json/utf8.h"

namespace pellrun::context {
namespace fs = std::filesystem;
namespace {

using detail::Field;
using detail::Read;

constexpr std::array<std::string_view, 4> kStateNames = {"active", "merged", "abandoned", "conflicted"};
constexpr std::array<std::string_view, 6> kStrategyNames = {"fast_forward", "selective_merge", "a_i_assisted",
                                                            "manual",       "ours",            "theirs"};

bool is_id_char(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

bool safe_id(std::string_view id, std::size_t max_len) noexcept {
  if (id.empty() || id.size() > max_len) return false;
  if (!is_id_char(id[0]) || id[0] == '.' || id[0] == '_' || id[0] == '-') return false;
  for (char c : id) {
    if (!is_id_char(c)) return false;
  }
  return true;
}

Read<BranchMetadata> read_metadata(const json::Value& v) {
  static constexpr Field kFields[] = {{"created_by"},          {"purpose", false},        {"tags", false},
                                      {"auto_merge", false},   {"merge_strategy", false}, {"ttl_hours", false}};
  PELLRUN_CONTEXT_TRY(m, detail::record_members(v, "BranchMetadata", kFields));
  BranchMetadata md;
  PELLRUN_CONTEXT_TRY(by, detail::read_string(*m[0]));
  md.created_by = std::move(by);
  PELLRUN_CONTEXT_TRY(purpose, detail::read_optional_string(m[1]));
  md.purpose = std::move(purpose);
  if (m[2]) {
    PELLRUN_CONTEXT_TRY(tags, detail::read_string_list(*m[2]));
    md.tags = std::move(tags);
  }
  if (m[3]) {
    PELLRUN_CONTEXT_TRY(am, detail::read_bool(*m[3]));
    md.auto_merge = am;
  }
  if (m[4]) {
    PELLRUN_CONTEXT_TRY(ms, detail::read_variant(*m[4], kStrategyNames));
    md.merge_strategy = static_cast<MergeStrategy>(ms);
  }
  if (m[5] && !m[5]->is_null()) {
    PELLRUN_CONTEXT_TRY(ttl, detail::read_u32(*m[5]));
    md.ttl_hours = ttl;
  }
  return md;
}

}  // namespace

std::string_view branch_state_text(ContextBranchState s) noexcept { return kStateNames[static_cast<std::size_t>(s)]; }
std::string_view merge_strategy_text(MergeStrategy s) noexcept { return kStrategyNames[static_cast<std::size_t>(s)]; }

bool is_safe_branch_id(std::string_view id) noexcept { return safe_id(id, kMaxBranchIdLength); }

std::expected<void, std::string> check_branch_name(std::string_view name) {
  if (safe_id(name, kMaxBranchNameLength)) return {};
  return std::unexpected(fmt::format(
      "invalid branch name {}: use 1 to {} characters from A-Z, a-z, 0-9, '.', '_' and '-', starting with a letter "
      "or digit",
      quoted_text(name.substr(0, 2 * kMaxBranchNameLength)), kMaxBranchNameLength));
}

void ContextBranch::set_branch_dir(fs::path dir) {
  branch_dir = std::move(dir);
  transient_dir = branch_dir / kTransientLayer;
  short_term_dir = branch_dir / kShortTermLayer;
  long_term_dir = branch_dir / kLongTermLayer;
  hash_chain_path = branch_dir / kHashChainFileName;
}

std::expected<ContextBranch, ContextError> ContextBranch::create(std::string branch_id, std::string branch_name,
                                                                 std::string parent_branch, fs::path branch_dir) {
  ContextBranch b;
  b.set_branch_dir(std::move(branch_dir));
  for (const fs::path* dir : {&b.transient_dir, &b.short_term_dir, &b.long_term_dir}) {
    if (auto made = make_dirs(*dir); !made) return std::unexpected(ContextError::io(made.error()));
  }
  b.branch_id = std::move(branch_id);
  b.branch_name = std::move(branch_name);
  b.parent_branch = std::move(parent_branch);
  b.fork_point = core::utc_now();
  return b;
}

void write_branch(json::TextWriter& w, const ContextBranch& b) {
  w.begin_object();
  w.key("branch_id");
  w.string(b.branch_id);
  w.key("branch_name");
  w.string(b.branch_name);
  w.key("parent_branch");
  w.string(b.parent_branch);
  w.key("fork_point");
  w.string(core::format_utc_time(b.fork_point));
  w.key("head_hash");
  w.string(b.head_hash);
  w.key("state");
  w.string(branch_state_text(b.state));
  w.key("metadata");
  w.begin_object();
  w.key("created_by");
  w.string(b.metadata.created_by);
  if (b.metadata.purpose) {
    w.key("purpose");
    w.string(*b.metadata.purpose);
  }
  w.key("tags");
  w.begin_array();
  for (const std::string& t : b.metadata.tags) w.string(t);
  w.end_array();
  w.key("auto_merge");
  w.boolean(b.metadata.auto_merge);
  w.key("merge_strategy");
  w.string(merge_strategy_text(b.metadata.merge_strategy));
  if (b.metadata.ttl_hours) {
    w.key("ttl_hours");
    w.u64(*b.metadata.ttl_hours);
  }
  w.end_object();
  w.end_object();
}

std::string branch_to_json(const ContextBranch& branch) {
  std::string out;
  json::TextWriter w(out, json::TextWriter::Layout::Pretty);
  write_branch(w, branch);
  return out;
}

std::expected<ContextBranch, std::string> read_branch(const json::Value& v) {
  static constexpr Field kFields[] = {{"branch_id"}, {"branch_name"}, {"parent_branch"}, {"fork_point"},
                                      {"head_hash"}, {"state"},       {"metadata"}};
  PELLRUN_CONTEXT_TRY(m, detail::record_members(v, "ContextBranch", kFields));
  ContextBranch b;
  PELLRUN_CONTEXT_TRY(id, detail::read_string(*m[0]));
  PELLRUN_CONTEXT_TRY(name, detail::read_string(*m[1]));
  PELLRUN_CONTEXT_TRY(parent, detail::read_string(*m[2]));
  PELLRUN_CONTEXT_TRY(fork, detail::read_time(*m[3]));
  PELLRUN_CONTEXT_TRY(head, detail::read_string(*m[4]));
  PELLRUN_CONTEXT_TRY(state, detail::read_variant(*m[5], kStateNames));
  PELLRUN_CONTEXT_TRY(md, read_metadata(*m[6]));
  b.branch_id = std::move(id);
  b.branch_name = std::move(name);
  b.parent_branch = std::move(parent);
  b.fork_point = fork;
  b.head_hash = std::move(head);
  b.state = static_cast<ContextBranchState>(state);
  b.metadata = std::move(md);
  return b;
}

std::expected<ContextBranch, std::string> branch_from_json(std::string_view text) {
  PELLRUN_CONTEXT_TRY(v, detail::parse_document(text));
  return read_branch(v);
}

std::expected<void, ContextError> ContextBranch::save() const {
  // A record read from a graph document has no directory; writing it would
  // land in the working directory.
  if (branch_dir.empty()) return std::unexpected(ContextError::io_text("branch has no directory"));
  const std::string text = branch_to_json(*this);  // the writer cannot fail
  if (auto written = replace_file(branch_dir / kBranchFileName, text); !written) {
    return std::unexpected(ContextError::io(written.error()));
  }
  return {};
}

std::expected<ContextBranch, ContextError> ContextBranch::load(const fs::path& branch_file) {
  auto text = read_file(branch_file);
  if (!text) return std::unexpected(ContextError::io(text.error()));
  if (!json::is_valid_utf8(*text)) return std::unexpected(ContextError::io_text("stream did not contain valid UTF-8"));
  auto b = branch_from_json(*text);
  if (!b) return std::unexpected(ContextError::serialization(std::move(b.error())));
  b->set_branch_dir(branch_file.parent_path());
  return std::move(*b);
}

}  // namespace pellrun::context
