#include "reasoning/analysis/unicode_lower.h"

#include <unicode/ucasemap.h>
#include <unicode/utypes.h>

#include <climits>
#include <memory>

#include "core/text.h"

namespace pellrun::reasoning {
namespace {

bool is_ascii(std::string_view text) noexcept {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

struct CaseMapCloser {
  void operator()(UCaseMap* map) const noexcept { ucasemap_close(map); }
};

}  // namespace

std::string unicode_lower(std::string_view text) {
  if (is_ascii(text) || text.size() > static_cast<std::size_t>(INT_MAX / 3)) return core::ascii_lower(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCaseMap, CaseMapCloser> map(ucasemap_open("", U_FOLD_CASE_DEFAULT, &status));
  if (U_FAILURE(status) || !map) return core::ascii_lower(text);
  // Lower-casing grows a character by at most a factor of three in UTF-8
  // (U+0130 becomes "i" and U+0307); start with the input size plus slack
  // and retry once with the exact size when ICU asks for more.
  std::string out(text.size() + text.size() / 2 + 16, '\0');
  const auto src_len = static_cast<int32_t>(text.size());
  int32_t n = ucasemap_utf8ToLower(map.get(), out.data(), static_cast<int32_t>(out.size()), text.data(), src_len,
                                   &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    out.assign(static_cast<std::size_t>(n), '\0');
    n = ucasemap_utf8ToLower(map.get(), out.data(), n, text.data(), src_len, &status);
  }
  if (U_FAILURE(status) || n < 0) return core::ascii_lower(text);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace pellrun::reasoning
