/*
 * Computes SipHash over bytes that may arrive in pieces, and builds the file digest on it. Input
 * is gathered into 8-byte little-endian words, each mixed into four state words, while leftover
 * bytes wait in the tail for the next update. Finishing works on a copy of the state.
 */
#include "core/siphash.h"

#include <cstdio>

namespace tavrix::core {
namespace {

// b must lie between 1 and 63, since shifting a 64-bit value by 64 is undefined.
constexpr std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

void sip_round(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3) {
  v0 += v1;
  v1 = rotl(v1, 13);
  v1 ^= v0;
  v0 = rotl(v0, 32);
  v2 += v3;
  v3 = rotl(v3, 16);
  v3 ^= v2;
  v0 += v3;
  v3 = rotl(v3, 21);
  v3 ^= v0;
  v2 += v1;
  v1 = rotl(v1, 17);
  v1 ^= v2;
  v2 = rotl(v2, 32);
}

}  // namespace

SipHasher::SipHasher(int compression_rounds, int finalisation_rounds, std::uint64_t k0, std::uint64_t k1)
    : c_rounds_(compression_rounds),
      d_rounds_(finalisation_rounds),
      v0_(k0 ^ 0x736f6d6570736575ULL),
      v1_(k1 ^ 0x646f72616e646f6dULL),
      v2_(k0 ^ 0x6c7967656e657261ULL),
      v3_(k1 ^ 0x7465646279746573ULL) {}

void SipHasher::compress(std::uint64_t m) {
  v3_ ^= m;
  for (int i = 0; i < c_rounds_; ++i) sip_round(v0_, v1_, v2_, v3_);
  v0_ ^= m;
}

void SipHasher::update(std::string_view bytes) {
  length_ += bytes.size();
  std::size_t i = 0;
  // Bytes left by an earlier call are completed first, so the result does not depend on how the
  // input is split. With 3 bytes waiting and 10 arriving, 5 fill the word and 5 become the new
  // tail.
  while (tail_bytes_ != 0 && i < bytes.size()) {
    tail_ |= std::uint64_t{static_cast<unsigned char>(bytes[i++])} << (8 * tail_bytes_);
    if (++tail_bytes_ == 8) {
      compress(tail_);
      tail_ = 0;
      tail_bytes_ = 0;
    }
  }
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t m = 0;
    // Building the word from its highest byte down gives the same value whatever the host's byte
    // order.
    for (int k = 7; k >= 0; --k) m = (m << 8) | static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
    compress(m);
  }
  for (; i < bytes.size(); ++i)
    tail_ |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * tail_bytes_++);
}

std::uint64_t SipHasher::finish() const {
  SipHasher s = *this;
  // The tail holds at most 7 bytes, so the top byte is free for the length modulo 256: after 13
  // bytes it is 0x0D above 5 tail bytes.
  const std::uint64_t b = ((length_ & 0xFF) << 56) | s.tail_;
  s.compress(b);
  s.v2_ ^= 0xFF;
  for (int i = 0; i < d_rounds_; ++i) sip_round(s.v0_, s.v1_, s.v2_, s.v3_);
  return s.v0_ ^ s.v1_ ^ s.v2_ ^ s.v3_;
}

std::uint64_t siphash(int compression_rounds, int finalisation_rounds, std::uint64_t k0, std::uint64_t k1,
                      std::string_view bytes) {
  SipHasher h(compression_rounds, finalisation_rounds, k0, k1);
  h.update(bytes);
  return h.finish();
}

// The length is hashed ahead of the content, so it must be known before the first byte is fed.
FileDigest::FileDigest(std::uint64_t length) : hasher_(1, 3, 0, 0) {
  char le[8];
  for (int i = 0; i < 8; ++i) le[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  hasher_.update(std::string_view(le, 8));
}

std::string FileDigest::hex() const {
  // Room for 16 digits and the terminator. The text can be shorter, as a value of 0x0a prints as
  // "a".
  char buf[17];
  std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(hasher_.finish()));
  return buf;
}

std::string file_digest_hex(std::string_view content) {
  FileDigest d(content.size());
  d.update(content);
  return d.hex();
}

}  // namespace tavrix::core
