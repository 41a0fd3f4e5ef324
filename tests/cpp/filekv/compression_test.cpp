/*
 * Checks that ValueCompressor gives output that zstd itself can read back, both as a plain stream
 * and with a dictionary, and that it passes values through when disabled.
 */
#include "filekv/compression.h"

#include <gtest/gtest.h>
#include <zstd.h>

namespace pellrun::filekv {
namespace {

// Streaming frames carry no content size, so read them back by streaming.
std::string decompress(std::string_view frame) {
  ZSTD_DStream* d = ZSTD_createDStream();
  std::string out;
  char buf[4096];
  ZSTD_inBuffer in{frame.data(), frame.size(), 0};
  // zstd returns zero once a frame is complete and fully written out; starting from one lets the
  // loop begin.
  std::size_t rc = 1;
  while (rc != 0) {
    ZSTD_outBuffer ob{buf, sizeof buf, 0};
    rc = ZSTD_decompressStream(d, &ob, &in);
    if (ZSTD_isError(rc)) break;
    out.append(buf, ob.pos);
    // With no input left and nothing produced, the frame is cut short. Leaving here avoids an
    // endless loop, and the nonzero rc then fails the check below.
    if (in.pos == in.size && ob.pos == 0 && rc != 0) break;
  }
  ZSTD_freeDStream(d);
  EXPECT_EQ(rc, 0u);
  return out;
}

TEST(ValueCompressor, DisabledReturnsTheValue) {
  ValueCompressor c(false);
  EXPECT_EQ(*c.compress("plain"), "plain");
}

TEST(ValueCompressor, StreamingProducesOneCompleteFrame) {
  ValueCompressor c(true);
  for (const std::string& value : {std::string(), std::string(100000, 'z'), std::string("short text")}) {
    auto out = c.compress(value);
    ASSERT_TRUE(out.has_value());
    ASSERT_FALSE(out->empty());
    EXPECT_TRUE(std::string_view(*out).starts_with(kZstdMagic));
    // The first frame must span the whole output, so neither a second frame nor stray bytes may
    // follow it.
    EXPECT_EQ(ZSTD_findFrameCompressedSize(out->data(), out->size()), out->size());
    EXPECT_EQ(decompress(*out), value);
  }
}

TEST(ValueCompressor, DictionaryPathRoundTrips) {
  std::string dict_text;
  for (int i = 0; i < 200; ++i) dict_text += "conversation turn role assistant content ";
  auto dict = PreparedDictionary::create(dict_text);
  ASSERT_TRUE(dict.has_value());
  ValueCompressor c(true, *dict);
  const std::string value = "conversation turn role assistant content hello";
  auto out = c.compress(value);
  ASSERT_TRUE(out.has_value());
  std::string back(value.size(), '\0');
  ZSTD_DCtx* d = ZSTD_createDCtx();
  // The dictionary is the raw text, so reading needs the same bytes that were used for writing.
  std::size_t n = ZSTD_decompress_usingDict(d, back.data(), back.size(), out->data(), out->size(), dict_text.data(),
                                            dict_text.size());
  // Freed before the assertion, which would leave the function early on failure.
  ZSTD_freeDCtx(d);
  ASSERT_FALSE(ZSTD_isError(n));
  EXPECT_EQ(back, value);
}

}  // namespace
}  // namespace pellrun::filekv
