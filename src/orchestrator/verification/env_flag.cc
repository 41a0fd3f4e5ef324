/*
 * Reads an on/off switch from the environment: the value is trimmed, lowercased and compared with
 * four accepted words, and anything else, an unset variable included, counts as off.
 */
#include "orchestrator/verification/env_flag.h"

#include <cstdlib>

#include "core/text.h"
#include "json/utf8.h"
#include "orchestrator/verification/decimal_text.h"

namespace pellrun::orchestrator {

bool flag_text_enabled(std::string_view value) noexcept {
  if (!json::is_valid_utf8(value)) return false;
  const std::string_view trimmed = core::trim_white_space(value);
  // The longest accepted word has four letters.
  constexpr std::size_t kLongestWord = 4;
  // The size test also bounds the loop below, which writes into lowered without checking.
  if (trimmed.empty() || trimmed.size() > kLongestWord) return false;
  char lowered[kLongestWord];
  for (std::size_t i = 0; i < trimmed.size(); ++i) lowered[i] = ascii_lower_char(trimmed[i]);
  const std::string_view word(lowered, trimmed.size());
  return word == "1" || word == "on" || word == "yes" || word == "true";
}

bool env_flag_enabled(const char* name) noexcept {
  const char* value = std::getenv(name);
  return value != nullptr && flag_text_enabled(value);
}

}  // namespace pellrun::orchestrator
