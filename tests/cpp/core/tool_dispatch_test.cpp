/*
 * Checks the rules that a tool dispatch descriptor and receipt must meet, plus the text forms of
 * the dispatch modes. One table of hash candidates feeds the plain hash predicate, the descriptor
 * and the receipt, so all three must agree on what counts as a profile hash. The descriptor looks
 * at its schema version before the hash.
 */
#include "core/tool_dispatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/hex_hash.h"

namespace pellrun::core {
namespace {

const std::string kLowerHash(64, 'a');
// 32 letters and 32 digits make 64; the capitals let the either-case and the lower-case predicate
// be told apart.
const std::string kUpperHash = std::string(32, 'F') + std::string(32, '9');

struct HashCase {
  const char* name;
  std::string hash;
  bool valid;
};

// Near misses around 64 characters. The mixed row is 22 digits plus 42 zeros. The row of 63 digits
// and a space has the right length, so only a check of each character refuses it, and the prefixed
// hash is refused though its last 64 characters are valid.
std::vector<HashCase> hash_cases() {
  return {
      {"lower case", kLowerHash, true},
      {"upper case", kUpperHash, true},
      {"mixed digits", "0123456789abcdefABCDEF" + std::string(42, '0'), true},
      {"sha256 prefix", "sha256:" + kLowerHash, false},
      {"63 digits and a space", std::string(63, 'a') + " ", false},
      {"leading space", " " + std::string(63, 'a'), false},
      {"63 digits", std::string(63, 'a'), false},
      {"65 digits", std::string(65, 'a'), false},
      {"non-hex letter", std::string(63, 'a') + "g", false},
      {"empty", "", false},
  };
}

TEST(HexHashTest, AcceptsExactly64HexDigitsOfEitherCase) {
  for (const HashCase& c : hash_cases()) EXPECT_EQ(is_hex_hash64(c.hash), c.valid) << c.name;
  EXPECT_TRUE(is_lower_hex_hash64(kLowerHash));
  EXPECT_FALSE(is_lower_hex_hash64(kUpperHash));
}

TEST(ToolDispatchDescriptorTest, SchemaVersionIsCheckedFirstAndEchoed) {
  for (const char* version : {"V1", " v1", "v1 ", "v2", ""}) {
    // The empty hash is itself invalid, so getting the version's code proves that the version is
    // checked first. The message must equal the version exactly, spaces included, and no value is
    // trimmed or folded to v1.
    ToolDispatchDescriptorV1 descriptor{version, ToolDispatchMode::BlueprintDirect, ""};
    auto result = descriptor.validate();
    ASSERT_FALSE(result.has_value()) << version;
    EXPECT_EQ(result.error().kind(), PortErrorKind::InvalidInput);
    EXPECT_EQ(result.error().code(), "unsupported_tool_dispatch_descriptor");
    EXPECT_EQ(result.error().message(), version);
  }
}

TEST(ToolDispatchDescriptorTest, ProfileHashFollowsTheHashRule) {
  for (const HashCase& c : hash_cases()) {
    ToolDispatchDescriptorV1 descriptor{"v1", ToolDispatchMode::JsonArgumentMaterialization, c.hash};
    auto result = descriptor.validate();
    EXPECT_EQ(result.has_value(), c.valid) << c.name;
    // Accepted rows carry no error to read; the expectation above has already compared the
    // verdict.
    if (!result) {
      EXPECT_EQ(result.error().kind(), PortErrorKind::InvalidInput);
      EXPECT_EQ(result.error().code(), "invalid_tool_dispatch_profile_hash");
      EXPECT_EQ(result.error().message(), "dispatch mode requires the complete effective profile hash");
    }
  }
}

// A receipt has its own code and message for the same bad hash, so a caller can tell which of the
// two was refused.
TEST(ToolDispatchReceiptTest, ProfileHashFollowsTheHashRule) {
  for (const HashCase& c : hash_cases()) {
    auto result = ToolDispatchReceipt{c.hash}.validate_profile_hash();
    EXPECT_EQ(result.has_value(), c.valid) << c.name;
    if (!result) {
      EXPECT_EQ(result.error().kind(), PortErrorKind::InvalidInput);
      EXPECT_EQ(result.error().code(), "invalid_tool_dispatch_receipt_profile_hash");
      EXPECT_EQ(result.error().message(), "dispatch receipt requires a 64-character hexadecimal profile hash");
    }
  }
}

// Each mode has two spellings: the snake-case text, which parses back to the mode, and the name,
// which is for output only.
TEST(ToolDispatchModeTest, SpellingsAndNames) {
  struct Case {
    ToolDispatchMode mode;
    std::string_view text;
    std::string_view name;
  };
  for (const Case& c : {Case{ToolDispatchMode::BlueprintDirect, "blueprint_direct", "BlueprintDirect"},
                        Case{ToolDispatchMode::JsonArgumentMaterialization, "json_argument_materialization",
                             "JsonArgumentMaterialization"},
                        Case{ToolDispatchMode::ModelToolCallCompat, "model_tool_call_compat", "ModelToolCallCompat"}}) {
    EXPECT_EQ(tool_dispatch_mode_text(c.mode), c.text);
    EXPECT_EQ(tool_dispatch_mode_name(c.mode), c.name);
    // The function returns an optional, and an empty one never equals a mode, so this also proves
    // that the text was recognised.
    EXPECT_EQ(tool_dispatch_mode_from_text(c.text), c.mode);
  }
  EXPECT_EQ(tool_dispatch_mode_from_text("BlueprintDirect"), std::nullopt);
}

}  // namespace
}  // namespace pellrun::core
