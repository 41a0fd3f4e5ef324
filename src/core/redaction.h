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

// A cleaned copy of `text`, made by five passes in this order, each over the
// result of the one before:
//  1. every exact, case-sensitive occurrence of each non-empty extra secret;
//  2. every credential shape: provider keys ("sk-..."), GitHub, AWS and
//     Slack tokens, JSON web tokens and PEM private-key blocks, whole (see
//     credential_at_prefix_end in core/credential_shapes.h);
//  3. the user-info (everything before the first '@' of the authority) of
//     "https://" and "http://" URLs;
//  4. the value after "bearer " and after each credential marker
//     ("authorization", "token", "access_token", "api_key", "apikey",
//     "secret", "password" with '=' or ':', and "client_secret="), matched
//     ASCII-case-insensitively anywhere, blanks and tabs after the marker
//     skipped; the value runs to the next white space or one of " # & ' ) , ; ] }
//     and a value that already is kRedacted is kept;
//  5. private paths from "/home/", "/users/", "/tmp/" or "c:\users\" to the
//     next such delimiter, also as a JSON string writes them inside JSON
//     text ("c:\\users\\", "\/home\/", "\/users\/", "\/tmp\/"). A backslash
//     is no delimiter: in text that holds JSON, the one that escapes the
//     quote after a path goes with the path.
// Every replaced range becomes kRedacted; nothing else changes. Linear in the
// length of the text. Thread-safe (no shared state).
std::string redact_secrets(std::string_view text, std::span<const std::string_view> extra_secrets = {});

// False only when redact_secrets(text, extra_secrets) returns `text`
// unchanged: no non-empty extra secret occurs in it, no credential shape
// does, and no marker of passes 3 to 5 does (ASCII case-insensitively). True
// means a pass may change it.
// Linear in the text, allocates nothing; lets a caller skip the copy.
// Thread-safe.
bool redaction_may_change(std::string_view text, std::span<const std::string_view> extra_secrets = {}) noexcept;

// Every string redacted by redact_secrets; the value of every member whose
// name is sensitive (token, password, secret, api_key, authorization,
// raw_prompt, private_reasoning and kin, or ending in "_token", "_secret",
// "_password", "_credential", in any ASCII case) becomes the string
// kRedacted. Member names, shape, null, booleans and numbers are kept.
// Iterative: values of any depth are safe.
json::Value redact_json_value(json::Value value, std::span<const std::string_view> extra_secrets = {});

// True exactly when redact_json_value would return a value equal to `value`.
// Iterative and copy-free.
bool json_survives_redaction(const json::Value& value, std::span<const std::string_view> extra_secrets = {});

}  // namespace pellrun::core
