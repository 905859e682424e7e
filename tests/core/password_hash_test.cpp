/*
 * Covers storing and checking passwords and drawing random secrets. verify_password takes the
 * stored text first and accepts two forms, an argon2id hash or old plain text, and its result
 * tells the caller which one matched. Random output cannot be compared with fixed text, so those
 * tests check length, alphabet and that two draws differ.
 */
#include "core/password_hash.h"

#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

namespace tavrix::core {
namespace {

TEST(PasswordHash, HashVerifiesOnlyItsPassword) {
  const std::string hash = hash_password("관리자 pass 1");
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
  EXPECT_EQ(verify_password(hash, "관리자 pass 1"), PasswordCheck::kMatch);
  EXPECT_EQ(verify_password(hash, "관리자 pass 2"), PasswordCheck::kMismatch);
  EXPECT_EQ(verify_password(hash, ""), PasswordCheck::kMismatch);
  // Equal passwords give different hashes, so stored hashes must go through verify_password and
  // not be compared with each other.
  EXPECT_NE(hash_password("관리자 pass 1"), hash) << "salted";
  // A damaged hash is answered like a wrong password, with no separate error result to handle.
  EXPECT_EQ(verify_password("$argon2id$v=19$garbage", "x"), PasswordCheck::kMismatch);
  EXPECT_EQ(verify_password(hash + std::string(200, 'A'), "관리자 pass 1"), PasswordCheck::kMismatch);
}

TEST(PasswordHash, LegacyPlainTextMatchesExactly) {
  struct Case { const char* stored; const char* given; PasswordCheck want; };
  const Case cases[] = {
      {"0000", "0000", PasswordCheck::kMatchLegacy},
      {"secret", "secret", PasswordCheck::kMatchLegacy},
      {"secret", "Secret", PasswordCheck::kMismatch},
      {"secret", "secret ", PasswordCheck::kMismatch},
      {"secret", "secre", PasswordCheck::kMismatch},
      {"secret", "", PasswordCheck::kMismatch},
      {"$argon", "$argon", PasswordCheck::kMatchLegacy},  // not the hash prefix
  };
  for (const auto& c : cases) EXPECT_EQ(verify_password(c.stored, c.given), c.want) << c.stored << " / " << c.given;
}

TEST(RandomSecrets, HaveTheirAlphabetAndLength) {
  const std::string token = random_token();
  // 256 bits at 6 bits per character need 42.67 characters, rounded up to 43. Likewise one byte
  // needs two.
  EXPECT_EQ(token.size(), 43u);  // 32 bytes, base64url without padding
  // The lambda takes unsigned char because isalnum is undefined for negative values, which a plain
  // char may hold.
  EXPECT_TRUE(std::all_of(token.begin(), token.end(),
                          [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; }))
      << token;
  EXPECT_NE(random_token(), token);
  EXPECT_EQ(random_token(1).size(), 2u);

  const std::string password = random_password(16);
  EXPECT_EQ(password.size(), 16u);
  EXPECT_TRUE(std::all_of(password.begin(), password.end(), [](unsigned char c) { return std::isalnum(c); }));
  const std::string digits = random_digits(4);
  EXPECT_EQ(digits.size(), 4u);
  EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }));

  // Every character class turns up over many draws (a broken draw would stick to a few).
  std::string many = random_password(4000) + random_digits(400);
  // A, Z, a and z are the ends of the letter ranges, so a draw that stops one short shows here.
  // The digits may come from either string.
  for (char c : std::string("AZaz09")) EXPECT_NE(many.find(c), std::string::npos) << c;
}

}  // namespace
}  // namespace tavrix::core
