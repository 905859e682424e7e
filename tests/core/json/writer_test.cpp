/*
 * Drives JsonWriter in two ways: single numbers, each through a writer of its own, and one chained
 * document whose whole text is compared at once. The document covers commas, nesting, escapes and
 * optional fields together, so a slip in any of them changes the one expected string.
 */
#include "core/json/writer.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tavrix::core::json {
namespace {

TEST(JsonWriter, WritesFloatsInTheirShortestForm) {
  struct Case {
    double value;
    const char* want;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {1, "1.0"},     {0, "0.0"},        {-0.0, "-0.0"},  {12.5, "12.5"}, {0.1, "0.1"},
      {-3, "-3.0"},   {1e300, "1e300"},  {nan, "null"},   {inf, "null"},  {-inf, "null"},
      {1.0 / 3, "0.3333333333333333"},
  };
  for (const auto& c : cases) {
    JsonWriter w;
    w.f64(c.value);
    EXPECT_EQ(w.text(), c.want) << c.value;
  }
  struct FloatCase {
    float value;
    const char* want;
  };
  const FloatCase floats[] = {
      {0.1f, "0.1"}, {12.5f, "12.5"}, {3.0f, "3.0"}, {0.0f, "0.0"}, {1e20f, "1e20"}, {1e-7f, "1e-7"},
      // The f64 form: no exponent from 1e-5 to 1e16.
      {0.0005f, "0.0005"}, {100000.0f, "100000.0"}, {1.5e-5f, "0.000015"}, {16777216.0f, "16777216.0"},
      {-2.5f, "-2.5"}, {3.4028235e38f, "3.4028235e38"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  // A float needs its own shortest form: 0.1f widened to double would print as 0.10000000149011612
  // instead of 0.1.
  for (const auto& c : floats) EXPECT_EQ(json_number_f32(c.value), c.want) << c.value;
}

TEST(JsonWriter, KeepsKeyOrderAndEscapesTexts) {
  JsonWriter w;
  w.begin_object()
      .field("z", "q\"\\\n\x01/한")
      .field("a", true)
      .key("list")
      .begin_array()
      .u64(1)
      .i64(-2)
      .null()
      .begin_object()
      .end_object()
      .end_array()
      .field_if("absent", std::optional<std::string>{})
      .field_or_null("nothing", std::optional<std::string>{})
      .field_any("any", nlohmann::json::parse(R"({"b":1,"a":2.0})"))
      .field("bad", std::string_view("\xFFok"))
      .end_object();
  // The writer keeps call order, while the parsed "any" object comes out sorted, because
  // nlohmann::json stores its keys in a sorted map. The absent field leaves neither key nor comma.
  // The lone byte 0xFF is not UTF-8 and turns into U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(w.text(),
            "{\"z\":\"q\\\"\\\\\\n\\u0001/한\",\"a\":true,\"list\":[1,-2,null,{}],\"nothing\":null,"
            "\"any\":{\"a\":2.0,\"b\":1},\"bad\":\"\xEF\xBF\xBDok\"}");
}

}  // namespace
}  // namespace tavrix::core::json
