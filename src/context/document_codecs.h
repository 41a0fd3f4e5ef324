// What the context store's documents ("graph.json", "branch.json", the hash
// chain files) need beyond the JSON layer's generic codecs, and their reading
// entry point. The documents are read straight from text, so a member named
// twice is refused and every message carries its position.
//
// The documents' own reading rules are choices of their tables:
// - enumerations are read with json::EnumText::Streamed (a value of another
//   kind is the reader's "expected value");
// - records take json::ArrayForm::TrailingDefaults (only a member with a
//   default of its own may be missing at the end of an array form; a
//   std::optional one must be there as null), the branch record and its
//   metadata json::ArrayForm::Complete.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/utc_time.h"
#include "json/record.h"

namespace pellrun::context::detail {

inline constexpr std::string_view kExpectTime = "an RFC 3339 formatted date and time string";

// A time: an RFC 3339 text with any offset, kept in UTC and written in the
// "Z" form.
using TimeCodec = json::Converted<core::UtcTime, json::StringAs<kExpectTime>, &core::format_utc_time,
                                  &core::parse_rfc3339>;

inline const std::string& path_text(const std::filesystem::path& p) { return p.native(); }
inline std::filesystem::path path_from_text(std::string text) { return std::filesystem::path(std::move(text)); }

// A path held as its text.
using PathCodec = json::Converted<std::filesystem::path, json::StringCodec, &path_text, &path_from_text>;

// Reads a whole document; the error is the reader's positioned message.
template <class R>
std::expected<R, std::string> read_document(std::string_view text) {
  auto r = json::read_text<R>(text);
  if (!r) return std::unexpected(r.error().message());
  return std::move(*r);
}

}  // namespace pellrun::context::detail
