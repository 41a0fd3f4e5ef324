/*
 * Builds the key from its own copy of the references: {b, a, b} becomes a, U+001F, b, and an empty
 * list an empty key.
 */
#include "orchestrator/portfolio/evidence_key.h"

#include <algorithm>

#include "core/sort_unique.h"

namespace pellrun::orchestrator {

std::string evidence_key(std::vector<std::string> refs) {
  constexpr char kSeparator = '\x1f';
  core::sort_unique(refs);
  std::string key;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    if (i > 0) key.push_back(kSeparator);
    key += refs[i];
  }
  return key;
}

}  // namespace pellrun::orchestrator
