#include "orchestrator/verification/public_evidence.h"

#include <array>
#include <string>

#include "core/ascii_needle_set.h"
#include "core/text.h"

namespace pellrun::orchestrator {

namespace {

constexpr core::AsciiNeedleSet<10> kPrivateMarkers(std::array<std::string_view, 10>{
    "bearer ",          "api_key",          "access_token", "chain_of_thought", "private_reasoning",
    "hidden_reasoning", "file://",          "/home/",       "/tmp/",            "\\users\\",
});

}  // namespace

bool has_white_space_character(std::string_view text) noexcept {
  // A white-space character never starts inside another character: UTF-8
  // continuation bytes cannot begin a sequence, so a byte-wise scan is exact.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // ASCII bytes settle themselves; every other white-space character
    // begins with C2, E1, E2 or E3, so only those are decoded.
    if (byte < 0x80) {
      if (byte == ' ' || (byte >= 0x09 && byte <= 0x0D)) return true;
      continue;
    }
    if (byte != 0xC2 && byte != 0xE1 && byte != 0xE2 && byte != 0xE3) continue;
    if (core::white_space_prefix_length(text.substr(i)) > 0) return true;
  }
  return false;
}

bool contains_private_marker(std::string_view text) { return kPrivateMarkers.contains(text); }

bool is_public_evidence_ref(std::string_view text) {
  return !text.empty() && text.size() <= kMaxPublicEvidenceRefBytes && !has_white_space_character(text) &&
         !contains_private_marker(text);
}

}  // namespace pellrun::orchestrator
