#include "core/json/nesting.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrix::core::json {
namespace {

TEST(NestedDeeperThan, CountsBracketsOutsideStringsOnly) {
  struct Case {
    std::string text;
    int limit;
    bool deeper;
  };
  const Case cases[] = {
      {"", 0, false},
      {"1", 0, false},
      {"[]", 0, true},
      {"[]", 1, false},
      {R"({"a":[{}]})", 2, true},
      {R"({"a":[{}]})", 3, false},
      {"[][][]", 1, false},                 // siblings do not add up
      {R"(["[[[[", "{{{{"])", 1, false},    // brackets inside strings are text
      {R"(["\"[[[["])", 1, false},          // an escaped quote does not end the string
      {R"(["\\", [[]]])", 2, true},         // an escaped backslash does
      {std::string(200, '[') + std::string(200, ']'), 128, true},
      {std::string(128, '[') + std::string(128, ']'), 128, false},
      {std::string(129, '['), 128, true},  // unclosed: still too deep, before any parser runs
  };
  for (const auto& c : cases) EXPECT_EQ(nested_deeper_than(c.text, c.limit), c.deeper) << c.text << " " << c.limit;
}

}  // namespace
}  // namespace tavrix::core::json
