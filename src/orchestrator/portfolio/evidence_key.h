// The key that identifies a set of verifier evidence references: two branch
// outcomes backed by the same evidence share one key, whatever the order or
// repetition of their references.
#pragma once

#include <string>
#include <vector>

namespace pellrun::orchestrator {

// The references sorted and deduplicated, joined by U+001F (the unit
// separator): evidence references never contain it, so distinct reference
// sets never share a key.
std::string evidence_key(std::vector<std::string> refs);

}  // namespace pellrun::orchestrator
