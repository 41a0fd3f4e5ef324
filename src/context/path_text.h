// How paths appear in the store's messages: quoted (core's quoted form:
// a double-quoted string with '"', '\\', control and unprintable characters
// escaped, bytes that are not UTF-8 as \xNN) or plain (bytes that are not
// UTF-8 replaced by U+FFFD).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/quoted_text.h"

namespace pellrun::context {

using core::quoted_text;  // the one quoted form, under the name the store's code uses
std::string quoted_path(const std::filesystem::path& path);
std::string plain_path(const std::filesystem::path& path);

}  // namespace pellrun::context
