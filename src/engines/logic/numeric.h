// Number rules every block shares. Every double -> integer conversion goes through one of the
// saturating casts: NaN gives 0 and a value beyond the range gives the nearest limit, where a
// plain cast would be undefined.
#pragma once
#include <cmath>
#include <cstdint>

namespace tavrix::engines::logic {

inline constexpr double kMachineEpsilon = 2.220446049250313e-16;

// An input is on when it is not 0; NaN counts as on.
inline bool on(double v) { return v != 0.0; }

// Limited to lo .. hi; NaN gives lo, so a limited output stays in range whatever the inputs.
inline double limit(double v, double lo, double hi) { return std::fmin(std::fmax(v, lo), hi); }

// Nearest whole number, halves away from zero.
inline double round_half_away(double v) { return std::round(v); }

std::uint64_t saturate_u64(double v);
std::int64_t saturate_i64(double v);
std::uint32_t saturate_u32(double v);
std::int32_t saturate_i32(double v);

}  // namespace tavrix::engines::logic
