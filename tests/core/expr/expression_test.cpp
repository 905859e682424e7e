/*
 * Checks the expression evaluator: which kind of value an expression yields, what its errors say,
 * how deep a text may nest and how parsed texts are cached. Tables pair a text with the expected
 * result or with a fragment of the error message. Results go through one text form that names the
 * kind, so an integer 5 and a float 5 do not pass for each other.
 */
#include "core/expr/expression.h"

#include <cmath>

#include <gtest/gtest.h>

namespace tavrix::core::expr {
namespace {

// A tuple is described by its size alone, so the tables do not check its elements.
std::string describe(const Result<Value>& r) {
  if (!r) return "error: " + r.error();
  const Value& v = r.value();
  if (v.is_int()) return "int " + std::to_string(v.as_int());
  if (v.is_float()) {
    char buf[64];
    // %g keeps six significant digits and drops trailing zeros: 25.0 becomes "float 25", and only
    // the leading word sets it apart from an integer.
    std::snprintf(buf, sizeof buf, "float %g", v.as_float());
    return buf;
  }
  if (v.is_bool()) return v.as_bool() ? "bool true" : "bool false";
  if (v.is_string()) return "string " + v.as_string();
  if (v.is_tuple()) return "tuple " + std::to_string(v.as_tuple().size());
  return "empty";
}

TEST(Expression, ResultKindFollowsOperands) {
  struct Case {
    const char* text;
    const char* want;
  };
  // One float operand makes the arithmetic float, while a power is float even for two integers.
  // The minus in "-2 ^ 2" is applied after the power, giving -4 and not 4, and round takes 12.5
  // away from zero to 13.
  const Case cases[] = {
      {"x * 2", "float 25"},
      {"x / 4", "float 3.125"},
      {"5", "int 5"},
      {"7 / 2", "int 3"},          // integers alone divide as integers
      {"-7 % 3", "int -1"},
      {"7.0 / 2", "float 3.5"},
      {"1 + 2 * 3", "int 7"},
      {"(1 + 2) * 3", "int 9"},
      {"2 ^ 3", "float 8"},
      {"-2 ^ 2", "float -4"},
      {"x > 10", "bool true"},
      {"x >= 12.5 && x < 13", "bool true"},
      {"!(x == 12.5) || false", "bool false"},
      {"3 == 3.0", "bool true"},
      {"\"a\" + \"b\"", "string ab"},
      {"\"ab\" == \"ab\"", "bool true"},
      {"1, 2", "tuple 2"},
      {"()", "empty"},
      {"abs(-3)", "int 3"},
      {"max(x, 20)", "float 20"},
      {"min(2, 3)", "int 2"},
      {"round(x)", "float 13"},
      {"if(x > 1, 1, 0)", "int 1"},
      {"1e3", "float 1000"},
      {".5 + x", "float 13"},
  };
  // 12.5 has an exact binary form, so the == cases in the table do not depend on rounding.
  const Variables vars{{"x", Value::of(12.5)}};
  for (const auto& c : cases) EXPECT_EQ(describe(evaluate_text(c.text, vars)), c.want) << c.text;
}

TEST(Expression, ErrorsCarryADescription) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  const Case cases[] = {
      {"x +", "unexpected end"},
      {"x $ 2", "unexpected character '$'"},
      {"(x + 1", "unexpected end"},
      {"y + 1", "variable `y` is not defined"},
      {"foo(1)", "function `foo` is not defined"},
      {"1 / 0", "division by zero"},
      {"9223372036854775807 + 1", "integer overflow"},
      {"true + 1", "cannot be applied to boolean and integer"},
      {"x && true", "expects booleans"},
      {"\"abc", "unterminated string"},
      {"", "empty expression"},
  };
  const Variables vars{{"x", Value::of(1.0)}};
  for (const auto& c : cases) {
    auto r = evaluate_text(c.text, vars);
    ASSERT_FALSE(r.ok()) << c.text;
    // Matching a fragment leaves the rest of the message free to change.
    EXPECT_NE(r.error().find(c.fragment), std::string::npos) << c.text << ": " << r.error();
  }
}

TEST(Expression, ADeeplyNestedTextIsRefusedNotACrash) {
  const Variables vars{{"x", Value::of(1.0)}};
  // The chain has no brackets at all, yet it must be refused like the nested texts: the limit also
  // covers a long run of operators.
  std::string chain = "x";
  for (int i = 0; i < 100000; ++i) chain += "+x";
  std::string parenthesised(100000, '(');
  parenthesised.append("x").append(100000, ')');
  std::string negated(100000, '-');
  negated.append("x");
  const std::string texts[] = {parenthesised, negated, chain, std::string(100000, '(')};
  for (const auto& text : texts) {
    auto r = evaluate_text(text, vars);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("nested too deeply"), std::string::npos) << r.error();
  }
  std::string modest = "x";
  // Each turn adds a pair of brackets and an addition, so 100 turns on x = 1.0 give 101. This
  // keeps the depth limit from being set too low for such texts.
  for (int i = 0; i < 100; ++i) modest = "(" + modest + " + 1)";
  EXPECT_EQ(describe(evaluate_text(modest, vars)), "float 101");
}

TEST(Expression, FloatDivisionByZeroIsInfinite) {
  // The float x makes this a float division, which gives infinity, whereas 1 / 0 between integers
  // is an error in the table above.
  auto r = evaluate_text("x / 0", {{"x", Value::of(1.0)}});
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(std::isinf(r->as_float()));
}

TEST(Expression, ParsedOncePerTextAndReusedWithOtherVariables) {
  auto a = compile_cached("x * 3 + 1");
  auto b = compile_cached("x * 3 + 1");
  // Both pointers are still held, so equal addresses mean one shared parse result.
  EXPECT_EQ(a.get(), b.get());
  ASSERT_TRUE(a->ok());
  // The parsed form keeps no variable values: the same object gives integer 7 for an integer x and
  // float 7.0 for a float x.
  EXPECT_EQ(a->value().evaluate({{"x", Value::of(std::int64_t{2})}})->as_int(), 7);
  EXPECT_EQ(a->value().evaluate({{"x", Value::of(2.0)}})->as_float(), 7.0);
  // A broken text keeps its error in the cache too.
  auto bad = compile_cached("x *");
  EXPECT_FALSE(bad->ok());
  EXPECT_EQ(compile_cached("x *").get(), bad.get());
}

}  // namespace
}  // namespace tavrix::core::expr
