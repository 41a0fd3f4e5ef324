/*
 * Formats a float by taking the scientific text of std::to_chars apart into sign, digits and
 * exponent, then placing the point by hand. The digits are not rounded again, so the round trip
 * holds.
 */
#include "python/float_text.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace pellrun::python {

std::string float_text(float value) {
  // Non-finite values return here, because their text has no 'e' to split at.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Shortest round-trip digits and exponent, from the scientific form
  // ("1.2345679e+08", "1e-05").
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string s(buf, end);
  const std::size_t e = s.find('e');
  const bool negative = s.front() == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
    if (s[i] != '.') digits.push_back(s[i]);
  }
  int exponent = 0;
  const std::string_view exp_text = std::string_view(s).substr(e + 1);
  // from_chars accepts a minus sign but not a plus, so "+08" is read from its "0".
  std::from_chars(exp_text.data() + (exp_text.front() == '+' ? 1 : 0), exp_text.data() + exp_text.size(), exponent);

  const float magnitude = std::fabs(value);
  std::string out = negative ? "-" : "";
  if (magnitude != 0.0f && (magnitude >= 1e16f || magnitude < 1e-4f)) {
    out.push_back(digits.front());
    if (digits.size() > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    return out + fmt::format("e{}", exponent);
  }
  const int n = static_cast<int>(digits.size());
  // 1.5e-03 gives digits 15 and exponent -3: two zeros go in, for 0.0015.
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else if (exponent + 1 >= n) {
    // 1.2e+03 needs four integer digits and has two, so two zeros follow: 1200.0.
    out += digits;
    out.append(static_cast<std::size_t>(exponent + 1 - n), '0');
    out += ".0";
  } else {
    out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(exponent + 1));
  }
  return out;
}

}  // namespace pellrun::python
