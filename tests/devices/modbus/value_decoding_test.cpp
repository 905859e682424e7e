/*
 * Pins down how register words become display text and how a tag's read expression then changes
 * that text. decode_registers is driven by a table of words, type and byte order, register_count
 * by a few type names, and apply_read_expr by pairs of value and expression, with one further case
 * that captures the log. Decoded floats have the same two-decimal form that most expression rows
 * take as input, so the two steps can follow each other.
 */
#include "devices/modbus/value_decoding.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/expr/tag_expr.h"
#include "core/logging.h"

namespace tavrix::devices::modbus {
namespace {

using core::expr::apply_read_expr;

// For Int32 the words {1, 2} join as 0x00010002 = 65538 in ABCD; CDAB swaps the words to
// 0x00020001 = 131073, BADC swaps the bytes in each word to 0x01000200 = 16777728, and DCBA does
// both. An unrecognised order gives the ABCD result; an unknown type or too few registers gives
// "0".
TEST(DecodeRegisters, FollowsDataTypeAndByteOrder) {
  struct Case {
    std::vector<std::uint16_t> words;
    const char* type;
    const char* order;
    const char* want;
  };
  const Case cases[] = {
      {{0x4148, 0x0000}, "Float32", "ABCD", "12.50"},
      {{0x0000, 0x4148}, "Float32", "CDAB", "12.50"},
      {{0x4841, 0x0000}, "Float32", "BADC", "12.50"},
      {{0x0000, 0x4841}, "Float32", "DCBA", "12.50"},
      {{1, 2}, "Int32", "ABCD", "65538"},
      {{1, 2}, "Int32", "CDAB", "131073"},
      {{1, 2}, "Int32", "BADC", "16777728"},
      {{1, 2}, "Int32", "DCBA", "33554688"},
      {{1, 2}, "Int32", "abcd", "65538"},  // byte orders are case-sensitive
      {{1, 2}, "Int32", "AB", "65538"},
      {{1, 2}, "Int32", "", "65538"},
      {{0xFFFF, 0xFFFE}, "Int32", "ABCD", "-2"},
      {{0xFFFF}, "Int16", "ABCD", "-1"},
      {{0xFFFF}, "UInt16", "ABCD", "65535"},
      {{0x1234}, "Int16", "DCBA", "4660"},  // one register has no byte order
      {{0xFFFF, 0xFFFE}, "UInt32", "ABCD", "4294967294"},
      {{1, 2}, "UInt32", "CDAB", "131073"},
      {{0x4035, 0x8000, 0, 0}, "Float64", "ABCD", "21.50"},
      {{0, 0, 0x8000, 0x4035}, "Float64", "CDAB", "21.50"},
      {{0x3540, 0x0080, 0, 0}, "Float64", "BADC", "21.50"},
      {{0, 0, 0x0080, 0x3540}, "Float64", "DCBA", "21.50"},
      {{0x4035, 0x8000, 0}, "Float64", "ABCD", "0"},  // too few registers
      {{0x8000}, "Int16", "ABCD", "-32768"},
      {{5}, "int16", "ABCD", "0"},  // type names are case-sensitive
      {{5}, "Float16", "ABCD", "0"},
      {{5}, "", "ABCD", "0"},
      {{0x4148}, "Float32", "ABCD", "0"},  // too few registers
      {{}, "Int16", "ABCD", "0"},
      {{0x402B, 0x3333}, "Float32", "ABCD", "2.67"},  // nearest float to 2.675 lies below it
      {{0x3F9D, 0x70A4}, "Float32", "ABCD", "1.23"},
      {{0x7FC0, 0x0000}, "Float32", "ABCD", "NaN"},
      {{0x7F80, 0x0000}, "Float32", "ABCD", "inf"},
      {{0xFF80, 0x0000}, "Float32", "ABCD", "-inf"},
      {{0x8000, 0x0000}, "Float32", "ABCD", "-0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_registers(c.words, c.type, c.order), c.want) << c.type << " " << c.order;
  }
}

// A name in the wrong case is not an error here: "float32" counts as one register.
TEST(DecodeRegisters, RegisterCountOfATag) {
  EXPECT_EQ(register_count("Float32"), 2u);
  EXPECT_EQ(register_count("Int32"), 2u);
  EXPECT_EQ(register_count("Int16"), 1u);
  EXPECT_EQ(register_count("UInt32"), 2u);
  EXPECT_EQ(register_count("Float64"), 4u);
  EXPECT_EQ(register_count("float32"), 1u);
}

// x enters as a float, so x * 2 prints two decimals, while the constant 5 is an integer and prints
// as "5". Text that cannot be read as a number counts as x = 0, which is why "abc" with x + 1
// gives 1.00.
TEST(ApplyReadExpr, MapsTheResultKind) {
  struct Case {
    const char* value;
    std::optional<std::string> expr;
    const char* want;
  };
  const Case cases[] = {
      {"12.50", "x * 2", "25.00"},
      {"12.50", "x / 4", "3.12"},  // 3.125 is a tie and goes to the even digit
      {"12.50", "x > 10", "12.50"},  // boolean: value unchanged
      {"12.50", "5", "5"},
      {"12.50", "\"text\"", "12.50"},
      {"12.50", "x, 1", "12.50"},
      {"12.50", "   ", "12.50"},
      {"12.50", std::nullopt, "12.50"},
      {"abc", "x + 1", "1.00"},
      {" 12.5", "x + 1", "1.00"},  // surrounding blanks make the text unreadable
      {"NaN", "x * 1", "NaN"},
      {"-inf", "x", "-inf"},
      {"7", "x", "7.00"},  // x is always a float
  };
  for (const auto& c : cases) {
    EXPECT_EQ(apply_read_expr(c.value, c.expr), c.want) << c.value << " / " << c.expr.value_or("<none>");
  }
}

TEST(ApplyReadExpr, AnEvaluationErrorKeepsTheValueAndPrintsOneLine) {
  core::LogCapture capture;
  EXPECT_EQ(apply_read_expr("12.50", std::string("x * (")), "12.50");
  // Counted before the second bad expression runs, because that one logs an error of its own.
  EXPECT_EQ(capture.count(fmt::format("{} Expression evaluation error: ", kLogPrefix)), 1u);
  EXPECT_EQ(apply_read_expr("12.50", std::string("y + 1")), "12.50");
  EXPECT_TRUE(capture.contains("variable `y` is not defined"));
}

}  // namespace
}  // namespace tavrix::devices::modbus
