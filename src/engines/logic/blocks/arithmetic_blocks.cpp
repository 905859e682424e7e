// Arithmetic, mathematics and scaling, selection and bit coding.
#include <cmath>
#include <cstdint>
#include <string>

#include "engines/logic/blocks/blocks.h"
#include "engines/logic/numeric.h"

namespace tavrix::engines::logic {
namespace {

// Converts degrees to radians for the trigonometric blocks, whose pins are in degrees.
constexpr double kPi = 3.141592653589793;
// Log10 and Ln never see 0 or less: the input is raised to this floor.
constexpr double kLogFloor = 0.00001;

void add(BlockContext& b) { b.out("out", b.input("in1", 0) + b.input("in2", 0)); }
void subtract(BlockContext& b) { b.out("out", b.input("in1", 0) - b.input("in2", 0)); }
// Falls back to 1, the neutral factor, so a product with one pin left open passes the other pin
// through; with both open the result is 1, not 0.
void multiply(BlockContext& b) { b.out("out", b.input("in1", 1) * b.input("in2", 1)); }

// A divisor no larger in size than kMachineEpsilon gives 0 instead of infinity. A NaN divisor
// fails the same test and also gives 0.
void divide(BlockContext& b) {
  const double divisor = b.input("in2", 1);
  b.out("out", std::fabs(divisor) > kMachineEpsilon ? b.input("in1", 0) / divisor : 0.0);
}

void abs_block(BlockContext& b) { b.out("out", std::fabs(b.input("in1", 0))); }

void square(BlockContext& b) {
  const double v = b.input("in1", 0);
  b.out("out", v * v);
}

// fmin/fmax return the other operand when one is NaN.
void min_block(BlockContext& b) { b.out("out", std::fmin(b.input("in1", 0), b.input("in2", 0))); }
void max_block(BlockContext& b) { b.out("out", std::fmax(b.input("in1", 0), b.input("in2", 0))); }

// The divisor is fixed at four, so open pins count as zeros: 10 and 20 on two pins give 7.5, not
// 15.
void average(BlockContext& b) {
  b.out("out", (b.input("in1", 0) + b.input("in2", 0) + b.input("in3", 0) + b.input("in4", 0)) * 0.25);
}

// Adds the input once per evaluation, so the total depends on how often the sheet runs. Reset wins
// over enable, and a disabled block holds its total: 5 stored with 2 coming in gives 7 when
// enabled, 5 when disabled and 0 on reset.
void accumulator(BlockContext& b) {
  const double in = b.input("in1", 0);
  const bool enable = on(b.input("enable", 1));
  const bool reset = on(b.input("reset", 0));
  const double acc = b.state_number("acc").value_or(0.0);
  const double result = reset ? 0.0 : enable ? acc + in : acc;
  b.set_number("acc", result);
  b.out("out", result);
}

// Holds one drawn value for a whole interval. A changed "min" or "max" therefore shows only at the
// next draw, because the stored value is not rescaled.
void random_block(BlockContext& b) {
  const double lo = b.input("min", 0);
  const double hi = b.input("max", 100);
  const double interval = b.input("interval", 1);
  // The interval is in seconds and is raised to 0.1 s at least; NaN fails the comparison and takes
  // that floor too.
  const double period_ms = (interval > 0.1 ? interval : 0.1) * 1000.0;
  const double now = b.now();
  auto last = b.state_number("lastUpdate");
  double value = b.state_number("curVal").value_or(lo);
  // A block without a stored draw time draws at once, whatever the steady clock's origin.
  if (!last || now - *last >= period_ms) {
    // The draw is one multiply-and-add step on the wall clock, not a running generator, so equal
    // clock readings give equal fractions. A reading of 1 becomes 1103527590, r is 7590, and a
    // range of 0 to 100 yields 75.9.
    std::uint64_t x = saturate_u64(b.wall_now());
    x = x * 1103515245u + 12345u;  // wraps on overflow, as unsigned arithmetic does
    const double r = static_cast<double>(x % 10000u);
    // r runs from 0 to 9999, so the value can equal lo but stops one ten-thousandth of the range
    // short of hi.
    value = lo + (r / 10000.0) * (hi - lo);
    // The interval is measured with now() while the wall clock only feeds the draw, so setting the
    // wall clock does not disturb the timing.
    b.set_number("lastUpdate", now);
    b.set_number("curVal", value);
  }
  b.out("out", value);
}

double radians(double degrees) { return degrees * kPi / 180.0; }
void sin_block(BlockContext& b) { b.out("out", std::sin(radians(b.input("in1", 0)))); }
void cos_block(BlockContext& b) { b.out("out", std::cos(radians(b.input("in1", 0)))); }
// At 90 degrees the result is a huge finite number, since pi/2 has no exact double.
void tan_block(BlockContext& b) { b.out("out", std::tan(radians(b.input("in1", 0)))); }

// An input of 0 thus gives -5 from Log10 and about -11.51 from Ln.
double log_argument(double v) { return v >= kLogFloor ? v : kLogFloor; }  // NaN takes the floor
void log10_block(BlockContext& b) { b.out("out", std::log10(log_argument(b.input("in1", 1)))); }
void ln_block(BlockContext& b) { b.out("out", std::log(log_argument(b.input("in1", 1)))); }

// Computes a*x*x + b*x + c; x = 2, a = 3, b = 4, c = 5 gives 12 + 8 + 5 = 25. With the
// coefficients left open, x passes through unchanged.
void calc_poly(BlockContext& b) {
  const double x = b.input("x", 0);
  const double a = b.input("a", 0);
  const double bb = b.input("b", 1);
  const double c = b.input("c", 0);
  b.out("out", x * (x * a) + x * bb + c);
}

// Interpolates between two points and holds the end values outside them. With (0, 4) and (100,
// 20), an input of 25 gives 4 + 0.25 * 16 = 8.
void linear_seg(BlockContext& b) {
  const double in = b.input("in1", 0);
  const double x1 = b.input("x1", 0);
  const double y1 = b.input("y1", 0);
  const double x2 = b.input("x2", 100);
  const double y2 = b.input("y2", 100);
  double out = 0;
  if (in <= x1) {
    out = y1;
  } else if (in >= x2) {
    out = y2;
  } else {
    // Reached by ordinary numbers only when x1 < in < x2, so the divisor is above zero. If x2 is
    // not above x1, the two tests before it catch every number and the block becomes a step at x1.
    out = y1 + (in - x1) / (x2 - x1) * (y2 - y1);
  }
  b.out("out", out);
}

void span(BlockContext& b) {
  const double in = b.input("in1", 0);
  const double in_low = b.input("inLow", 0);
  const double in_high = b.input("inHigh", 100);
  const double out_low = b.input("outLow", 0);
  const double out_high = b.input("outHigh", 100);
  // An input range of zero width has no slope; the low output stands in for the division by zero.
  if (in_high == in_low) {
    b.out("out", out_low);
    return;
  }
  b.out("out", out_low + (out_high - out_low) * ((in - in_low) / (in_high - in_low)));
}

// Position of the input between min and max in percent, clamped to 0..100. A reversed range works
// because both signs flip: 18 between min 20 and max 10 gives 20.
void pout(BlockContext& b) {
  const double in = b.input("in1", 0);
  const double lo = b.input("min", 0);
  const double hi = b.input("max", 100);
  b.out("out", hi == lo ? 0.0 : limit(100.0 * (in - lo) / (hi - lo), 0, 100));
}

void switch_block(BlockContext& b) {
  b.out("out", on(b.input("cond", 0)) ? b.input("true", 0) : b.input("false", 0));
}

void select(BlockContext& b) {
  const double sel = b.input("sel", 0);
  b.out("out", sel == 0.0 ? b.input("in1", 0) : b.input("in2", 0));  // NaN selects in2
}

// The selector is rounded first, so 1.5 picks ch2. Anything outside 0..3 falls back to ch0, which
// also keeps the index inside kChannels.
void mux(BlockContext& b) {
  static const char* const kChannels[] = {"ch0", "ch1", "ch2", "ch3"};
  const std::int32_t n = saturate_i32(round_half_away(b.input("sel", 0)));
  b.out("out", b.input(n >= 0 && n <= 3 ? kChannels[n] : kChannels[0], 0));
}

// Packs four on/off pins into a number with b0 as the lowest bit: b0 and b2 on give 1 + 4 = 5.
void encoder(BlockContext& b) {
  double v = 0;
  double weight = 1;
  for (const char* pin : {"b0", "b1", "b2", "b3"}) {
    if (on(b.input(pin, 0))) v += weight;
    weight *= 2;
  }
  b.out("out", v);
}

// Only the low four bits are shown: 10 sets b1 and b3, while 16 sets none. The input is rounded
// before it is split.
void decoder(BlockContext& b) {
  const std::int64_t n = saturate_i64(round_half_away(b.input("in1", 0)));
  const auto bits = static_cast<std::uint64_t>(n);  // two's complement: -1 sets every bit
  b.out_flag("b0", (bits & 1u) != 0);
  b.out_flag("b1", (bits & 2u) != 0);
  b.out_flag("b2", (bits & 4u) != 0);
  b.out_flag("b3", (bits & 8u) != 0);
}

void link(BlockContext& b) { b.out("out", b.input("in1", 0)); }

}  // namespace

// Appends to the shared table. The names are string literals, so the string_view keys stay valid
// for the life of the program. Changing a name here sends sheets that use the old one to the
// default rule.
void add_arithmetic_blocks(BlockTable& t) {
  t.insert(t.end(), {{"Add", add},
                     {"Subtract", subtract},
                     {"Multiply", multiply},
                     {"Divide", divide},
                     {"Abs", abs_block},
                     {"Square", square},
                     {"Min", min_block},
                     {"Max", max_block},
                     {"Average", average},
                     {"Accumulator", accumulator},
                     {"Random", random_block},
                     {"Sin", sin_block},
                     {"Cos", cos_block},
                     {"Tan", tan_block},
                     {"Log10", log10_block},
                     {"Ln", ln_block},
                     {"CalcPoly", calc_poly},
                     {"LinearSeg", linear_seg},
                     {"SPAN", span},
                     {"POUT", pout},
                     {"Switch", switch_block},
                     {"Select", select},
                     {"MUX", mux},
                     {"Encoder", encoder},
                     {"Decoder", decoder},
                     {"Link", link}});
}

}  // namespace tavrix::engines::logic
