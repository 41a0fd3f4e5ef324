/*
 * Reads the commit and source-snapshot variables through a lookup the caller supplies, and hashes
 * three fixed platform strings into a fingerprint. Each reader takes a value whole or refuses it,
 * without trimming, so malformed text is not passed on: a bad commit becomes the placeholder, a
 * bad snapshot becomes nothing. process_environment_lookup supplies the lookup over the real
 * environment.
 */
#include "orchestrator/delivery/build_provenance.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "core/sha256.h"
#include "json/utf8.h"

namespace pellrun::orchestrator {

namespace {

// The platform this library is built for; the package ships only for
// Linux on x86-64.
constexpr std::string_view kOperatingSystem = "linux";
constexpr std::string_view kArchitecture = "x86_64";
// Part of the hashed fingerprint text, so a change here changes the fingerprints made afterwards.
constexpr std::string_view kPackageVersion = "0.1.0";

constexpr std::size_t kMinCommitShaDigits = 7;
constexpr std::size_t kMaxCommitShaDigits = 64;
constexpr std::size_t kSnapshotDigits = 64;

bool is_hex_digit(char c) noexcept {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool is_lower_hex_digit(char c) noexcept { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

EnvironmentLookup process_environment_lookup() {
  return [](std::string_view name) -> std::optional<std::string> {
    // getenv needs a terminated string, which a string_view does not promise; the temporary lives
    // until the call has returned, and the value is copied out below.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    std::string text(value);
    if (!json::is_valid_utf8(text)) return std::nullopt;
    return text;
  };
}

std::string commit_sha_from_env(const EnvironmentLookup& lookup) {
  const std::optional<std::string> value = lookup(kCommitShaVariable);
  if (!value || value->size() < kMinCommitShaDigits || value->size() > kMaxCommitShaDigits ||
      !std::all_of(value->begin(), value->end(), is_hex_digit)) {
    return std::string(kUnknownCommitSha);
  }
  std::string lower = *value;
  // The value is known to be all hex digits here, so only A to F need mapping: "ABC1234" gives
  // "abc1234".
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

std::optional<std::string> source_snapshot_sha256_from_env(const EnvironmentLookup& lookup) {
  std::optional<std::string> value = lookup(kSourceSnapshotVariable);
  if (!value || value->size() != kSnapshotDigits || !std::all_of(value->begin(), value->end(), is_lower_hex_digit)) {
    return std::nullopt;
  }
  return value;
}

std::string environment_fingerprint() {
  return core::sha256_hex(fmt::format("{}:{}:{}", kOperatingSystem, kArchitecture, kPackageVersion));
}

}  // namespace pellrun::orchestrator
