#include "core/sha256.h"

#include <string>

#include <gtest/gtest.h>

#include "core/hex_hash.h"

namespace pellrun::core {
namespace {

TEST(Sha256Test, KnownDigestsInLowerCaseHex) {
  const struct {
    std::string bytes;
    const char* hex;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string("a\0b", 3), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},  // past a NUL
  };
  for (const auto& c : cases) {
    const std::string hex = sha256_hex(c.bytes);
    EXPECT_TRUE(is_lower_hex_hash64(hex)) << hex;
    EXPECT_EQ(hex, c.hex);
  }
  std::string out = "sha256:";
  append_sha256_hex("abc", out);
  EXPECT_EQ(out, std::string("sha256:") + cases[1].hex);
}

}  // namespace
}  // namespace pellrun::core
