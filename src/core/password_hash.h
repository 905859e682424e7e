// Password hashes (Argon2id through libsodium) and random secrets.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix::core {

// Argon2id in libsodium's string form ("$argon2id$..."), interactive limits.
std::string hash_password(std::string_view password);

enum class PasswordCheck {
  kMismatch,
  kMatch,        // matched an Argon2id hash
  kMatchLegacy,  // matched a stored plain-text value; the caller should store hash_password() now
};

// Stored values that do not start with "$argon2" are legacy plain text, compared in constant time.
PasswordCheck verify_password(std::string_view stored, std::string_view password);

// Random bytes from libsodium, base64url without padding.
std::string random_token(std::size_t bytes = 32);
// `length` characters from [A-Za-z0-9], uniformly drawn.
std::string random_password(std::size_t length);
// `length` decimal digits.
std::string random_digits(std::size_t length);

}  // namespace tavrix::core
