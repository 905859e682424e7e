// SipHash with the number of compression and finalisation rounds as parameters; the file
// integrity digest is SipHash-1-3 with both keys zero.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrix::core {

// Incremental SipHash-c-d over a byte stream.
class SipHasher {
 public:
  SipHasher(int compression_rounds, int finalisation_rounds, std::uint64_t k0, std::uint64_t k1);

  void update(std::string_view bytes);
  std::uint64_t finish() const;

 private:
  void compress(std::uint64_t m);

  int c_rounds_;
  int d_rounds_;
  std::uint64_t v0_, v1_, v2_, v3_;
  std::uint64_t tail_ = 0;
  std::size_t tail_bytes_ = 0;
  std::uint64_t length_ = 0;
};

std::uint64_t siphash(int compression_rounds, int finalisation_rounds, std::uint64_t k0,
                      std::uint64_t k1, std::string_view bytes);

// The digest of a file's content: SipHash-1-3, keys zero, over the length as an 8-byte
// little-endian integer followed by the bytes. Start with the length, feed the bytes.
class FileDigest {
 public:
  explicit FileDigest(std::uint64_t length);
  void update(std::string_view bytes) { hasher_.update(bytes); }
  // Lowercase hexadecimal without leading zeros.
  std::string hex() const;

 private:
  SipHasher hasher_;
};

std::string file_digest_hex(std::string_view content);

}  // namespace tavrix::core
