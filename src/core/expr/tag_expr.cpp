/*
 * Runs a tag's optional expression over a value text by parsing the text to a float, binding it as
 * x and turning a numeric result back into text.
 */
#include "core/expr/tag_expr.h"

#include <fmt/format.h>

#include "core/expr/expression.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/text.h"

namespace tavrix::core::expr {

std::string apply_read_expr(const std::string& value, const std::optional<std::string>& read_expr) {
  if (!read_expr || core::trim(*read_expr).empty()) return value;
  // Text that does not parse is evaluated with x as 0.0 rather than being returned unchanged.
  const double x = core::parse_f64(value).value_or(0.0);
  auto result = evaluate_text(*read_expr, {{"x", Value::of(x)}});
  if (!result) {
    core::console_line(fmt::format("{} {}{}", kExpressionLinePrefix, kExpressionErrorText, result.error()));
    return value;
  }
  if (result->is_float()) return core::two_decimals(result->as_float());
  if (result->is_int()) return std::to_string(result->as_int());
  return value;
}

}  // namespace tavrix::core::expr
