// Write-once files: an artifact is published under its name exactly once
// and never changed or replaced afterwards.
//
// Crash safety: the bytes go to a temporary file in the target's directory
// (".{name}.tmp.{pid}.{n}"), which is synced and then published under the
// target name with a rename that refuses to replace (renameat2 with
// RENAME_NOREPLACE; where the file system lacks it, link then unlink); the
// directory is synced last. A crash at any point leaves either no artifact
// or the whole one, never a torn file; at worst a temporary file remains
// beside it. Two writers racing for one name: exactly one publishes, the
// other fails with the "create" text and leaves the winner's file alone.
//
// The file's permission bits are 0o666 before the process's file-creation
// mask. Thread-safe (no shared state beyond a counter for temporary names).
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace pellrun::orchestrator {

// Publishes `bytes` as the new file `path`. Errors, with the target path
// and the operating system's text ("{message} (os error {n})"):
//   "create immutable artifact {}: {}"  the target exists (also when another
//                                       writer published it meanwhile) or
//                                       the file cannot be created or published
//   "write immutable artifact {}: {}"   writing the bytes failed
//   "sync immutable artifact {}: {}"    syncing the file or its directory failed
// On every failure before publication nothing is left under the target
// name and the temporary file is removed; a failed directory sync after
// publication leaves the published file.
std::expected<void, std::string> write_immutable_artifact(const std::filesystem::path& path, std::string_view bytes);

}  // namespace pellrun::orchestrator
