/*
 * Checks base64 encoding, decoding and data URLs against fixed texts. The decoder runs through a
 * table in which nullopt stands for a refusal, and then both variants encode and decode the same
 * bytes back to back.
 */
#include "core/base64.h"

#include <gtest/gtest.h>

namespace tavrix::core {
namespace {

TEST(Base64, UsesTheStandardAlphabetWithPadding) {
  EXPECT_EQ(base64_encode(""), "");
  EXPECT_EQ(base64_encode("f"), "Zg==");
  EXPECT_EQ(base64_encode("foobar"), "Zm9vYmFy");
  // The bytes FB FF split into the six-bit groups 62, 63 and 60 (the last filled up with two zero
  // bits), so this reaches the two symbols on which the variants differ.
  EXPECT_EQ(base64_encode("\xFB\xFF"), "+/8=");
  EXPECT_EQ(data_url("image/png", "\x89PNG"), "data:image/png;base64,iVBORw==");
}

TEST(Base64, DecodesBothVariantsAndRefusesOtherText) {
  struct Case {
    const char* text;
    Base64Variant variant;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"", Base64Variant::kStandard, ""},
      {"", Base64Variant::kUrlSafeNoPadding, ""},
      {"Zg==", Base64Variant::kStandard, "f"},
      {"+/8=", Base64Variant::kStandard, "\xFB\xFF"},
      {"-_8", Base64Variant::kUrlSafeNoPadding, "\xFB\xFF"},
      {"Zg", Base64Variant::kStandard, std::nullopt},          // padding required
      {"Zg==", Base64Variant::kUrlSafeNoPadding, std::nullopt},  // padding refused
      {"+/8=", Base64Variant::kUrlSafeNoPadding, std::nullopt},
      {"Zm9v!", Base64Variant::kStandard, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64_decode(c.text, c.variant), c.want) << c.text;
  }
  // The explicit length is needed because the literal starts with a zero byte, at which a plain C
  // string would end.
  const std::string bytes("\x00\x01\xFE\xFF tail", 8);
  for (auto variant : {Base64Variant::kStandard, Base64Variant::kUrlSafeNoPadding}) {
    EXPECT_EQ(base64_decode(base64_encode(bytes, variant), variant), bytes);
  }
}

}  // namespace
}  // namespace tavrix::core
