/*
 * Table tests for turning numbers into text and back. The writers differ in purpose:
 * shortest_decimal never uses an exponent, json_number follows JSON and switches to one for very
 * large or small values, and two_decimals rounds to a fixed width. The parsers take the whole text
 * or return nullopt. The first test also joins both directions by reading back what
 * shortest_decimal wrote.
 */
#include "core/number_text.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tavrix::core {
namespace {

// The text has just enough digits to give the same double again: 0.1 needs one, while 0.1 + 0.2 is
// a different double from 0.3 and needs seventeen.
TEST(ShortestDecimal, RoundTripsWithoutExponent) {
  struct Case { double v; const char* want; };
  const Case cases[] = {
      {25, "25"},
      {12.5, "12.5"},
      {-0.001, "-0.001"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e21, "1000000000000000000000"},
      {1.5e-7, "0.00000015"},
      {0, "0"},
      {-0.0, "-0"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(shortest_decimal(c.v), c.want) << c.want;
  // The smallest subnormal still fits and reads back exactly.
  const double tiny = std::numeric_limits<double>::denorm_min();
  // Without an exponent these are the long extremes: denorm_min is "0.", 323 zeros and a 5, and
  // the largest double has 309 digits before the point.
  EXPECT_EQ(parse_f64(shortest_decimal(tiny)), tiny);
  EXPECT_EQ(parse_f64(shortest_decimal(std::numeric_limits<double>::max())), std::numeric_limits<double>::max());
}

// The cases sit on both sides of each switch: 1e15 is written out and 1e16 is not, 0.00001 is
// written out and 1e-6 is not. Whole values keep ".0", so a reader still sees a floating-point
// number. JSON has no infinity or NaN, hence null.
TEST(JsonNumber, ShortestWithPointZeroOnIntegers) {
  struct Case { double v; const char* want; };
  const Case cases[] = {
      {25, "25.0"},
      {0.1, "0.1"},
      {1e300, "1e300"},
      {-12.5, "-12.5"},
      {0, "0.0"},
      {-0.0, "-0.0"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1.5e17, "1.5e17"},
      {123456.789, "123456.789"},
      {0.0001, "0.0001"},
      {0.00001, "0.00001"},
      {1e-6, "1e-6"},
      {-2.5e-8, "-2.5e-8"},
      {std::numeric_limits<double>::infinity(), "null"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(json_number(c.v), c.want) << c.want;
}

// Rounding must start from the exact binary value. Scaling first goes wrong: 2.675 * 100 gives
// exactly 267.5 in double arithmetic and would round to 2.68, though the stored value lies below
// 2.675. A true tie such as 0.125 goes to the even last digit, 0.12 and not 0.13.
TEST(TwoDecimals, RoundsTheExactBinaryValueTiesToEven) {
  struct Case { double v; const char* want; };
  const Case cases[] = {
      {25, "25.00"},
      {-1.005, "-1.00"},   // binary value lies just below -1.005
      {1.005, "1.00"},
      {0.125, "0.12"},     // exact tie: to even
      {0.375, "0.38"},     // exact tie: to even
      {2.675, "2.67"},     // binary value lies below 2.675
      {0.615, "0.61"},
      {2.5, "2.50"},
      {1e21, "1000000000000000000000.00"},
      {-0.001, "-0.00"},   // the sign of the value stays visible
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(two_decimals(c.v), c.want) << c.want;
}

// Blanks, hex digits, separators and trailing text are refused, but size is not: 1e400 becomes
// infinity and 1e-400 becomes 0. A caller that needs a finite number has to check for that itself.
// One side of the point may be empty, but not both.
TEST(ParseF64, AcceptsOnlyTheStrictForm) {
  struct Case { const char* text; std::optional<double> want; };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"12.5", 12.5},
      {"+5", 5},
      {"-1", -1},
      {"2.0", 2},
      {"1e5", 1e5},
      {"1E-3", 1e-3},
      {"+2.5e+2", 250},
      {".5", 0.5},
      {"5.", 5},
      {"0042", 42},
      {"inf", inf},
      {"-Infinity", -inf},
      {"+INF", inf},
      {"1e400", inf},
      {"-1e400", -inf},
      {"1e-400", 0.0},
      {"", std::nullopt},
      {" 2", std::nullopt},
      {"2 ", std::nullopt},
      {"+", std::nullopt},
      {".", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      {"0x10", std::nullopt},
      {"1,5", std::nullopt},
      {"infinit", std::nullopt},
      {"nan(1)", std::nullopt},
      {"1_000", std::nullopt},
      {"12abc", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_f64(c.text), c.want) << '"' << c.text << '"';
  // NaN is unequal to itself, so EXPECT_EQ in the table above would fail even on a right result.
  // These words are checked with isnan instead.
  for (const char* word : {"nan", "NaN", "-nan", "+NAN"}) {
    auto v = parse_f64(word);
    ASSERT_TRUE(v.has_value()) << word;
    EXPECT_TRUE(std::isnan(*v)) << word;
  }
}

// Each text goes through three widths, so one row shows where a type ends: "256" fits i32 and u16
// but gives nullopt for u8 instead of wrapping to 0. Unsigned types refuse the minus sign itself,
// even in "-0".
TEST(ParseIntegers, AcceptOptionalPlusAndStayInRange) {
  struct Case { const char* text; std::optional<std::int32_t> i32; std::optional<std::uint8_t> u8;
                std::optional<std::uint16_t> u16; };
  const Case cases[] = {
      {"5", 5, 5, 5},
      {"+5", 5, 5, 5},
      {"-1", -1, std::nullopt, std::nullopt},
      {"-0", 0, std::nullopt, std::nullopt},  // "-" only for signed types
      {"0042", 42, 42, 42},
      {"255", 255, 255, 255},
      {"256", 256, std::nullopt, 256},
      {"65535", 65535, std::nullopt, 65535},
      {"65536", 65536, std::nullopt, std::nullopt},
      {"2147483647", 2147483647, std::nullopt, std::nullopt},
      {"2147483648", std::nullopt, std::nullopt, std::nullopt},
      {"-2147483648", std::numeric_limits<std::int32_t>::min(), std::nullopt, std::nullopt},
      {"-2147483649", std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt, std::nullopt},
      {" 2", std::nullopt, std::nullopt, std::nullopt},
      {"2 ", std::nullopt, std::nullopt, std::nullopt},
      {"2.0", std::nullopt, std::nullopt, std::nullopt},
      {"1e5", std::nullopt, std::nullopt, std::nullopt},
      {"+-5", std::nullopt, std::nullopt, std::nullopt},
      {"-+5", std::nullopt, std::nullopt, std::nullopt},
      {"++5", std::nullopt, std::nullopt, std::nullopt},
      {"0x1", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_i32(c.text), c.i32) << '"' << c.text << '"';
    EXPECT_EQ(parse_u8(c.text), c.u8) << '"' << c.text << '"';
    EXPECT_EQ(parse_u16(c.text), c.u16) << '"' << c.text << '"';
  }
  // The wider types are tested at their last value and one past it. The smallest i64 is a trap for
  // a parser that reads digits first and negates later, as 9223372036854775808 does not fit a
  // positive i64.
  EXPECT_EQ(parse_i64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(parse_i64("9223372036854775808"), std::nullopt);
  EXPECT_EQ(parse_u32("+4294967295"), 4294967295u);
  EXPECT_EQ(parse_u32("4294967296"), std::nullopt);
  EXPECT_EQ(parse_u64("+18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(parse_u64("18446744073709551616"), std::nullopt);
  EXPECT_EQ(parse_u64("-0"), std::nullopt);
}

}  // namespace
}  // namespace tavrix::core
