// Random version-4 UUIDs (RFC 9562) drawn from the operating system's random
// source through OpenSSL, and their 36-character lower-case hyphenated text.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace pellrun::context {

struct Uuid {
  std::array<std::uint8_t, 16> bytes{};

  // A fresh version-4 UUID. Never fails: should the random source refuse,
  // the bytes come from std::random_device instead.
  static Uuid new_v4();
  // "xxxxxxxx-xxxx-4xxx-Nxxx-xxxxxxxxxxxx", lower case.
  std::string to_string() const;
  // The UUID of a 36-character hyphenated text (hexadecimal digits in either
  // case, any version); an error text for anything else.
  static std::expected<Uuid, std::string> parse(std::string_view text);

  friend bool operator==(const Uuid&, const Uuid&) = default;
};

}  // namespace pellrun::context
