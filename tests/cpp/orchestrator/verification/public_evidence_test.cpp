#include "orchestrator/verification/public_evidence.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/text.h"

namespace pellrun::orchestrator {
namespace {

// Decoding at every byte, as a reader with no shortcut would.
bool has_white_space_by_decoding(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (core::white_space_prefix_length(text.substr(i)) > 0) return true;
  }
  return false;
}

TEST(PublicEvidence, WhiteSpaceScanAgreesWithDecodingEveryByte) {
  // Every white-space character, its neighbours that are not, truncated and
  // malformed sequences, each alone and inside a reference.
  const std::string_view pieces[] = {
      " ", "\t", "\n", "\v", "\f", "\r", "\x08", "\x0E", "\xC2\x85", "\xC2\xA0", "\xC2\x84", "\xC2\xA1",
      "\xE1\x9A\x80", "\xE1\x9A\x81", "\xE2\x80\x80", "\xE2\x80\x8A", "\xE2\x80\x8B", "\xE2\x80\xA8",
      "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE2\x81\xA0", "\xE3\x80\x80", "\xE3\x80\x81",
      "\xE2\x80", "\xC2", "\xE3", "\x80\xA0", "\xC0\xA0", "\xF0\x9F\x98\x80", "\xC3\xA9",
  };
  for (std::string_view piece : pieces) {
    for (const std::string& text : {std::string(piece), "audit://x" + std::string(piece) + "y",
                                    "audit://x" + std::string(piece)}) {
      EXPECT_EQ(has_white_space_character(text), has_white_space_by_decoding(text)) << text;
    }
  }
  EXPECT_TRUE(has_white_space_character("a\xE3\x80\x80z"));
  EXPECT_FALSE(has_white_space_character("verifier-audit://sha256:0f\xC3\xA9"));
}

TEST(PublicEvidence, PrivateMarkers) {
  const struct {
    std::string_view text;
    bool marked;
  } cases[] = {
      {"a Bearer x", true},          {"bearer", false},         {"API_KEY", true},
      {"c:\\Users\\bob", true},      {"FILE://etc", true},      {"/Tmp/", true},
      {"verifier-audit://1", false}, {"hidden_reasonin", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(contains_private_marker(c.text), c.marked) << c.text;
}

}  // namespace
}  // namespace pellrun::orchestrator
