/*
 * Runs parse_limited over well-formed and malformed texts. Accepted texts must give the same value
 * as nlohmann::json::parse. Refused ones must give a fixed message, compared after its position is
 * stripped, so a case pins the reason and not the place.
 */
#include "core/json/reader.h"

#include <gtest/gtest.h>

#include "testing/error_text.h"

namespace tavrix::core::json {
namespace {

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ParseLimited, ReadsWhatAGenericParserReads) {
  const char* texts[] = {
      R"({"b":[1,-2,3.5,"x",true,null],"a":{"c":{}}})",
      R"("\u00e9\ud83d\ude00")",
      "18446744073709551615",
      "-9223372036854775808",
      " [ ] ",
  };
  for (const char* text : texts) {
    auto value = parse_limited(text);
    ASSERT_TRUE(value) << text << ": " << value.error();
    EXPECT_EQ(*value, nlohmann::json::parse(text)) << text;
  }
  // A repeated key is no error: the later value replaces the earlier one.
  auto repeated = parse_limited(R"({"k":1,"k":2})");
  ASSERT_TRUE(repeated);
  EXPECT_EQ(*repeated, nlohmann::json({{"k", 2}}));
}

TEST(ParseLimited, RefusesDeepNestingAndBadText) {
  // The limit is inclusive: kMaxDepth nested arrays parse, and one more is refused.
  EXPECT_TRUE(parse_limited(nested(Reader::kMaxDepth)));
  struct Case {
    std::string text;
    const char* message;
  };
  // The run of '{' fails at its second character, where a string key must stand, so the depth
  // limit is not reached. Behind 50000 '[' the limit comes first.
  const Case cases[] = {
      {nested(Reader::kMaxDepth + 1), "recursion limit exceeded"},
      {nested(100000), "recursion limit exceeded"},
      {std::string(100000, '{'), "key must be a string"},
      {std::string(50000, '[') + std::string(50000, '{'), "recursion limit exceeded"},
      {"[1,]", "trailing comma"},
      {"{} x", "trailing characters"},
      {"", "EOF while parsing a value"},
  };
  for (const auto& c : cases) {
    auto value = parse_limited(c.text);
    ASSERT_FALSE(value) << c.text.substr(0, 20);
    EXPECT_EQ(testing::without_position(value.error()), c.message) << c.text.substr(0, 20);
  }
}

}  // namespace
}  // namespace tavrix::core::json
