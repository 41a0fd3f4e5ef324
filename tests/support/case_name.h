// Names for the cases of a parameterized test whose cases carry no name of
// their own: the case's position in its table, then a readable excerpt of
// the text that sets it apart (a schema, an input). GoogleTest accepts only
// ASCII letters, digits and '_' in a name, so every other run of bytes
// becomes one '_'. The position keeps names unique, and nothing in a name
// depends on memory addresses, so every listing gives the same names and
// `ctest -R` or `--gtest_filter` can pick a case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellrun::test_support {

// Long enough to recognise a case, short enough to read in a listing.
inline constexpr std::size_t kCaseNameTextLength = 40;

inline std::string indexed_case_name(std::size_t index, std::string_view text) {
  std::string name = std::to_string(index);
  bool gap = true;  // the separator after the index is written once text follows
  std::size_t kept = 0;
  for (char c : text) {
    if (kept == kCaseNameTextLength) break;
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!word) {
      gap = true;
      continue;
    }
    if (gap) name += '_';
    gap = false;
    name += c;
    ++kept;
  }
  return name;
}

}  // namespace pellrun::test_support
