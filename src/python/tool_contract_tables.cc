/*
 * Turns a validated contracts text into two hash maps in one pass: each array element is hashed as
 * it stands, then rebuilt as a binding record and hashed again under the same capability. The maps
 * grow in a local object, so a failure at any element drops the partial work, and a caller gets
 * either an error or two maps with the same keys.
 */
#include "python/tool_contract_tables.h"

#include "core/sha256.h"
#include "json/writer.h"
#include "orchestrator/tools/tool_identity_records.h"
#include "orchestrator/run/tool_call_records.h"

namespace pellrun::python {

namespace {

std::unexpected<std::string> refused() { return std::unexpected(std::string(kContractsFailed)); }

// A null result covers both an absent key and a value of another type, so callers need one test.
// The pointer refers into the decoded document and must not outlive it.
const std::string* string_member(const json::Object& entry, std::string_view key) {
  const json::Value* value = entry.find(key);
  return value == nullptr ? nullptr : value->if_string();
}

}  // namespace

std::expected<ToolContractTables, std::string> build_tool_contract_catalogue(const core::ValidatedJson& contracts) {
  auto decoded = core::decode_validated_json(contracts);
  if (!decoded) return refused();
  const json::Array* entries = decoded->if_array();
  if (entries == nullptr) return refused();

  ToolContractTables tables;
  for (const json::Value& element : *entries) {
    const json::Object* entry = element.if_object();
    if (entry == nullptr) return refused();
    const std::string* capability = string_member(*entry, "capability");
    if (capability == nullptr) return refused();
    // Objects keep their members in key order, so the compact text is the
    // key-sorted form.
    std::string entry_hash = core::sha256_hex(json::to_compact_string(element));

    const std::string* tool_id = string_member(*entry, "tool_id");
    const std::string* version = string_member(*entry, "version");
    const json::Value* args_schema = entry->find("args_schema");
    const json::Value* idempotent = entry->find("idempotent");
    const json::Value* timeout_ms = entry->find("timeout_ms");
    if (tool_id == nullptr || version == nullptr || args_schema == nullptr || idempotent == nullptr ||
        !idempotent->is_bool() || timeout_ms == nullptr || !timeout_ms->is_u64()) {
      return refused();
    }
    auto schema_text = core::encode_json(*args_schema);
    if (!schema_text) return refused();

    orchestrator::RuntimeToolContract binding{
        .tool_id = *tool_id,
        .capability = *capability,
        .version = *version,
        .preconditions = {},
        .postconditions = {},
        .args_schema = std::move(*schema_text),
        .timeout_ms = timeout_ms->as_u64(),
        .idempotent = idempotent->as_bool(),
    };
    // try_emplace leaves an existing key untouched and reports false, so a repeated capability is
    // refused instead of quietly keeping the first hash.
    if (!tables.entry_hashes.try_emplace(*capability, std::move(entry_hash)).second) return refused();
    if (!tables.binding_hashes.try_emplace(*capability, orchestrator::tool_contract_hash(binding)).second) {
      return refused();
    }
  }
  return tables;
}

}  // namespace pellrun::python
