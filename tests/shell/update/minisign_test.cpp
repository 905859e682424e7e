/*
 * Checks the reading of minisign keys and signatures, and verification with them, against files
 * the minisign program itself produced. Text is first parsed into a key or a signature;
 * verification then takes the package bytes with both and returns the trusted comment, or an error
 * that says which check failed. Altered signatures that keep their form must therefore still parse
 * and be refused only in the second step.
 */
#include "shell/update/minisign.h"

#include <gtest/gtest.h>

#include "shell/signing_fixture.h"
#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;
using testing::file_text;
using testing::SigningKey;
using testing::write_text;

// One line of the .minisig text replaced.
std::string with_line(const std::string& minisig, int index, const std::string& line) {
  // Lines count from 0: in a .minisig text, 1 is the signature and 2 the trusted comment.
  std::istringstream in(minisig);
  std::string out, current;
  for (int i = 0; std::getline(in, current); ++i) out += (i == index ? line : current) + "\n";
  return out;
}

// Members are built in the order they are declared, so `dir` must stay first: the key files and
// the package lie inside it, and it is destroyed last.
struct SignedPackage {
  tavrix::testing::TempDir dir;
  SigningKey key{dir.path() / "keys", "release"};
  SigningKey other{dir.path() / "keys", "other"};
  fs::path file = dir.path() / "package.zip";
  SignedPackage() {
    std::string bytes(200000, '\0');
    // As 31 is odd, the pattern runs through all 256 byte values before it repeats, starting with
    // 7, 38, 69. Zeros and line ends are thus among them.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 7);
    write_text(file, bytes);
  }
};

TEST(Minisign, VerifiesSignaturesOfBothFormsAndRefusesEveryAlteration) {
  SignedPackage p;
  const auto key = parse_minisign_public_key(p.key.setting());
  ASSERT_TRUE(key) << key.error();
  const std::string bytes = file_text(p.file);
  std::string changed = bytes;
  changed[123456] ^= 0x01;

  // A legacy signature covers the file's bytes themselves, a prehashed one covers their hash, so
  // each form needs its own pass through the cases.
  for (const bool legacy : {false, true}) {
    const std::string minisig = p.key.sign(p.file, "version:1.3.0 file:package.zip", legacy);
    const auto signature = parse_minisign_signature(minisig);
    ASSERT_TRUE(signature) << signature.error();
    EXPECT_EQ(signature->prehashed, !legacy);

    struct Case {
      const char* name;
      std::string bytes;
      std::string minisig;
      bool use_other_key;
      std::optional<std::string> error;  // nullopt: verifies
    };
    // The signature of the package stays valid with this line. Only the second signature, which
    // also covers the trusted comment, can reveal the edit.
    const std::string comment_line = "trusted comment: version:9.9.9 file:package.zip";
    const Case cases[] = {
        {"as signed", bytes, minisig, false, std::nullopt},
        {"as signed, signature in Base64", bytes, core::base64_encode(minisig), false, std::nullopt},
        {"one byte changed", changed, minisig, false, kSignatureMismatchText},
        {"edited trusted comment", bytes, with_line(minisig, 2, comment_line), false, kCommentMismatchText},
        {"other key", bytes, minisig, true, kOtherKeyText},
    };
    for (const auto& c : cases) {
      const auto parsed = parse_minisign_signature(c.minisig);
      ASSERT_TRUE(parsed) << c.name;
      // The other key has another key id, so the refusal can name the wrong key instead of
      // reporting changed data.
      const auto verify_key = c.use_other_key ? parse_minisign_public_key(p.other.setting()) : key;
      ASSERT_TRUE(verify_key);
      const auto verified = verify_minisign(c.bytes, *parsed, *verify_key);
      if (!c.error) {
        ASSERT_TRUE(verified) << c.name << (legacy ? " legacy: " : ": ") << verified.error();
        EXPECT_EQ(*verified, "version:1.3.0 file:package.zip") << c.name;
      } else {
        ASSERT_FALSE(verified) << c.name << (legacy ? " legacy" : "");
        EXPECT_EQ(verified.error(), *c.error) << c.name << (legacy ? " legacy" : "");
      }
    }
    // The file, read in pieces, checks the same as its bytes.
    EXPECT_TRUE(verify_minisign_file(p.file, *signature, *key)) << legacy;
  }
}

TEST(Minisign, ReadsTheKeyInEachFormAndRefusesOthers) {
  SignedPackage p;
  // Hides the helper function of the same name for the rest of this test.
  const std::string file_text = p.key.key_file_text();
  // The second line alone, without the comment line above it.
  const std::string key_line = file_text.substr(file_text.find('\n') + 1);
  const auto from_setting = parse_minisign_public_key(p.key.setting());
  ASSERT_TRUE(from_setting);
  // minisign writes the key id in the comment without leading zeros, so the setting's length
  // varies from key to key; it is the whole key file in Base64.
  EXPECT_EQ(core::base64_decode(p.key.setting()), file_text);
  for (const std::string& form : {file_text, key_line}) {
    const auto key = parse_minisign_public_key(form);
    ASSERT_TRUE(key) << form;
    EXPECT_EQ(key->key, from_setting->key);
    EXPECT_EQ(key->key_id, from_setting->key_id);
  }
  // The third text is valid Base64 of a key file that lacks its key line; the last is a key cut
  // short.
  for (const std::string& bad : {std::string(""), std::string("not a key"), core::base64_encode("untrusted comment: x\n"),
                                 key_line.substr(0, 20)}) {
    const auto key = parse_minisign_public_key(bad);
    ASSERT_FALSE(key) << bad;
    EXPECT_EQ(key.error(), kBadPublicKeyText);
  }
  const std::string minisig = p.key.sign(p.file, "version:1");
  // Broken in turn: no text, a signature of only three bytes (`AAAA` decoded), a third line
  // without its `trusted comment:` prefix, and a text that ends before that line.
  for (const std::string& bad : {std::string(""), with_line(minisig, 1, "AAAA"), with_line(minisig, 2, "comment: x"),
                                 minisig.substr(0, minisig.rfind("trusted"))}) {
    const auto signature = parse_minisign_signature(bad);
    ASSERT_FALSE(signature) << bad;
    EXPECT_EQ(signature.error(), kBadSignatureFormatText);
  }
}

}  // namespace
}  // namespace tavrix::shell
