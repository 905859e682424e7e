/*
 * Parses minisign keys and signatures and verifies data against them. Both parsers first unwrap
 * optional Base64, split the text into lines and copy fixed byte ranges into the structs. Both
 * verify functions feed the data through SignedBytes and finish in check, which tests the key id,
 * then the data signature, then the signature over the trusted comment. The comment is returned
 * only after all three hold, so callers can rely on its content.
 */
#include "shell/update/minisign.h"

#include <sodium.h>

#include <cstring>
#include <vector>

#include "core/base64.h"
#include "core/file_read.h"
#include "core/text.h"

namespace tavrix::shell {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// The decoded line holds a 2-byte algorithm tag, an 8-byte key id and the 32-byte key, so the id
// starts at offset 2 and the key at 10.
constexpr std::size_t kKeyLineBytes = 2 + 8 + 32;
// Same layout as the key line, with a 64-byte signature from offset 10, 74 bytes in total.
constexpr std::size_t kSignatureLineBytes = 2 + 8 + 64;

// sodium_init may be called repeatedly and returns 1 when already initialised; only a negative
// result is a failure. That one is thrown, not returned as a Result.
void ensure_sodium() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

// Accepts LF and CRLF endings. Trailing empty lines are dropped, so "a\r\nb\n" gives two lines,
// but inner empty lines stay and count towards the line totals the parsers demand.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The text itself when it is a minisign file, else its Base64 decoding when that is one.
std::string unwrap(std::string_view text) {
  const std::string trimmed(core::trim(text));
  if (trimmed.starts_with(kUntrustedPrefix)) return trimmed;
  // A bare Base64 key line also decodes, but to bytes that lack the comment prefix, so it falls
  // through and is returned undecoded for the key parser.
  if (auto decoded = core::base64_decode(trimmed); decoded && decoded->starts_with(kUntrustedPrefix)) return *decoded;
  return trimmed;
}

bool verify_detached(const unsigned char* signature, const unsigned char* message, std::size_t length,
                     const MinisignPublicKey& key) {
  return crypto_sign_verify_detached(signature, message, length, key.key.data()) == 0;
}

// Either the whole message or its BLAKE2b-512 digest, fed piece by piece.
class SignedBytes {
 public:
  // The hash is unkeyed and 64 bytes long, which must match the length passed in finish. The state
  // is initialised only for the prehashed form.
  explicit SignedBytes(bool prehashed) : prehashed_(prehashed) {
    if (prehashed_) crypto_generichash_init(&state_, nullptr, 0, crypto_generichash_BYTES_MAX);
  }
  void update(std::string_view bytes) {
    if (prehashed_)
      crypto_generichash_update(&state_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    else
      message_.append(bytes);
  }
  // Call once, after the last update: it moves the message out or finalises the hash state. In the
  // legacy form the whole message has been gathered in memory by then.
  std::string finish() {
    if (!prehashed_) return std::move(message_);
    std::string digest(crypto_generichash_BYTES_MAX, '\0');
    crypto_generichash_final(&state_, reinterpret_cast<unsigned char*>(digest.data()), digest.size());
    return digest;
  }

 private:
  bool prehashed_;
  crypto_generichash_state state_{};
  std::string message_;
};

Result<std::string> check(std::string signed_bytes, const MinisignSignature& signature,
                          const MinisignPublicKey& key) {
  // The id is compared first so that a different key gives its own error instead of a signature
  // mismatch.
  if (signature.key_id != key.key_id) return make_error(kOtherKeyText);
  if (!verify_detached(signature.signature.data(), reinterpret_cast<const unsigned char*>(signed_bytes.data()),
                       signed_bytes.size(), key))
    return make_error(kSignatureMismatchText);
  // The second signature covers the 64 signature bytes followed directly by the comment text, so a
  // comment taken from another signature fails here.
  std::string global(signature.signature.begin(), signature.signature.end());
  global += signature.trusted_comment;
  if (!verify_detached(signature.global_signature.data(), reinterpret_cast<const unsigned char*>(global.data()),
                       global.size(), key))
    return make_error(kCommentMismatchText);
  return signature.trusted_comment;
}

}  // namespace

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text) {
  const auto lines = lines_of(unwrap(text));
  std::string key_line;
  if (lines.size() == 2 && lines[0].starts_with(kUntrustedPrefix)) key_line = lines[1];
  else if (lines.size() == 1) key_line = lines[0];
  else return make_error(kBadPublicKeyText);
  const auto bytes = core::base64_decode(core::trim(key_line));
  // The size is tested before the copies below, which read up to byte 42 without further checks.
  if (!bytes || bytes->size() != kKeyLineBytes || bytes->substr(0, 2) != "Ed") return make_error(kBadPublicKeyText);
  MinisignPublicKey key;
  std::memcpy(key.key_id.data(), bytes->data() + 2, key.key_id.size());
  std::memcpy(key.key.data(), bytes->data() + 10, key.key.size());
  return key;
}

Result<MinisignSignature> parse_minisign_signature(std::string_view text) {
  const auto lines = lines_of(unwrap(text));
  // Exactly four lines are required: untrusted comment, signature, trusted comment and global
  // signature.
  if (lines.size() != 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix))
    return make_error(kBadSignatureFormatText);
  const auto first = core::base64_decode(lines[1]);
  const auto global = core::base64_decode(lines[3]);
  if (!first || first->size() != kSignatureLineBytes || !global || global->size() != 64)
    return make_error(kBadSignatureFormatText);
  MinisignSignature signature;
  const std::string algorithm = first->substr(0, 2);
  // The tag decides what SignedBytes later produces: the digest for "ED", the full data for "Ed".
  if (algorithm == "ED") signature.prehashed = true;
  else if (algorithm == "Ed") signature.prehashed = false;
  else return make_error(kBadSignatureFormatText);
  std::memcpy(signature.key_id.data(), first->data() + 2, signature.key_id.size());
  std::memcpy(signature.signature.data(), first->data() + 10, signature.signature.size());
  // The rest of the line is kept untrimmed, since changing even a space would break the global
  // signature.
  signature.trusted_comment = lines[2].substr(kTrustedPrefix.size());
  std::memcpy(signature.global_signature.data(), global->data(), signature.global_signature.size());
  return signature;
}

Result<std::string> verify_minisign(std::string_view bytes, const MinisignSignature& signature,
                                    const MinisignPublicKey& key) {
  // Must come before SignedBytes, whose constructor may already call into libsodium.
  ensure_sodium();
  SignedBytes message(signature.prehashed);
  message.update(bytes);
  return check(message.finish(), signature, key);
}

Result<std::string> verify_minisign_file(const std::filesystem::path& file, const MinisignSignature& signature,
                                         const MinisignPublicKey& key) {
  ensure_sodium();
  core::InputFile in(file);
  if (!in.is_open()) return make_error("Cannot read " + file.string());
  SignedBytes message(signature.prehashed);
  std::vector<char> buffer(1 << 16);
  while (true) {
    const auto got = in.read(buffer.data(), buffer.size());
    // A read error ends the check at once, so a partly read file is not judged by its first bytes;
    // a count of zero means the end.
    if (!got) return make_error("Cannot read " + file.string());
    if (*got == 0) break;
    message.update(std::string_view(buffer.data(), *got));
  }
  return check(message.finish(), signature, key);
}

}  // namespace tavrix::shell
