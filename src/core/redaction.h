// Redaction of credentials, URL user-info and private paths. It cleans and
// never refuses: every call returns a cleaned copy and none can fail.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "json/value.h"

namespace pellrun::core {

// The one replacement text every pass writes.
inline constexpr std::string_view kRedacted = "[REDACTED]";

std::string redact_secrets(std::string_view text, std::span<const std::string_view> extra_secrets = {});
json::Value redact_json_value(json::Value value, std::span<const std::string_view> extra_secrets = {});
bool json_survives_redaction(const json::Value& value, std::span<const std::string_view> extra_secrets = {});

}  // namespace pellrun::core
