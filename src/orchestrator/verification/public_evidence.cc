#include "orchestrator/verification/public_evidence.h"

#include <array>
#include <string>

#include "core/text.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::array<std::string_view, 10> kPrivateMarkers = {
    "bearer ",          "api_key",          "access_token", "chain_of_thought", "private_reasoning",
    "hidden_reasoning", "file://",          "/home/",       "/tmp/",            "\\users\\",
};

}  // namespace

bool has_white_space_character(std::string_view text) noexcept {
  // A white-space character never starts inside another character: UTF-8
  // continuation bytes cannot begin a sequence, so a byte-wise scan is exact.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (core::white_space_prefix_length(text.substr(i)) > 0) return true;
  }
  return false;
}

bool contains_private_marker(std::string_view text) {
  const std::string lowered = core::ascii_lower(text);
  for (std::string_view marker : kPrivateMarkers) {
    if (lowered.find(marker) != std::string::npos) return true;
  }
  return false;
}

bool is_public_evidence_ref(std::string_view text) {
  return !text.empty() && text.size() <= kMaxPublicEvidenceRefBytes && !has_white_space_character(text) &&
         !contains_private_marker(text);
}

}  // namespace pellrun::orchestrator
