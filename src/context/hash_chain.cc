/*
 * Maps hash chains to and from JSON documents and serves them per session from an in-memory cache.
 * The two json_record tables describe the members for both directions, so reading and writing
 * share one set of names. A store is obtained through open, which makes sure the directory exists;
 * load_or_create then builds on get_or_load and writes the result to the caller's target, not to
 * the session's own file. Lower-layer failures become the cause of an ErrorChain whose context
 * names the path or id.
 */
#include "context/hash_chain.h"

#include <fmt/format.h>

#include "context/document_codecs.h"
#include "context/file_io.h"
#include "context/path_text.h"
#include "json/utf8.h"

namespace pellrun::context {
namespace fs = std::filesystem;

const json::RecordDesc& ChainNode::json_record() {
  using R = ChainNode;
  // The strings are the member names in stored documents, so renaming one changes the file format.
  // The timestamp goes through detail::TimeCodec; the other members use the default mapping.
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("ChainNode", json::Open, {
        json::field<&R::hash>("hash"),
        json::field<&R::parent_hash>("parent_hash"),
        json::field<&R::content_hash>("content_hash"),
        json::field<&R::timestamp, detail::TimeCodec>("timestamp"),
        json::field<&R::tag>("tag"),
    }).array_form(json::ArrayForm::TrailingDefaults);
  });
  return desc;
}

const json::RecordDesc& HashChain::json_record() {
  using R = HashChain;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("HashChain", json::Open, {
        json::field<&R::session_id>("session_id"),
        json::field<&R::current_chain_hash>("current_chain_hash"),
        json::field<&R::chain>("chain"),
        json::field<&R::created_at, detail::TimeCodec>("created_at"),
        json::field<&R::updated_at, detail::TimeCodec>("updated_at"),
    }).array_form(json::ArrayForm::TrailingDefaults);
  });
  return desc;
}

HashChain HashChain::make(std::string session_id) {
  HashChain c;
  c.session_id = std::move(session_id);
  c.current_chain_hash = std::string(kZeroChainHash);
  c.created_at = core::utc_now();
  c.updated_at = c.created_at;
  return c;
}

void write_hash_chain(json::TextWriter& w, const HashChain& chain) { json::write_text(chain, w); }

std::string hash_chain_to_json(const HashChain& chain) { return json::to_pretty_text(chain); }

std::expected<HashChain, std::string> hash_chain_from_json(std::string_view text) {
  return detail::read_document<HashChain>(text);
}

std::expected<HashChainStore, ErrorChain> HashChainStore::open(fs::path session_dir) {
  if (auto made = make_dirs(session_dir); !made) {
    return std::unexpected(ErrorChain::from_io(made.error())
                               .context(fmt::format("Failed to create session directory: {}", quoted_path(session_dir))));
  }
  return HashChainStore(std::move(session_dir));
}

std::expected<const HashChain*, ErrorChain> HashChainStore::get_or_load(const std::string& session_id) {
  // A cached chain wins over the file, so later changes on disk are not seen by this store.
  if (auto it = chains_.find(session_id); it != chains_.end()) return &it->second;
  // The id becomes part of a file name: '/' would add a path component, and a NUL would cut the
  // name short at the system call.
  if (session_id.find('/') != std::string::npos || session_id.find('\0') != std::string::npos) {
    return std::unexpected(
        ErrorChain("session id names a path").context(fmt::format("Invalid session id: {}", quoted_text(session_id))));
  }
  const fs::path file = session_dir_ / fmt::format("hash_chain_{}.json", session_id);
  if (!path_exists(file)) {
    // The new chain is cached, so repeated calls return the same creation time. Map nodes do not
    // move on later insertions, which keeps the returned pointer valid.
    auto [it, _] = chains_.emplace(session_id, HashChain::make(session_id));
    return &it->second;
  }
  auto text = read_file(file);
  if (!text) {
    return std::unexpected(
        ErrorChain::from_io(text.error()).context(fmt::format("Failed to read chain file: {}", quoted_path(file))));
  }
  // Checked ahead of parsing so that a bad encoding is reported as a read failure, not a parse
  // failure.
  if (!json::is_valid_utf8(*text)) {
    return std::unexpected(ErrorChain("stream did not contain valid UTF-8")
                               .context(fmt::format("Failed to read chain file: {}", quoted_path(file))));
  }
  auto chain = hash_chain_from_json(*text);
  if (!chain) {
    return std::unexpected(
        ErrorChain(chain.error()).context(fmt::format("Failed to parse chain file: {}", quoted_path(file))));
  }
  // Reached after reading and parsing have both succeeded, so a failed load leaves no entry and
  // the next call tries the file again.
  auto [it, _] = chains_.emplace(session_id, std::move(*chain));
  return &it->second;
}

std::expected<std::string, ErrorChain> HashChainStore::load_or_create(const std::string& session_id,
                                                                      const fs::path& target) {
  // A failed load returns before the target is touched, so an existing target keeps its content.
  auto chain = get_or_load(session_id);
  if (!chain) return std::unexpected(std::move(chain.error()));
  std::string head = (*chain)->current_chain_hash;
  const std::string text = hash_chain_to_json(**chain);  // the writer cannot fail
  if (auto written = replace_file(target, text); !written) {
    return std::unexpected(ErrorChain::from_io(written.error())
                               .context(fmt::format("Failed to write chain file: {}", quoted_path(target))));
  }
  return head;
}

}  // namespace pellrun::context
