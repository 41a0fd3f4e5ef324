/*
 * Checks content_hash against known SHA-256 digests, then checks the form of its result and that
 * small changes of input change it. The result is a text prefix followed by the digest in
 * lowercase hex.
 */
#include "context/content_hash.h"

#include <string>

#include <gtest/gtest.h>

namespace pellrun::context {
namespace {

// digest is the bare hex; the sha256: prefix is added when comparing.
struct Vector {
  std::string input;
  const char* digest;
};

// Published SHA-256 digests, including inputs at the padding boundaries
// (55, 56, 63, 64 and 65 bytes of 'a').
TEST(ContentHashTest, KnownVectors) {
  // Padding adds one byte and an 8-byte length to blocks of 64. 55 + 1 + 8 = 64 still fits one
  // block, while 56 spills into a second.
  const Vector vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
  };
  for (const Vector& v : vectors) {
    EXPECT_EQ(content_hash(v.input), std::string("sha256:") + v.digest) << v.input.size() << " bytes";
  }
}

TEST(ContentHashTest, ShapeAndSensitivity) {
  const std::string h = content_hash("Hello");
  // The prefix takes 7 characters and the digest 64, 71 together.
  ASSERT_EQ(h.size(), kContentHashLength);
  EXPECT_EQ(h.substr(0, 7), "sha256:");
  // The search starts after the prefix; an uppercase digit would also fail it.
  EXPECT_EQ(h.find_first_not_of("0123456789abcdef", 7), std::string::npos);
  EXPECT_NE(content_hash("Hello"), content_hash("Hello\n"));
  EXPECT_NE(content_hash("Hello"), content_hash("hello"));
  // Embedded NUL bytes are hashed, not treated as an end.
  EXPECT_NE(content_hash(std::string("a\0b", 3)), content_hash("a"));
}

}  // namespace
}  // namespace pellrun::context
