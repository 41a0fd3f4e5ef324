/*
 * Checks that the tool dispatch profile hash is the lower-case hex SHA-256 of a compact JSON text,
 * and that changing the config hash or the mode changes it.
 */
#include "orchestrator/strategy/tool_dispatch_hash.h"

#include <gtest/gtest.h>

#include <set>

namespace pellrun::orchestrator {
namespace {

using core::ToolDispatchMode;

TEST(ToolDispatchHashTest, DigestOfTheCompactBinding) {
  // SHA-256 of {"config_hash":"abc","mode":"blueprint_direct"}.
  EXPECT_EQ(tool_dispatch_profile_hash("abc", ToolDispatchMode::BlueprintDirect),
            "63fd293e4a2fa09007d35d62f858ea06e7937a43ba23ef80fca59b9068247dae");
}

TEST(ToolDispatchHashTest, EachModeBindsItsOwnHash) {
  const std::set<std::string> hashes = {
      tool_dispatch_profile_hash("abc", ToolDispatchMode::BlueprintDirect),
      tool_dispatch_profile_hash("abc", ToolDispatchMode::JsonArgumentMaterialization),
      tool_dispatch_profile_hash("abc", ToolDispatchMode::ModelToolCallCompat),
  };
  // The set drops equal digests, so a size of 3 means that no two modes collide.
  EXPECT_EQ(hashes.size(), 3u);
  EXPECT_NE(tool_dispatch_profile_hash("abd", ToolDispatchMode::BlueprintDirect),
            tool_dispatch_profile_hash("abc", ToolDispatchMode::BlueprintDirect));
}

}  // namespace
}  // namespace pellrun::orchestrator
