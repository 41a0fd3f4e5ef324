/*
 * Compares the CRC-32C and XXH3 checksums with known values, and checks the text form of a digest.
 */
#include "filekv/checksum.h"

#include <gtest/gtest.h>

namespace pellrun::filekv {
namespace {

TEST(Checksum, Crc32cHasTheCastagnoliCheckValue) {
  EXPECT_EQ(crc32c("123456789"), 0xE3069283u);
  EXPECT_EQ(crc32c(""), 0u);
}

TEST(Checksum, Crc32cExtendsAcrossPieces) {
  // The finished checksum of the first piece is the starting state for the next, so data can be
  // summed without joining it.
  EXPECT_EQ(crc32c_extend(crc32c("1234"), "56789"), crc32c("123456789"));
}

TEST(Checksum, DigestTextIsSixteenUpperCaseHexDigits) {
  EXPECT_EQ(digest_text(0), "0000000000000000");
  EXPECT_EQ(digest_text(0xABCDEF0123456789ull), "ABCDEF0123456789");
  // Small digests are padded with zeros on the left, which keeps the width fixed.
  EXPECT_EQ(digest_text(0x1Full), "000000000000001F");
}

TEST(Checksum, Xxh3OfEmptyInputIsTheReferenceValue) {
  // XXH3-64 with seed 0 of the empty input.
  EXPECT_EQ(xxh3_64(""), 0x2D06800538D394C2ull);
}

}  // namespace
}  // namespace pellrun::filekv
