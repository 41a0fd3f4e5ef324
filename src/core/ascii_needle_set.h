// A fixed set of lower-case needles looked for in ASCII-lower-cased text, all
// at once and without a lower-cased copy: `contains(text)` is true exactly
// when ascii_lower(text).find(needle) succeeds for some needle.
//
// Built at compile time (or once) from the needles; immutable afterwards, so
// one set may be shared by any number of threads.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/text.h"

namespace pellrun::core {

// Reached only while building a set that breaks the rules below; not being
// constexpr, the call stops the compilation there.
inline void invalid_needle_set(const char* /*why*/) noexcept {}

// At most 64 needles, each non-empty, holding no A-Z (checked by the
// constructor; a constant set that breaks this does not compile).
template <std::size_t N>
class AsciiNeedleSet {
  static_assert(N > 0 && N <= 64, "needles are tracked in one 64-bit mask");

 public:
  consteval explicit AsciiNeedleSet(const std::array<std::string_view, N>& needles) : needles_(needles) {
    for (std::size_t i = 0; i < N; ++i) {
      const std::string_view needle = needles[i];
      if (needle.empty()) invalid_needle_set("an empty needle matches everywhere");
      std::size_t anchor = 0;
      for (std::size_t j = 0; j < needle.size(); ++j) {
        if (needle[j] >= 'A' && needle[j] <= 'Z') invalid_needle_set("needles are lower case");
        if (commonness(needle[j]) < commonness(needle[anchor])) anchor = j;
      }
      anchors_[i] = anchor;
      const auto byte = static_cast<unsigned char>(needle[anchor]);
      masks_[byte] |= std::uint64_t{1} << i;
      // The capital matches the lower-case letter too.
      if (needle[anchor] >= 'a' && needle[anchor] <= 'z') masks_[byte - 'a' + 'A'] |= std::uint64_t{1} << i;
    }
  }

  // One pass over `text`: a byte is looked at further only when it is the
  // anchor (the least common byte) of some needle. Allocates nothing.
  bool contains(std::string_view text) const noexcept {
    for (std::size_t i = 0; i < text.size(); ++i) {
      for (std::uint64_t mask = masks_[static_cast<unsigned char>(text[i])]; mask != 0; mask &= mask - 1) {
        const auto n = static_cast<std::size_t>(std::countr_zero(mask));
        const std::string_view needle = needles_[n];
        if (i < anchors_[n] || text.size() - (i - anchors_[n]) < needle.size()) continue;
        const std::size_t start = i - anchors_[n];
        std::size_t j = 0;
        while (j < needle.size() && ascii_lower(text[start + j]) == needle[j]) ++j;
        if (j == needle.size()) return true;
      }
    }
    return false;
  }

 private:
  // How common a byte is in English-like text, higher is more common: the
  // blank, then the letters by their usual frequency; digits, punctuation and
  // every other byte count as uncommon. Only steers the choice of anchors.
  static consteval int commonness(char c) {
    constexpr std::string_view kByFrequency = "zqxjkvbpygfwmucldrhsnioate ";
    const std::size_t at = kByFrequency.find(c);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
  }

  std::array<std::string_view, N> needles_;
  std::array<std::size_t, N> anchors_{};
  std::array<std::uint64_t, 256> masks_{};
};

}  // namespace pellrun::core
