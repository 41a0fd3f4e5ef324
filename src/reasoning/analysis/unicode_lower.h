// Full Unicode lower-casing (the default, locale-independent mapping with the
// final-sigma rule) for the problem classifiers. Pure; safe on any thread.
#pragma once

#include <string>
#include <string_view>

namespace pellrun::reasoning {

// The lower-cased copy of UTF-8 `text`. ASCII-only text takes a fast path;
// other text goes through ICU's root-locale mapping. Ill-formed bytes are
// copied unchanged.
std::string unicode_lower(std::string_view text);

}  // namespace pellrun::reasoning
