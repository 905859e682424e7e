// A small typed expression language for tag read and write expressions: integer, float, bool
// and string values, named variables, arithmetic, comparisons and boolean operators. No function
// has a side effect. An expression text is parsed once; compile_cached() keeps the parsed form
// per text so a polling loop never parses the same expression twice.
//
// Kinds follow the operands: arithmetic on integers alone stays integer (checked for overflow,
// division truncates), one float operand makes the result float; "^" always gives a float.
// A comma list at the top gives a tuple, "()" the empty value.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/result.h"

namespace tavrix::core::expr {

struct Empty {
  bool operator==(const Empty&) const = default;
};
struct Value;
using Tuple = std::vector<Value>;

struct Value {
  std::variant<Empty, std::int64_t, double, bool, std::string, Tuple> v;

  bool is_int() const { return std::holds_alternative<std::int64_t>(v); }
  bool is_float() const { return std::holds_alternative<double>(v); }
  bool is_bool() const { return std::holds_alternative<bool>(v); }
  bool is_string() const { return std::holds_alternative<std::string>(v); }
  bool is_tuple() const { return std::holds_alternative<Tuple>(v); }
  bool is_empty() const { return std::holds_alternative<Empty>(v); }
  std::int64_t as_int() const { return std::get<std::int64_t>(v); }
  double as_float() const { return std::get<double>(v); }
  bool as_bool() const { return std::get<bool>(v); }
  const std::string& as_string() const { return std::get<std::string>(v); }
  const Tuple& as_tuple() const { return std::get<Tuple>(v); }

  static Value of(std::int64_t i) { return Value{i}; }
  static Value of(double d) { return Value{d}; }
  static Value of(bool b) { return Value{b}; }
  static Value of(std::string s) { return Value{std::move(s)}; }
};

// The variables one evaluation sees; looked up by exact name.
using Variables = std::vector<std::pair<std::string, Value>>;

class Node;

class Expression {
 public:
  // A syntax error describes what was found and where (1-based character position).
  static Result<Expression> parse(std::string_view text);
  // Errors: undefined variable or function, wrong operand kinds, integer overflow, integer
  // division by zero.
  Result<Value> evaluate(const Variables& variables) const;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::shared_ptr<const Node> root_;
};

// The parsed form of `text`, shared with every earlier caller of the same text. Parse errors are
// kept as well, so a broken expression is not parsed again on every cycle.
std::shared_ptr<const Result<Expression>> compile_cached(std::string_view text);

// compile_cached(text), then evaluate.
Result<Value> evaluate_text(std::string_view text, const Variables& variables);

}  // namespace tavrix::core::expr
