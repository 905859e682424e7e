// Detached signatures in the minisign format (Ed25519), checked with libsodium: the prehashed
// form ("ED", BLAKE2b-512 of the file is signed) and the legacy form ("Ed", the file itself).
// The global signature binds the trusted comment to the signature, so the comment can carry
// facts about the file (its version) that nobody can change without the secret key.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.h"

namespace tavrix::shell {

inline constexpr const char* kBadPublicKeyText = "The update public key is not a minisign public key";
inline constexpr const char* kBadSignatureFormatText = "The update signature is not a minisign signature";
inline constexpr const char* kOtherKeyText = "The update is signed with another key";
inline constexpr const char* kSignatureMismatchText = "The update signature does not match the package";
inline constexpr const char* kCommentMismatchText = "The trusted comment of the update signature was altered";

struct MinisignPublicKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> key{};
};

struct MinisignSignature {
  bool prehashed = true;  // "ED"; false for the legacy "Ed"
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 64> signature{};
  std::string trusted_comment;  // without the "trusted comment: " prefix
  std::array<unsigned char, 64> global_signature{};
};

// The key as the settings hold it (Base64 of the two-line key file), the key file's text, or
// its Base64 key line alone.
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text);
// The text of a .minisig file, or its Base64.
Result<MinisignSignature> parse_minisign_signature(std::string_view text);

// Checks the file (streamed) against the signature and the key, and the trusted comment against
// the global signature. Success returns the trusted comment.
Result<std::string> verify_minisign_file(const std::filesystem::path& file, const MinisignSignature& signature,
                                         const MinisignPublicKey& key);
Result<std::string> verify_minisign(std::string_view bytes, const MinisignSignature& signature,
                                    const MinisignPublicKey& key);

}  // namespace tavrix::shell
