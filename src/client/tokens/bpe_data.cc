/*
 * Embeds the two vocabulary files in the binary's read-only data while it is assembled, and hands
 * out views of them together with the digest, pattern and special tokens from the generated
 * include. Each file is bounded by a begin and an end symbol, whose distance gives its length.
 */
#include "client/tokens/bpe_data.h"

namespace pellrun::client::bpe {
namespace {
#include "client/bpe_data_generated.inc"
}  // namespace
}  // namespace pellrun::client::bpe

// The vocabulary files, embedded verbatim. Each blob is followed by a zero
// byte so that the end symbol never coincides with the next object's start.
#define PELLRUN_BPE_BLOB(sym, path)                     \
  __asm__(".pushsection .rodata\n"                      \
          ".balign 16\n"                                  \
          ".hidden " #sym "_begin\n"                      \
          ".hidden " #sym "_end\n"                        \
          ".globl " #sym "_begin\n"                       \
          ".globl " #sym "_end\n" #sym "_begin:\n"        \
          ".incbin \"" path "\"\n" #sym "_end:\n"         \
          ".byte 0\n"                                     \
          ".popsection\n")

// The path must be a string literal, since the macro joins it to the assembler text. The first
// argument must match the prefix of the symbols declared below.
PELLRUN_BPE_BLOB(pellrun_bpe_cl100k_base, PELLRUN_BPE_CL100K_BASE_FILE);
PELLRUN_BPE_BLOB(pellrun_bpe_o200k_base, PELLRUN_BPE_O200K_BASE_FILE);

extern "C" {
// C linkage keeps these names unmangled, as the assembler labels spell them.
__attribute__((visibility("hidden"))) extern const char pellrun_bpe_cl100k_base_begin[];
__attribute__((visibility("hidden"))) extern const char pellrun_bpe_cl100k_base_end[];
__attribute__((visibility("hidden"))) extern const char pellrun_bpe_o200k_base_begin[];
__attribute__((visibility("hidden"))) extern const char pellrun_bpe_o200k_base_end[];
}

namespace pellrun::client::bpe {
namespace {

// The zero byte comes after the end symbol, so it is not part of the view.
std::string_view blob(const char* begin, const char* end) noexcept {
  return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace

// Any id but Cl100kBase yields o200k_base; a further encoding needs its own branch here and in
// encoding_name.
EncodingData encoding_data(EncodingId id) noexcept {
  if (id == EncodingId::Cl100kBase) {
    return {"cl100k_base", blob(pellrun_bpe_cl100k_base_begin, pellrun_bpe_cl100k_base_end), k_cl100k_base_sha256,
            k_cl100k_base_pattern, k_cl100k_base_special};
  }
  return {"o200k_base", blob(pellrun_bpe_o200k_base_begin, pellrun_bpe_o200k_base_end), k_o200k_base_sha256,
          k_o200k_base_pattern, k_o200k_base_special};
}

std::string_view encoding_name(EncodingId id) noexcept {
  return id == EncodingId::Cl100kBase ? "cl100k_base" : "o200k_base";
}

}  // namespace pellrun::client::bpe
