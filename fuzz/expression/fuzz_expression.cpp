// The read/write expression evaluator, called as the Modbus engine and the control path call it
// (core::expr::evaluate_text with the variable "x"). The first byte picks the kind of x; the
// rest is the expression text. The time bound on any text of 4 KiB is libFuzzer's -timeout
// with -max_len=4096 (fuzz/run.sh): parsing and evaluation must stay far inside it.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "core/expr/expression.h"

namespace expr = tavrix::core::expr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  expr::Value x;
  switch (data[0] % 8) {
    case 0: x = expr::Value::of(12.5); break;
    case 1: x = expr::Value::of(std::int64_t{7}); break;
    case 2: x = expr::Value::of(std::numeric_limits<std::int64_t>::min()); break;
    case 3: x = expr::Value::of(-0.0); break;
    case 4: x = expr::Value::of(std::numeric_limits<double>::infinity()); break;
    case 5: x = expr::Value::of(true); break;
    case 6: x = expr::Value::of(std::string("a")); break;
    default: x = expr::Value::of(1e308); break;
  }
  (void)expr::evaluate_text(text, {{"x", x}});
  return 0;
}
