// Reading an on/off switch from the process environment, the one way every
// switch of the solving runtime is read.
//
// Thread safety: reads the environment with getenv; safe as long as nothing
// modifies the environment at the same time (the usual rule for getenv).
#pragma once

#include <string_view>

namespace pellrun::orchestrator {

// True when `value`, trimmed of Unicode white space and with its ASCII letters
// lower-cased, is exactly "1", "on", "yes" or "true". Every other value, the
// empty one and text that is not valid UTF-8 included, is off.
bool flag_text_enabled(std::string_view value) noexcept;

// flag_text_enabled of the variable's current value; false when the variable
// is not set. Read afresh on every call: nothing is cached.
bool env_flag_enabled(const char* name) noexcept;

}  // namespace pellrun::orchestrator
