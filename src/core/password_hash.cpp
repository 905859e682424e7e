/*
 * Turns passwords into Argon2id strings, checks a password against a stored value, and draws
 * random tokens, passwords and digit strings. Each public function first runs the same one-time
 * libsodium set-up, so callers need no set-up call of their own. Checking branches on the prefix
 * of the stored text: hashes go to libsodium's verifier, anything else is compared through
 * fixed-size digests.
 */
#include "core/password_hash.h"

#include <stdexcept>
#include <string>

#include <sodium.h>

#include "core/base64.h"

namespace tavrix::core {
namespace {

void ensure_sodium() {
  // The static initialiser runs once even when threads race here. sodium_init() returns 1 when the
  // library was already initialised, so only a negative result is a failure.
  static const bool ready = [] { return sodium_init() >= 0; }();
  if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

constexpr std::string_view kArgonPrefix = "$argon2";

}  // namespace

std::string hash_password(std::string_view password) {
  ensure_sodium();
  char out[crypto_pwhash_STRBYTES];
  // The salt and limits are written into the string itself, so hashing one password twice gives
  // different texts; compare them only through verify_password().
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return std::string(out);
}

PasswordCheck verify_password(std::string_view stored, std::string_view password) {
  ensure_sodium();
  if (stored.substr(0, kArgonPrefix.size()) == kArgonPrefix) {
    // A libsodium hash string fits this size together with its terminator, so a longer text cannot
    // be one.
    if (stored.size() >= crypto_pwhash_STRBYTES) return PasswordCheck::kMismatch;
    const std::string hash(stored);  // the verifier wants a terminated string
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0
               ? PasswordCheck::kMatch
               : PasswordCheck::kMismatch;
  }
  // Digests of equal length compared in constant time: neither content nor length leaks.
  unsigned char a[crypto_generichash_BYTES];
  unsigned char b[crypto_generichash_BYTES];
  crypto_generichash(a, sizeof a, reinterpret_cast<const unsigned char*>(stored.data()), stored.size(), nullptr, 0);
  crypto_generichash(b, sizeof b, reinterpret_cast<const unsigned char*>(password.data()), password.size(), nullptr,
                     0);
  const bool same = sodium_memcmp(a, b, sizeof a) == 0;
  sodium_memzero(a, sizeof a);
  sodium_memzero(b, sizeof b);
  return same ? PasswordCheck::kMatchLegacy : PasswordCheck::kMismatch;
}

std::string random_token(std::size_t bytes) {
  ensure_sodium();
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  std::string out = base64_encode(raw, Base64Variant::kUrlSafeNoPadding);
  sodium_memzero(raw.data(), raw.size());
  return out;
}

std::string random_password(std::size_t length) {
  ensure_sodium();
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string out(length, '\0');
  // sizeof counts the terminating NUL, so subtracting one leaves the 62 characters.
  // randombytes_uniform avoids the bias a plain modulo would bring.
  for (char& c : out) c = kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
  return out;
}

std::string random_digits(std::size_t length) {
  ensure_sodium();
  std::string out(length, '\0');
  for (char& c : out) c = static_cast<char>('0' + randombytes_uniform(10));
  return out;
}

}  // namespace tavrix::core
