/*
 * Turns doubles into integers by settling NaN and out-of-range values first, so the final cast
 * sees only values the target type can hold. That cast drops the fraction toward zero.
 */
#include "engines/logic/numeric.h"

#include <limits>

namespace tavrix::engines::logic {
namespace {

// The casts below are exact: 2^64 and 2^63 are the first doubles out of range.
constexpr double kTwo64 = 18446744073709551616.0;
constexpr double kTwo63 = 9223372036854775808.0;

}  // namespace

std::uint64_t saturate_u64(double v) {
  // Negative values end here too: -0.5 and -3 both give 0.
  if (std::isnan(v) || v <= 0.0) return 0;
  if (v >= kTwo64) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(v);
}

std::int64_t saturate_i64(double v) {
  if (std::isnan(v)) return 0;
  // The largest int64, 2^63 - 1, has no exact double, so the test is against 2^63 itself.
  if (v >= kTwo63) return std::numeric_limits<std::int64_t>::max();
  if (v <= -kTwo63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

std::uint32_t saturate_u32(double v) {
  if (std::isnan(v) || v <= 0.0) return 0;
  // Both 32-bit limits are exact doubles; 4294967294.9 passes this test and is cut to 4294967294.
  if (v >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(v);
}

std::int32_t saturate_i32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

}  // namespace tavrix::engines::logic
