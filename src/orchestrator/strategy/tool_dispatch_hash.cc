/*
 * Hashes a two-field JSON object holding a configuration hash and a dispatch mode, so renaming a
 * field or rewording the mode text changes the digest.
 */
#include "orchestrator/strategy/tool_dispatch_hash.h"

#include "core/sha256.h"
#include "json/value.h"
#include "json/writer.h"

namespace pellrun::orchestrator {

std::string tool_dispatch_profile_hash(std::string_view config_hash, core::ToolDispatchMode mode) {
  const json::Value binding(json::Object{
      {"config_hash", json::Value(config_hash)},
      {"mode", json::Value(core::tool_dispatch_mode_text(mode))},
  });
  return core::sha256_hex(json::to_compact_string(binding));
}

}  // namespace pellrun::orchestrator
