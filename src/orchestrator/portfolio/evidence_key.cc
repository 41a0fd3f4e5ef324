#include "orchestrator/portfolio/evidence_key.h"

#include <algorithm>

namespace pellrun::orchestrator {

std::string evidence_key(std::vector<std::string> refs) {
  constexpr char kSeparator = '\x1f';
  std::sort(refs.begin(), refs.end());
  refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
  std::string key;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    if (i > 0) key.push_back(kSeparator);
    key += refs[i];
  }
  return key;
}

}  // namespace pellrun::orchestrator
