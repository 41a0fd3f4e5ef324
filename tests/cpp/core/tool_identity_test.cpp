/*
 * Runs candidate tool identities through one predicate. Two forms pass: mcp: with a name of 1 to
 * 192 allowed characters, and embedded-tool-sha256: with two 64-digit lower-case hashes joined by
 * :ctx:. White space around an identity is ignored, but inside it is refused.
 */
#include "core/tool_identity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellrun::core {
namespace {

const std::string kHashA(64, 'a');
// 32 zeros and two runs of 16 digits give 64 characters, and the runs cover each lower-case hex
// digit.
const std::string kHashB = std::string(32, '0') + "0123456789abcdef0123456789abcdef";

// Joins the parts without checking them, so rows can pass hashes of a wrong length or case.
std::string embedded(const std::string& tool, const std::string& context) {
  return "embedded-tool-sha256:" + tool + ":ctx:" + context;
}

// `text` between a space and a tab.
std::string padded(const std::string& text) {
  std::string out = " ";
  out += text;
  out += '\t';
  return out;
}

TEST(ToolIdentityTest, AcceptsOnlyTheTwoForms) {
  struct Case {
    const char* name;
    std::string identity;
    bool valid;
  };
  std::string upper_digit = kHashB;
  // Index 6, one of the leading zeros, becomes a capital A: still a hex digit and still 64
  // characters, so only the case is wrong.
  upper_digit[70 - 64] = 'A';
  // Some literals are split before the b because a hex escape takes in every hex digit that
  // follows: \x01b would be the single character 0x1B.
  const std::vector<Case> cases = {
      {"mcp letters and slash", "mcp:files/read", true},
      {"mcp with surrounding white space", "  mcp:files/read\n", true},
      {"mcp with unicode white space around", "\u3000mcp:x\u2003", true},
      {"mcp all allowed punctuation", "mcp:A-z.0/9:_", true},
      {"mcp empty name", "mcp:", false},
      {"mcp name with space", "mcp:a b", false},
      {"mcp non-ascii letter", "mcp:caf\xc3\xa9", false},
      {"mcp prefix in capitals", "MCP:files", false},
      {"mcp name with other punctuation", "mcp:a+b", false},
      {"mcp 192 characters", "mcp:" + std::string(192, 'x'), true},
      {"mcp 193 characters", "mcp:" + std::string(193, 'x'), false},
      {"embedded lower case", embedded(kHashA, kHashB), true},
      {"embedded with white space around", padded(embedded(kHashA, kHashB)), true},
      {"embedded upper-case digit", embedded(kHashA, upper_digit), false},
      {"embedded 63-digit hash", embedded(kHashA.substr(1), kHashB), false},
      {"embedded 63-digit context hash", embedded(kHashA, kHashB.substr(1)), false},
      {"embedded without ctx", "embedded-tool-sha256:" + kHashA + kHashB, false},
      {"embedded trailing text", embedded(kHashA, kHashB) + "x", false},
      {"embedded prefix only", "embedded-tool-sha256:", false},
      {"empty", "", false},
      {"only white space", " \t\u00a0", false},
      {"control character inside", "mcp:a\x01" "b", false},
      {"delete character inside", "mcp:a\x7f" "b", false},
      {"c1 control inside", "mcp:a\xc2\x85" "b", false},
      {"over 512 bytes", "mcp:" + std::string(600, 'x'), false},
      {"other scheme", "tool:abc", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_tool_identity(c.identity), c.valid) << c.name;
}

}  // namespace
}  // namespace pellrun::core
