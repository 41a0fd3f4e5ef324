#include "orchestrator/run/canonical_json.h"

#include "core/sha256.h"
#include "json/writer.h"

namespace pellrun::orchestrator {

std::string canonical_json_sha256(const json::Value& value) {
  return core::sha256_hex(json::to_compact_string(value));
}

json::Value canonicalize_json_value(const json::Value& value) { return value; }

std::vector<std::pair<std::string, json::Value>> canonical_object_members(json::Object object) {
  std::vector<std::pair<std::string, json::Value>> members;
  members.reserve(object.size());
  for (json::Member& member : object) {
    // The object is taken over: its values move instead of being copied.
    members.emplace_back(std::move(member.key), std::move(member.value));
  }
  return members;
}

}  // namespace pellrun::orchestrator
