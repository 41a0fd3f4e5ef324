#include "client/tokens/bpe_pretokenizer.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>

#include <fmt/format.h>

#include "client/tokens/bpe_o200k_scanner.h"

namespace pellrun::client::bpe {
namespace {

// The Unicode White_Space property, as class members.
constexpr std::string_view kWhiteSpaceMembers =
    R"(\x{09}-\x{0D}\x{20}\x{85}\x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000})";

struct MatchDataDeleter {
  void operator()(pcre2_match_data* md) const noexcept { pcre2_match_data_free(md); }
};

// One match block per thread: a match needs only the overall span, so the
// block does not depend on the pattern and all pretokenizers share it.
pcre2_match_data* thread_match_data() {
  thread_local std::unique_ptr<pcre2_match_data, MatchDataDeleter> md(pcre2_match_data_create(1, nullptr));
  return md.get();
}

}  // namespace

struct Pretokenizer::Compiled {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  bool jit = false;
  ~Compiled() {
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
};

std::string white_space_pattern(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() + 256);
  bool in_class = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      const char e = pattern[i + 1];
      ++i;
      if (e == 's') {
        if (in_class) {
          out += kWhiteSpaceMembers;
        } else {
          out += '[';
          out += kWhiteSpaceMembers;
          out += ']';
        }
      } else if (e == 'S' && !in_class) {
        out += "[^";
        out += kWhiteSpaceMembers;
        out += ']';
      } else {
        // Everything else, \S inside a class included (no rewrite can express
        // a negated set inside a class; the published patterns have none),
        // is kept as written.
        out += c;
        out += e;
      }
      continue;
    }
    if (!in_class && c == '[') {
      in_class = true;
      out += c;
      // A ']' right after '[' or '[^' is a literal member.
      if (i + 1 < pattern.size() && pattern[i + 1] == '^') out += pattern[++i];
      if (i + 1 < pattern.size() && pattern[i + 1] == ']') out += pattern[++i];
      continue;
    }
    if (in_class && c == ']') in_class = false;
    out += c;
  }
  return out;
}

Pretokenizer::Pretokenizer(std::unique_ptr<Compiled> compiled, std::unique_ptr<O200kScanner> scanner)
    : compiled_(std::move(compiled)), scanner_(std::move(scanner)) {}
Pretokenizer::Pretokenizer(Pretokenizer&&) noexcept = default;
Pretokenizer& Pretokenizer::operator=(Pretokenizer&&) noexcept = default;
Pretokenizer::~Pretokenizer() = default;

std::expected<Pretokenizer, std::string> Pretokenizer::compile(std::string_view pattern, Engine engine) {
  const std::string rewritten = white_space_pattern(pattern);
  int error = 0;
  PCRE2_SIZE error_offset = 0;
  auto compiled = std::make_unique<Compiled>();
  compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(rewritten.data()), rewritten.size(),
                                 PCRE2_UTF | PCRE2_UCP, &error, &error_offset, nullptr);
  if (compiled->code == nullptr) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    return std::unexpected(
        fmt::format("pattern does not compile at offset {}: {}", error_offset, reinterpret_cast<char*>(message)));
  }
  // Without JIT (a platform that lacks it) the interpreter gives the same
  // matches, only slower.
  compiled->jit = pcre2_jit_compile(compiled->code, PCRE2_JIT_COMPLETE) == 0;
  // A whitespace run is matched by backtracking over all of it (\s*[\r\n]+
  // fails first), one step a character: the default limit of ten million
  // steps would cut a longer run short. The published patterns scan each
  // character a bounded number of times, so no limit is needed.
  compiled->context = pcre2_match_context_create(nullptr);
  if (compiled->context == nullptr) return std::unexpected(std::string("out of memory for the match context"));
  pcre2_set_match_limit(compiled->context, UINT32_MAX);
  pcre2_set_depth_limit(compiled->context, UINT32_MAX);
  if (thread_match_data() == nullptr) return std::unexpected(std::string("out of memory for match data"));
  if (engine == Engine::kFastest && O200kScanner::implements(pattern)) {
    auto scanner = O200kScanner::build();
    if (scanner == nullptr) {
      return std::unexpected(std::string("the pattern's scanner could not be built (out of memory)"));
    }
    return Pretokenizer(std::move(compiled), std::move(scanner));
  }
  return Pretokenizer(std::move(compiled), nullptr);
}

int Pretokenizer::next_match(std::string_view text, std::size_t offset, std::size_t& begin,
                             std::size_t& end) const {
  pcre2_match_data* md = thread_match_data();
  if (md == nullptr) return PCRE2_ERROR_NOMEMORY;
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  while (offset < text.size()) {
    const int rc = compiled_->jit
                       ? pcre2_jit_match(compiled_->code, subject, text.size(), offset, 0, md, compiled_->context)
                       : pcre2_match(compiled_->code, subject, text.size(), offset, PCRE2_NO_UTF_CHECK, md,
                                     compiled_->context);
    if (rc == PCRE2_ERROR_NOMATCH) return 0;
    if (rc < 0) return rc;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    begin = ov[0];
    end = ov[1];
    if (end > begin) return 1;
    // An empty match: go on from the next character.
    offset = begin + 1;
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
  }
  return 0;
}

}  // namespace pellrun::client::bpe
