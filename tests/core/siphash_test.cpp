/*
 * Checks SipHash against fixed 64-bit vectors, then checks that the streaming hasher and the hex
 * file digest give the same result however their input is cut into pieces.
 */
#include "core/siphash.h"

#include <gtest/gtest.h>


namespace tavrix::core {
namespace {

TEST(SipHash, MatchesThePublishedSipHash24Vectors) {
  // Key 00 01 .. 0f, message 00 01 .. (n - 1).
  const std::uint64_t k0 = 0x0706050403020100ULL;
  const std::uint64_t k1 = 0x0f0e0d0c0b0a0908ULL;
  const std::uint64_t expected[] = {
      0x726fdb47dd0e0e31ULL, 0x74f839c593dc67fdULL, 0x0d6c8009d9a94f5aULL, 0x85676696d7fb7e2dULL,
      0xcf2794e0277187b7ULL, 0x18765564cd99a68dULL, 0xcbc9466e58fee3ceULL, 0xab0200f58b01d137ULL,
      0x93f5f5799a932462ULL, 0x9e0082df0ba9e4b0ULL, 0x7a5dbbc594ddb9f3ULL, 0xf4b32f46226bada7ULL,
      0x751e8fbc860ee5fbULL, 0x14ea5627c0843d90ULL, 0xf723ca908e7af2eeULL, 0xa129ca6149be45e5ULL,
  };
  std::string message;
  for (std::uint64_t want : expected) {
    // The message grows only after its hash is compared, so the first vector belongs to the empty
    // message and the sixteenth to 15 bytes.
    EXPECT_EQ(siphash(2, 4, k0, k1, message), want) << message.size();
    message.push_back(static_cast<char>(message.size()));
  }
}

TEST(SipHash, StreamsTheSameAsOneCall) {
  std::string data;
  for (int i = 0; i < 100; ++i) data.push_back(static_cast<char>(i * 7));
  // Cuts fall at 0, 13, 26 up to 91. After the first, none is a multiple of 8, so the second
  // update must complete a word the first one left unfinished.
  for (std::size_t split = 0; split <= data.size(); split += 13) {
    SipHasher h(1, 3, 5, 9);
    h.update(std::string_view(data).substr(0, split));
    h.update(std::string_view(data).substr(split));
    EXPECT_EQ(h.finish(), siphash(1, 3, 5, 9, data)) << split;
  }
}

TEST(FileDigest, HashesTheLengthThenTheBytes) {
  EXPECT_EQ(file_digest_hex(""), "bd60acb658c79e45");
  EXPECT_EQ(file_digest_hex("abc"), "4aa3e4b34416e6c9");
  // The total length goes in up front because it is hashed before the bytes: 1 + 2 = 3.
  FileDigest streamed(3);
  streamed.update("a");
  streamed.update("bc");
  EXPECT_EQ(streamed.hex(), "4aa3e4b34416e6c9");
}

}  // namespace
}  // namespace tavrix::core
