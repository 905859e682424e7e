// The case file shared with the front end's evaluator: both must give what it says.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/expr/expression.h"
#include "core/file_read.h"
#include "core/number_text.h"

namespace tavrix::core::expr {
namespace {

// Spells out NaN, the infinities and zero before the general formatter is used. Negative zero
// compares equal to zero, so only its sign bit tells the two apart.
std::string float_text(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  return core::shortest_decimal(v);
}

// One form for both sides of a comparison, so a mismatch prints what each held.
std::string value_text(const Value& v) {
  // Tuples are what remains after these checks, so a new kind of value needs its own branch before
  // as_tuple() is called. A tuple of 1 and true becomes "tuple (int 1; bool true; )".
  if (v.is_int()) return "int " + std::to_string(v.as_int());
  if (v.is_float()) return "float " + float_text(v.as_float());
  if (v.is_bool()) return v.as_bool() ? "bool true" : "bool false";
  if (v.is_string()) return "string " + v.as_string();
  if (v.is_empty()) return "empty";
  std::string out = "tuple (";
  for (const auto& item : v.as_tuple()) out += value_text(item) + "; ";
  return out + ")";
}

// Puts the expected side into the same words as value_text. A value is an object whose key names
// its kind; a bare string is taken as it stands.
std::string expected_text(const nlohmann::json& e) {
  if (e.is_string()) return e.get<std::string>();  // "error"
  if (e.contains("int")) {
    const auto& i = e["int"];
    // An integer given as a string is copied unchanged, so the file must write it just as
    // std::to_string would.
    return "int " + (i.is_string() ? i.get<std::string>() : std::to_string(i.get<std::int64_t>()));
  }
  if (e.contains("float")) {
    const auto& f = e["float"];
    // JSON has no number for NaN or infinity; such values come as strings and must use the
    // spelling of float_text, such as "-inf".
    return "float " + (f.is_string() ? f.get<std::string>() : float_text(f.get<double>()));
  }
  if (e.contains("bool")) return e["bool"].get<bool>() ? "bool true" : "bool false";
  if (e.contains("string")) return "string " + e["string"].get<std::string>();
  if (e.contains("empty")) return "empty";
  std::string out = "tuple (";
  for (const auto& item : e["tuple"]) out += expected_text(item) + "; ";
  return out + ")";
}

TEST(ExpressionCases, TheSharedCaseFileHolds) {
  const auto text = core::read_file_text(std::string(TAVRIX_SOURCE_DIR) + "/tests/cases/expressions.json");
  ASSERT_TRUE(text.has_value());
  const auto file = nlohmann::json::parse(*text);
  const auto& cases = file.at("cases");
  // Without this a file with an empty list would pass, as the loop would have nothing to compare.
  ASSERT_GT(cases.size(), 100u);
  for (const auto& c : cases) {
    const auto expression = c.at("expression").get<std::string>();
    Variables vars;
    // Reading a double makes x a float even where the file writes 2 and not 2.0.
    if (c.contains("x")) vars.emplace_back("x", Value::of(c["x"].get<double>()));
    auto result = evaluate_text(expression, vars);
    // A failure is compared as the bare word "error"; its message is shown on a mismatch but not
    // checked.
    const std::string got = result ? value_text(result.value()) : "error";
    EXPECT_EQ(got, expected_text(c.at("expected"))) << expression << (result ? "" : ": " + result.error());
  }
}

}  // namespace
}  // namespace tavrix::core::expr
