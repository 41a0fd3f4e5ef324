// Test tool: prints the tokens of texts read from a file, for comparison with
// a reference tokenizer.
//
//   pellrun_token_count ENCODING MODE INPUT
//
// ENCODING is cl100k_base or o200k_base; MODE is "special" (every special
// token allowed, as the estimators count) or "ordinary" (special-token texts
// read as plain text). INPUT holds records "<byte length>\n<bytes>". For each
// record one line is printed: the count, then the token ids, space-separated.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "client/tokens/bpe_encoding.h"

using pellrun::client::bpe::BpeEncoding;
using pellrun::client::bpe::EncodingId;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s cl100k_base|o200k_base special|ordinary INPUT\n", argv[0]);
    return 2;
  }
  const std::string_view name = argv[1];
  const std::string_view mode = argv[2];
  if ((name != "cl100k_base" && name != "o200k_base") || (mode != "special" && mode != "ordinary")) {
    std::fprintf(stderr, "unknown encoding or mode\n");
    return 2;
  }
  auto encoding = BpeEncoding::shared(name == "cl100k_base" ? EncodingId::Cl100kBase : EncodingId::O200kBase);
  if (!encoding) {
    std::fprintf(stderr, "load failed: %s\n", encoding.error().c_str());
    return 1;
  }
  std::ifstream in(argv[3], std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string out;
  std::size_t pos = 0;
  while (pos < data.size()) {
    const std::size_t eol = data.find('\n', pos);
    if (eol == std::string::npos) break;
    const std::size_t length = std::stoull(data.substr(pos, eol - pos));
    const std::string_view text = std::string_view(data).substr(eol + 1, length);
    pos = eol + 1 + length;
    const bool special = mode == "special";
    const auto tokens = special ? (*encoding)->encode(text) : (*encoding)->encode_ordinary(text);
    const std::size_t count = special ? (*encoding)->count(text) : (*encoding)->count_ordinary(text);
    out += std::to_string(count);
    for (auto t : tokens) {
      out += ' ';
      out += std::to_string(t);
    }
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
