// Logic and comparison, latches and edge detection.
#include <cmath>

#include "engines/logic/blocks/blocks.h"
#include "engines/logic/numeric.h"

namespace tavrix::engines::logic {
namespace {

void constant(BlockContext& b) { b.out("out", b.config_number("value").value_or(0.0)); }

void and_block(BlockContext& b) { b.out_flag("out", on(b.input("in1", 0)) && on(b.input("in2", 0))); }
void or_block(BlockContext& b) { b.out_flag("out", on(b.input("in1", 0)) || on(b.input("in2", 0))); }
// Compares on-states, not raw values, so two different inputs that both count as on give 0.
void xor_block(BlockContext& b) { b.out_flag("out", on(b.input("in1", 0)) != on(b.input("in2", 0))); }
void nand_block(BlockContext& b) { b.out_flag("out", !(on(b.input("in1", 0)) && on(b.input("in2", 0)))); }
void nor_block(BlockContext& b) { b.out_flag("out", !on(b.input("in1", 0)) && !on(b.input("in2", 0))); }
// NaN is not equal to 0, so NOT of NaN is 0.
void not_block(BlockContext& b) { b.out_flag("out", b.input("in1", 0) == 0.0); }

// Votes among four pins: on when at least "threshold" of them are on. A threshold of 2.5 needs
// three, and 0 or less keeps the output on.
void clogc(BlockContext& b) {
  int count = 0;
  for (const char* pin : {"in1", "in2", "in3", "in4"})
    if (on(b.input(pin, 0))) ++count;
  const double threshold = b.config_number("threshold").value_or(2.0);
  b.out_flag("out", static_cast<double>(count) >= threshold);
}

// Only eq has a tolerance, so a difference smaller than kMachineEpsilon can set eq together with
// gt or lt. If either input is NaN, all three are off.
void compare(BlockContext& b) {
  const double a = b.input("in1", 0);
  const double c = b.input("in2", 0);
  b.out_flag("gt", a > c);
  b.out_flag("eq", std::fabs(a - c) < kMachineEpsilon);
  b.out_flag("lt", a < c);
}

// Set wins when both inputs are on, and with neither the stored state holds. A latch with no
// stored state starts at 0.
void sr_latch(BlockContext& b) {
  double q = b.state_number("q").value_or(0.0);
  if (on(b.input("set", 0))) {
    q = 1;
  } else if (on(b.input("reset", 0))) {
    q = 0;
  }
  b.out("Q", q);
  b.out_flag("Qn", q == 0.0);
  b.set_number("q", q);
}

void rising_edge(BlockContext& b) {
  const bool now_on = on(b.input("in1", 0));
  b.out_flag("out", now_on && !b.state_flag("lastIn"));
  // Stored after the output is worked out; storing it first would hide every edge.
  b.set_flag("lastIn", now_on);
}

void falling_edge(BlockContext& b) {
  const double in = b.input("in1", 0);
  // Tests for exactly 0, so a change from on to NaN is not a falling edge.
  b.out_flag("out", in == 0.0 && b.state_flag("lastIn"));
  b.set_flag("lastIn", on(in));
}

// Captures "value" at the moment cond turns on and keeps it while cond stays on; later changes of
// the input are ignored until the next rise. The output is 0 while cond is off, and "triggered"
// lasts one pass.
void trigger(BlockContext& b) {
  const bool cond = on(b.input("cond", 0));
  const double value = b.input("value", 1);
  const bool rising = cond && !b.state_flag("wasTrig");
  double held = b.state_number("trigOut").value_or(0.0);
  if (rising) held = value;
  const double result = cond ? held : 0.0;
  b.set_number("trigOut", result);
  b.set_flag("wasTrig", cond);
  b.out("out", result);
  b.out_flag("triggered", rising);
}

void cov(BlockContext& b) {
  const double in = b.input("in1", 0);
  const double threshold = b.input("threshold", 1);
  auto previous = b.state_number("prevVal");
  // The first reading becomes the reference, so it counts as a change only when the threshold is
  // 0.
  if (!previous) {
    b.set_number("prevVal", in);
    previous = in;
  }
  const bool changed = std::fabs(in - *previous) >= std::fabs(threshold);
  // The reference moves only on a reported change, so slow drift adds up: with threshold 1, the
  // readings 10, 10.6 and 11.2 report at 11.2, which is 1.2 from the stored 10.
  if (changed) b.set_number("prevVal", in);
  b.out_flag("changed", changed);
  b.out("value", in);
}

}  // namespace

void add_logic_blocks(BlockTable& t) {
  t.insert(t.end(), {{"Constant", constant},
                     {"AND", and_block},
                     {"OR", or_block},
                     {"XOR", xor_block},
                     {"NAND", nand_block},
                     {"NOR", nor_block},
                     {"NOT", not_block},
                     {"CLOGC", clogc},
                     {"Compare", compare},
                     {"SR_Latch", sr_latch},
                     {"RisingEdge", rising_edge},
                     {"FallingEdge", falling_edge},
                     {"Trigger", trigger},
                     {"COV", cov}});
}

}  // namespace tavrix::engines::logic
