/*
 * Checks the SHA-256 helpers against fixed digests, first one call at a time and then under
 * concurrent reuse. Both the returning and the appending form must yield the same 64 lower-case
 * hex digits. The second test mixes input sizes inside each thread, so state left over from one
 * digest would spoil the next.
 */
#include "core/sha256.h"

#include <string>
#include <thread>
#include <vector>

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
  // Appending must keep what the buffer already holds: the result is the seven-character prefix
  // followed by the digest.
  std::string out = "sha256:";
  append_sha256_hex("abc", out);
  EXPECT_EQ(out, std::string("sha256:") + cases[1].hex);
}

// Each thread keeps one digest context and resets it per call: digests in a
// row, of long and short inputs, on several threads at once, stay exact.
TEST(Sha256Test, ReusedContextsStayExactAcrossCallsAndThreads) {
  const std::string million_a(1000000, 'a');
  constexpr std::string_view kMillionA = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
  constexpr std::string_view kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  constexpr int kThreads = 4;
  // One slot per thread, written only by that thread and read after the joins, so the counts need
  // no lock.
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        // Even rounds hash the million bytes and odd rounds hash abc, ten of each per thread.
        if (sha256_hex(i % 2 == 0 ? std::string_view(million_a) : "abc") != (i % 2 == 0 ? kMillionA : kAbc)) {
          ++mismatches[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace pellrun::core
