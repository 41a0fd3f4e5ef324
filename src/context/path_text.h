// How paths appear in the store's messages: quoted (a double-quoted string
// with '"', '\\' and control characters escaped, bytes that are not UTF-8 as
// \xNN) or plain (bytes that are not UTF-8 replaced by U+FFFD).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pellrun::context {

std::string quoted_text(std::string_view bytes);
std::string quoted_path(const std::filesystem::path& path);
std::string plain_path(const std::filesystem::path& path);

}  // namespace pellrun::context
