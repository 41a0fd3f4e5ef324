// Fixed sets of texts (markers, prefixes) grouped at compile time by the
// byte each ends in, so a scan that stops at a byte compares the text there
// only with the items that can end in it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pellrun::core {

// The items in order of their last byte (ties keep their listed order), and
// for every byte the range [begin[b], end[b]) of the items that end in it.
template <class Item, std::size_t N>
struct LastByteGroups {
  static_assert(N < 256, "ranges are held in one byte");
  std::array<Item, N> items{};
  std::array<std::uint8_t, 256> begin{};
  std::array<std::uint8_t, 256> end{};

  // Whether some item ends in `byte`.
  constexpr bool any_ends_in(unsigned char byte) const noexcept { return begin[byte] != end[byte]; }
};

// `items` grouped by the last byte of text_of(item) (a non-empty text).
template <class Item, std::size_t N, class TextOf>
consteval LastByteGroups<Item, N> group_by_last_byte(const std::array<Item, N>& items, TextOf text_of) {
  LastByteGroups<Item, N> grouped;
  std::size_t n = 0;
  for (int byte = 0; byte < 256; ++byte) {
    grouped.begin[byte] = static_cast<std::uint8_t>(n);
    for (const Item& item : items) {
      const std::string_view text = text_of(item);
      if (static_cast<unsigned char>(text.back()) == byte) grouped.items[n++] = item;
    }
    grouped.end[byte] = static_cast<std::uint8_t>(n);
  }
  return grouped;
}

}  // namespace pellrun::core
