// A tag's read or write expression applied to a value text: the Modbus engine, the alarm engine
// and the control path all apply it, so the rule lives here, below all three.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::core::expr {

// A failed evaluation prints one console line that carries the Modbus engine's prefix, whichever
// caller applied the expression: that is the line operators know.
inline constexpr std::string_view kExpressionLinePrefix = "[Native Modbus]";
inline constexpr std::string_view kExpressionErrorText = "Expression evaluation error: ";

// `value` unchanged when no expression applies or the result is not a number; an evaluation
// error prints one line and also keeps `value`. The expression sees the value as the float `x`.
std::string apply_read_expr(const std::string& value, const std::optional<std::string>& read_expr);

}  // namespace tavrix::core::expr
