// Where a delivered run came from: the commit and the source snapshot the
// build names through the environment, and the fingerprint of the platform
// it runs on. The run manifest and the runtime evidence record them.
//
// The variables are read on every call (nothing is cached); tests pass a
// lookup of their own. Safe on any thread as long as nothing changes the
// process environment meanwhile.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orchestrator/run/host_limits.h"

namespace pellrun::orchestrator {

// The commit the build was made from: 7 to 64 hexadecimal digits (either
// case), recorded lower-cased.
inline constexpr std::string_view kCommitShaVariable = "GIT_COMMIT_SHA";
// The digest of the source tree: exactly 64 lower-case hexadecimal digits.
inline constexpr std::string_view kSourceSnapshotVariable = "CARNFELD_SOURCE_SNAPSHOT_SHA256";
// What a manifest records when the commit variable is unset or invalid.
inline constexpr std::string_view kUnknownCommitSha = "0000000";

// The process environment as an EnvironmentLookup (a value that is not
// valid UTF-8 counts as absent).
EnvironmentLookup process_environment_lookup();

// The commit variable's value lower-cased when it holds 7 to 64 characters,
// each 0-9, a-f or A-F; otherwise kUnknownCommitSha.
std::string commit_sha_from_env(const EnvironmentLookup& lookup);

// The source snapshot variable's value when it is exactly 64 characters,
// each 0-9 or a-f (untrimmed; one upper-case digit refuses it); otherwise
// nothing.
std::optional<std::string> source_snapshot_sha256_from_env(const EnvironmentLookup& lookup);

// sha256_hex of "linux:x86_64:0.1.0": the operating system, architecture
// and package version of this build; the same on every run.
std::string environment_fingerprint();

}  // namespace pellrun::orchestrator
