/*
 * Checks branch names and ids, and creates, saves and loads the record of a context branch. Only
 * the record's own members go through the JSON tables; the directory paths are worked out again
 * from the branch directory by set_branch_dir, which both create and load call. Creating makes the
 * layer directories but no record file, so save has to follow before load can find one.
 */
#include "context/parallel/branch.h"

#include <fmt/format.h>

#include "context/document_codecs.h"
#include "context/file_io.h"
#include "context/path_text.h"
#include "json/utf8.h"

namespace pellrun::context {
namespace fs = std::filesystem;
namespace {

bool is_id_char(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

bool safe_id(std::string_view id, std::size_t max_len) noexcept {
  if (id.empty() || id.size() > max_len) return false;
  // Taking the three punctuation marks out of the allowed set leaves letters and digits for the
  // first byte: "a.b-1" passes, "..", "-x" and "_x" do not. The empty test above makes id[0] valid
  // to read.
  if (!is_id_char(id[0]) || id[0] == '.' || id[0] == '_' || id[0] == '-') return false;
  for (char c : id) {
    if (!is_id_char(c)) return false;
  }
  return true;
}

}  // namespace

std::string_view branch_state_text(ContextBranchState s) noexcept { return json::spelling(s); }
std::string_view merge_strategy_text(MergeStrategy s) noexcept { return json::spelling(s); }

bool is_safe_branch_id(std::string_view id) noexcept { return safe_id(id, kMaxBranchIdLength); }

// A name of the full 128 bytes gives an id of 137 with its "_" and 8 digits, still within the 200
// that is_safe_branch_id accepts.
std::expected<void, std::string> check_branch_name(std::string_view name) {
  if (safe_id(name, kMaxBranchNameLength)) return {};
  // The quoted part stops at 256 bytes, so a huge name cannot swell the message; a 200 byte name
  // is still quoted whole.
  return std::unexpected(fmt::format(
      "invalid branch name {}: use 1 to {} characters from A-Z, a-z, 0-9, '.', '_' and '-', starting with a letter "
      "or digit",
      quoted_text(name.substr(0, 2 * kMaxBranchNameLength)), kMaxBranchNameLength));
}

void ContextBranch::set_branch_dir(fs::path dir) {
  branch_dir = std::move(dir);
  // Built from the member, as dir has been moved from by now.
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
    // Directories made before the failing one stay on disk; removing them is left to the caller.
    if (auto made = make_dirs(*dir); !made) return std::unexpected(ContextError::io(made.error()));
  }
  b.branch_id = std::move(branch_id);
  b.branch_name = std::move(branch_name);
  b.parent_branch = std::move(parent_branch);
  b.fork_point = core::utc_now();
  return b;
}

void write_branch(json::TextWriter& w, const ContextBranch& branch) { json::write_text(branch, w); }

std::string branch_to_json(const ContextBranch& branch) { return json::to_pretty_text(branch); }

const json::RecordDesc& BranchMetadata::json_record() {
  using R = BranchMetadata;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("BranchMetadata", json::Open, {
        json::field<&R::created_by>("created_by"),
        json::field<&R::purpose>("purpose"),
        json::field<&R::tags>("tags").optional(),
        json::field<&R::auto_merge>("auto_merge").optional(),
        json::field<&R::merge_strategy>("merge_strategy").optional(),
        json::field<&R::ttl_hours>("ttl_hours"),
    }).array_form(json::ArrayForm::Complete);
  });
  return desc;
}

const json::RecordDesc& ContextBranch::json_record() {
  using R = ContextBranch;
  const json::RecordDesc& desc = json::made_once([&] {
    // The five derived paths are left out on purpose of the table, so they never reach the
    // document. A field added here also makes existing arrays of seven values too short for the
    // Complete form.
    return json::record<R>("ContextBranch", json::Open, {
        json::field<&R::branch_id>("branch_id"),
        json::field<&R::branch_name>("branch_name"),
        json::field<&R::parent_branch>("parent_branch"),
        json::field<&R::fork_point, detail::TimeCodec>("fork_point"),
        json::field<&R::head_hash>("head_hash"),
        json::field<&R::state>("state"),
        json::field<&R::metadata>("metadata"),
    }).array_form(json::ArrayForm::Complete);
  });
  return desc;
}

std::expected<ContextBranch, std::string> branch_from_json(std::string_view text) {
  return detail::read_document<ContextBranch>(text);
}

std::expected<void, ContextError> ContextBranch::save(Durability durability) const {
  // A record read from a graph document has no directory; writing it would
  // land in the working directory.
  if (branch_dir.empty()) return std::unexpected(ContextError::io_text("branch has no directory"));
  const std::string text = branch_to_json(*this);  // the writer cannot fail
  if (auto written = replace_file(branch_dir / kBranchFileName, text, durability); !written) {
    return std::unexpected(ContextError::io(written.error()));
  }
  return {};
}

std::expected<ContextBranch, ContextError> ContextBranch::load(const fs::path& branch_file) {
  auto text = read_file(branch_file);
  if (!text) return std::unexpected(ContextError::io(text.error()));
  // Tested before parsing, so bad bytes come back as an Io error and not as a Serialization one.
  if (!json::is_valid_utf8(*text)) return std::unexpected(ContextError::io_text("stream did not contain valid UTF-8"));
  auto b = branch_from_json(*text);
  if (!b) return std::unexpected(ContextError::serialization(std::move(b.error())));
  // Parsing leaves the derived paths empty, and save refuses a record without a directory, so they
  // are filled in here.
  b->set_branch_dir(branch_file.parent_path());
  // The two results differ in their error type, so the record is moved out into a new one.
  return std::move(*b);
}

}  // namespace pellrun::context
