#include "context/hash_chain.h"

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

Read<ChainNode> read_node(const json::Value& v) {
  static constexpr Field kFields[] = {{"hash"}, {"parent_hash"}, {"content_hash"}, {"timestamp"}, {"tag", false}};
  PELLRUN_CONTEXT_TRY(m, detail::record_members(v, "ChainNode", kFields));
  ChainNode n;
  PELLRUN_CONTEXT_TRY(hash, detail::read_string(*m[0]));
  PELLRUN_CONTEXT_TRY(parent, detail::read_string(*m[1]));
  PELLRUN_CONTEXT_TRY(content, detail::read_string(*m[2]));
  PELLRUN_CONTEXT_TRY(ts, detail::read_time(*m[3]));
  PELLRUN_CONTEXT_TRY(tag, detail::read_optional_string(m[4]));
  n.hash = std::move(hash);
  n.parent_hash = std::move(parent);
  n.content_hash = std::move(content);
  n.timestamp = ts;
  n.tag = std::move(tag);
  return n;
}

Read<HashChain> read_chain(const json::Value& v) {
  static constexpr Field kFields[] = {
      {"session_id"}, {"current_chain_hash"}, {"chain"}, {"created_at"}, {"updated_at"}};
  PELLRUN_CONTEXT_TRY(m, detail::record_members(v, "HashChain", kFields));
  HashChain c;
  PELLRUN_CONTEXT_TRY(sid, detail::read_string(*m[0]));
  PELLRUN_CONTEXT_TRY(head, detail::read_string(*m[1]));
  PELLRUN_CONTEXT_TRY(nodes, detail::read_list<ChainNode>(*m[2], read_node));
  PELLRUN_CONTEXT_TRY(created, detail::read_time(*m[3]));
  PELLRUN_CONTEXT_TRY(updated, detail::read_time(*m[4]));
  c.session_id = std::move(sid);
  c.current_chain_hash = std::move(head);
  c.chain = std::move(nodes);
  c.created_at = created;
  c.updated_at = updated;
  return c;
}

}  // namespace

HashChain HashChain::make(std::string session_id) {
  HashChain c;
  c.session_id = std::move(session_id);
  c.current_chain_hash = std::string(kZeroChainHash);
  c.created_at = core::utc_now();
  c.updated_at = c.created_at;
  return c;
}

void write_hash_chain(json::TextWriter& w, const HashChain& c) {
  w.begin_object();
  w.key("session_id");
  w.string(c.session_id);
  w.key("current_chain_hash");
  w.string(c.current_chain_hash);
  w.key("chain");
  w.begin_array();
  for (const ChainNode& n : c.chain) {
    w.begin_object();
    w.key("hash");
    w.string(n.hash);
    w.key("parent_hash");
    w.string(n.parent_hash);
    w.key("content_hash");
    w.string(n.content_hash);
    w.key("timestamp");
    w.string(core::format_utc_time(n.timestamp));
    if (n.tag) {
      w.key("tag");
      w.string(*n.tag);
    }
    w.end_object();
  }
  w.end_array();
  w.key("created_at");
  w.string(core::format_utc_time(c.created_at));
  w.key("updated_at");
  w.string(core::format_utc_time(c.updated_at));
  w.end_object();
}

std::string hash_chain_to_json(const HashChain& chain) {
  std::string out;
  json::TextWriter w(out, json::TextWriter::Layout::Pretty);
  write_hash_chain(w, chain);
  return out;
}

std::expected<HashChain, std::string> hash_chain_from_json(std::string_view text) {
  PELLRUN_CONTEXT_TRY(v, detail::parse_document(text));
  return read_chain(v);
}

std::expected<HashChainStore, ErrorChain> HashChainStore::open(fs::path session_dir) {
  if (auto made = make_dirs(session_dir); !made) {
    return std::unexpected(ErrorChain::from_io(made.error())
                               .context(fmt::format("Failed to create session directory: {}", quoted_path(session_dir))));
  }
  return HashChainStore(std::move(session_dir));
}

std::expected<const HashChain*, ErrorChain> HashChainStore::get_or_load(const std::string& session_id) {
  if (auto it = chains_.find(session_id); it != chains_.end()) return &it->second;
  if (session_id.find('/') != std::string::npos || session_id.find('\0') != std::string::npos) {
    return std::unexpected(
        ErrorChain("session id names a path").context(fmt::format("Invalid session id: {}", quoted_text(session_id))));
  }
  const fs::path file = session_dir_ / fmt::format("hash_chain_{}.json", session_id);
  if (!path_exists(file)) {
    auto [it, _] = chains_.emplace(session_id, HashChain::make(session_id));
    return &it->second;
  }
  auto text = read_file(file);
  if (!text) {
    return std::unexpected(
        ErrorChain::from_io(text.error()).context(fmt::format("Failed to read chain file: {}", quoted_path(file))));
  }
  if (!json::is_valid_utf8(*text)) {
    return std::unexpected(ErrorChain("stream did not contain valid UTF-8")
                               .context(fmt::format("Failed to read chain file: {}", quoted_path(file))));
  }
  auto chain = hash_chain_from_json(*text);
  if (!chain) {
    return std::unexpected(
        ErrorChain(chain.error()).context(fmt::format("Failed to parse chain file: {}", quoted_path(file))));
  }
  auto [it, _] = chains_.emplace(session_id, std::move(*chain));
  return &it->second;
}

std::expected<std::string, ErrorChain> HashChainStore::load_or_create(const std::string& session_id,
                                                                      const fs::path& target) {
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
