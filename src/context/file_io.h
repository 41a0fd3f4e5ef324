// File primitives of the context store. Documents are replaced atomically:
// the new text goes to a temporary file in the same directory (permission
// bits 0o666 before the umask) that is then renamed over the old one, so a
// crash at any point leaves either the old or the new document, never a
// truncated one. Temporary files are named "<name>.tmp.<pid>.<n>".
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace pellrun::context {

// Reads a whole file.
std::expected<std::string, std::error_code> read_file(const std::filesystem::path& path);

// Writes `data` as the new content of `target` (atomic replace, not synced).
std::expected<void, std::error_code> replace_file(const std::filesystem::path& target, std::string_view data);

// Copies `source` (contents and permission bits) to `target` by atomic
// replace.
std::expected<void, std::error_code> copy_file_replacing(const std::filesystem::path& source,
                                                         const std::filesystem::path& target);

// Creates the directory and its missing parents (0o777 before the umask);
// an existing directory is no error.
std::expected<void, std::error_code> make_dirs(const std::filesystem::path& dir);

// True when the path's metadata can be read (following links).
bool path_exists(const std::filesystem::path& path) noexcept;

}  // namespace pellrun::context
