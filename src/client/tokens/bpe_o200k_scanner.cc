#include "client/tokens/bpe_o200k_scanner.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <new>
#include <string>

#include "client/tokens/bpe_data.h"
#include "client/tokens/bpe_pretokenizer.h"

namespace pellrun::client::bpe {
namespace {

constexpr std::size_t kCodePoints = 0x10000;
constexpr std::size_t kFail = SIZE_MAX;         // this alternative does not match
constexpr std::size_t kDeclined = SIZE_MAX - 1;  // left to PCRE2

void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Marks with `cls` every code point of `subject` (the BMP without the
// surrogates, in order) that `run_pattern` (one or more characters of a
// class) matches; a code point already given another class is declined.
bool mark_class(const std::string& subject, std::string_view run_pattern, std::uint8_t cls, std::uint8_t* classes) {
  int error = 0;
  PCRE2_SIZE error_offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(run_pattern.data()), run_pattern.size(),
                                   PCRE2_UTF | PCRE2_UCP, &error, &error_offset, nullptr);
  if (code == nullptr) return false;
  // JIT where the platform has it (pcre2_match then uses it): the runs of
  // some classes number in the thousands.
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  pcre2_match_data* md = pcre2_match_data_create(1, nullptr);
  if (md == nullptr) {
    pcre2_code_free(code);
    return false;
  }
  const auto* s = reinterpret_cast<const unsigned char*>(subject.data());
  std::size_t offset = 0;
  bool ok = true;
  while (offset < subject.size()) {
    const int rc = pcre2_match(code, s, subject.size(), offset, PCRE2_NO_UTF_CHECK, md, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) {
      ok = false;
      break;
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    for (std::size_t i = ov[0]; i < ov[1];) {
      std::uint32_t cp;
      if (s[i] < 0x80) {
        cp = s[i];
        i += 1;
      } else if (s[i] < 0xE0) {
        cp = ((s[i] & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
        i += 2;
      } else {
        cp = ((s[i] & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
        i += 3;
      }
      classes[cp] = classes[cp] == O200kScanner::kOther || classes[cp] == cls ? cls : std::uint8_t{O200kScanner::kDecline};
    }
    offset = ov[1] > offset ? ov[1] : offset + 1;
  }
  pcre2_match_data_free(md);
  pcre2_code_free(code);
  return ok;
}

// One character of valid UTF-8 text: its class and length.
struct Char {
  std::uint8_t cls;
  std::uint8_t length;
};

// The scan of one match; the pattern's alternatives in order:
//   1. [^\r\n\p{L}\p{N}]?[Upper Other M]*[Lower Other M]+ contraction?
//   2. [^\r\n\p{L}\p{N}]?[Upper Other M]+[Lower Other M]*  contraction?
//   3. \p{N}{1,3}
//   4. " "?[^\s\p{L}\p{N}]+[\r\n/]*
//   5. \s*[\r\n]+    6. \s+(?!\S)    7. \s+
// (Lm goes with M into both letter classes; the scanner declines both.)
class Scan {
 public:
  Scan(const std::uint8_t* classes, std::string_view text)
      : classes_(classes), p_(reinterpret_cast<const unsigned char*>(text.data())), n_(text.size()) {}

  Char at(std::size_t i) const noexcept {
    const unsigned b = p_[i];
    if (b < 0x80) return {classes_[b], 1};
    if (b < 0xE0) return {classes_[((b & 0x1Fu) << 6) | (p_[i + 1] & 0x3Fu)], 2};
    if (b < 0xF0) return {classes_[((b & 0x0Fu) << 12) | ((p_[i + 1] & 0x3Fu) << 6) | (p_[i + 2] & 0x3Fu)], 3};
    return {O200kScanner::kDecline, 4};
  }

  std::size_t match(std::size_t o) const noexcept {
    using C = O200kScanner;
    const Char c0 = at(o);
    if (c0.cls == C::kDecline) return kDeclined;
    const unsigned b0 = p_[o];
    const bool line_break = b0 == '\r' || b0 == '\n';
    if (c0.cls == C::kNumber) return numbers(o);
    // Alternatives 1 and 2. A letter cannot be the optional first character,
    // and without it a character that is no letter fails both at once.
    const bool prefix = c0.cls == C::kOther || (c0.cls == C::kSpace && !line_break);
    const std::size_t letters = words(prefix ? o + c0.length : o);
    if (letters != kFail) return letters;
    if (c0.cls == C::kOther || (b0 == ' ' && o + 1 < n_)) {
      const std::size_t punct = punctuation(b0 == ' ' ? o + 1 : o);
      if (punct != kFail) return punct;
    }
    if (c0.cls == C::kSpace) return spaces(o);
    return kDeclined;  // not reached: every class is handled above
  }

 private:
  static bool ascii_lower_is(unsigned char b, char c) noexcept { return (b | 0x20) == static_cast<unsigned char>(c); }

  // The optional contraction after a word ending at e: (?i:'s|'t|'re|'ve|'m|'ll|'d).
  std::size_t contraction(std::size_t e) const noexcept {
    if (e + 1 >= n_ || p_[e] != '\'') return e;
    const unsigned char c = p_[e + 1];
    // Caseless matching also takes non-ASCII letters (U+017F for s).
    if (c >= 0x80) return kDeclined;
    if (ascii_lower_is(c, 's') || ascii_lower_is(c, 't') || ascii_lower_is(c, 'm') || ascii_lower_is(c, 'd')) {
      return e + 2;
    }
    if (e + 2 < n_) {
      const unsigned char d = p_[e + 2];
      if ((ascii_lower_is(c, 'r') || ascii_lower_is(c, 'v')) && ascii_lower_is(d, 'e')) return e + 3;
      if (ascii_lower_is(c, 'l') && ascii_lower_is(d, 'l')) return e + 3;
    }
    return e;
  }

  // Alternatives 1 and 2 from s. The upper run [Upper Other]* is taken
  // whole; a lower letter after it starts the lower run [Lower Other]+.
  // Without one, alternative 1 backtracks to the last Other letter of the
  // upper run, which is then its lower run; without that, alternative 2
  // takes the upper run alone (when it is not empty).
  std::size_t words(std::size_t s) const noexcept {
    using C = O200kScanner;
    std::size_t i = s;
    std::size_t other_end = kFail;  // end of the last Other letter of the upper run
    Char c{};
    while (i < n_) {
      c = at(i);
      if (c.cls == C::kUpper) {
        i += c.length;
      } else if (c.cls == C::kOtherLetter) {
        i += c.length;
        other_end = i;
      } else {
        break;
      }
    }
    if (i < n_ && c.cls == C::kDecline) return kDeclined;
    if (i < n_ && c.cls == C::kLower) {
      i += c.length;
      while (i < n_) {
        c = at(i);
        if (c.cls == C::kLower || c.cls == C::kOtherLetter) {
          i += c.length;
        } else if (c.cls == C::kDecline) {
          return kDeclined;
        } else {
          break;
        }
      }
      return contraction(i);
    }
    if (other_end != kFail) return contraction(other_end);
    if (i > s) return contraction(i);
    return kFail;
  }

  // Alternative 3.
  std::size_t numbers(std::size_t o) const noexcept {
    std::size_t i = o;
    for (int k = 0; k < 3 && i < n_; ++k) {
      const Char c = at(i);
      if (c.cls == O200kScanner::kDecline) return kDeclined;
      if (c.cls != O200kScanner::kNumber) break;
      i += c.length;
    }
    return i;
  }

  // Alternative 4 from s (after the optional space).
  std::size_t punctuation(std::size_t s) const noexcept {
    std::size_t i = s;
    while (i < n_) {
      const Char c = at(i);
      if (c.cls == O200kScanner::kDecline) return kDeclined;
      if (c.cls != O200kScanner::kOther) break;
      i += c.length;
    }
    if (i == s) return kFail;
    while (i < n_ && (p_[i] == '\r' || p_[i] == '\n' || p_[i] == '/')) ++i;
    return i;
  }

  // Alternatives 5 to 7 from o, a white-space character.
  std::size_t spaces(std::size_t o) const noexcept {
    std::size_t i = o, last_start = o, line_break_end = kFail;
    while (i < n_) {
      const Char c = at(i);
      if (c.cls == O200kScanner::kDecline) return kDeclined;
      if (c.cls != O200kScanner::kSpace) break;
      if (p_[i] == '\r' || p_[i] == '\n') line_break_end = i + 1;
      last_start = i;
      i += c.length;
    }
    if (line_break_end != kFail) return line_break_end;  // \s*[\r\n]+ backs off to the last line break
    if (i == n_ || last_start == o) return i;             // \s+(?!\S) at the end, or \s+
    return last_start;                                    // \s+(?!\S) leaves the last one
  }

  const std::uint8_t* classes_;
  const unsigned char* p_;
  std::size_t n_;
};

}  // namespace

bool O200kScanner::implements(std::string_view pattern) noexcept {
  return pattern == encoding_data(EncodingId::O200kBase).pattern;
}

std::unique_ptr<O200kScanner> O200kScanner::build() {
  std::unique_ptr<O200kScanner> scanner(new (std::nothrow) O200kScanner());
  if (!scanner) return nullptr;
  scanner->classes_.reset(new (std::nothrow) std::uint8_t[kCodePoints]());
  if (!scanner->classes_) return nullptr;
  std::uint8_t* classes = scanner->classes_.get();
  std::string subject;
  try {
    subject.reserve(3 * kCodePoints);
    for (std::uint32_t cp = 0; cp < kCodePoints; ++cp) {
      if (cp < 0xD800 || cp > 0xDFFF) append_utf8(subject, cp);
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  for (std::uint32_t cp = 0xD800; cp <= 0xDFFF; ++cp) classes[cp] = kDecline;
  std::string space_run;
  try {
    space_run = white_space_pattern("\\s+");
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  struct Run {
    std::string_view pattern;
    std::uint8_t cls;
  };
  const Run runs[] = {
      {"[\\p{Lu}\\p{Lt}]+", kUpper}, {"\\p{Ll}+", kLower},           {"\\p{Lo}+", kOtherLetter},
      {"\\p{N}+", kNumber},          {space_run, kSpace},            {"[\\p{Lm}\\p{M}]+", kDecline},
  };
  for (const Run& r : runs) {
    if (!mark_class(subject, r.pattern, r.cls, classes)) return nullptr;
  }
  return scanner;
}

std::size_t O200kScanner::match(std::string_view text, std::size_t offset) const noexcept {
  const std::size_t end = Scan(classes_.get(), text).match(offset);
  return end == kDeclined || end == kFail ? 0 : end;
}

}  // namespace pellrun::client::bpe
