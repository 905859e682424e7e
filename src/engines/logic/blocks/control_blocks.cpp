// Closed-loop control.
#include <cmath>

#include "engines/logic/blocks/blocks.h"
#include "engines/logic/numeric.h"

namespace tavrix::engines::logic {
namespace {

void pid(BlockContext& b) {
  const double sp = b.input("SP", 0);
  const double pv = b.input("PV", 0);
  const double kp = b.input("Kp", 1);
  const double ki = b.input("Ki", 0);
  const double kd = b.input("Kd", 0);
  const double now = b.now();
  // The first pass has no earlier time to measure from and counts as one second. Later steps are
  // converted from milliseconds, so Ki and Kd work in seconds.
  double dt = 1.0;
  if (auto last = b.state_number("lastTime")) {
    dt = (now - *last) / 1000.0;
    if (dt < 0.001) dt = 0.001;  // never divide by a zero step
  }
  b.set_number("lastTime", now);
  const double err = sp - pv;
  // The stored sum already includes Ki, so a new Ki affects only what is added from now on. The
  // clamp keeps a long-lasting error from winding the sum up without end.
  const double integral = limit(b.state_number("integral").value_or(0.0) + ki * (err * dt), -100, 100);
  // With no stored error the previous one counts as 0, so the first derivative step sees the full
  // error.
  const double previous = b.state_number("prevError").value_or(0.0);
  const double cv = limit(kp * err + integral + kd * ((err - previous) / dt), 0, 100);
  b.out("CV", cv);
  b.out("err", err);
  b.set_number("integral", integral);
  b.set_number("prevError", err);
}

// Gives 50 at the setpoint and crosses the whole output range within one band: with band 10, PV 2
// below SP gives 70 and 5 below gives 100. The width floor prevents a division by zero.
void prmod(BlockContext& b) {
  const double pv = b.input("PV", 0);
  const double sp = b.input("SP", 0);
  const double band = b.input("band", 10);
  const double width = band > 0.01 ? band : 0.01;
  b.out("out", limit((sp - pv) / width * 100.0 + 50.0, 0, 100));
}

// Within the dead band the output stays on the feedback; beyond it the command goes out. With dead
// band 1 and command 50, feedback 48 sends 50 without an alarm, and 46 adds the alarm.
void fbctl(BlockContext& b) {
  const double cmd = b.input("cmd", 0);
  const double feedback = b.input("feedback", 0);
  const double deadband = std::fabs(b.input("deadband", 1));
  const double d = std::fabs(cmd - feedback);
  b.out("out", d > deadband ? cmd : feedback);
  b.out_flag("alarm", d > 3.0 * deadband);
}

// Moves one unit per rising edge, so a held button does not repeat. The limits apply only to a
// step, so a narrowed range takes effect at the next press that moves toward that limit.
void sincv(BlockContext& b) {
  const bool up = on(b.input("up", 0));
  const bool down = on(b.input("down", 0));
  const double lo = b.input("min", 0);
  const double hi = b.input("max", 100);
  double value = b.state_number("curVal").value_or(lo);
  // fmin/fmax give the limit when the step's result is NaN.
  if (up && !b.state_flag("lastUp")) value = std::fmin(value + 1.0, hi);
  if (down && !b.state_flag("lastDn")) value = std::fmax(value - 1.0, lo);
  b.set_flag("lastUp", up);
  b.set_flag("lastDn", down);
  b.set_number("curVal", value);
  b.out("out", value);
}

// Switches on below SP - diff and off above SP + diff, and holds its state in between. SP 20 with
// diff 1 turns on under 19 and off over 21.
void on_off(BlockContext& b) {
  const double pv = b.input("PV", 0);
  const double sp = b.input("SP", 0);
  const double d = std::fabs(b.input("diff", 1));
  double result = b.state_number("onOffState").value_or(0.0);
  if (pv > sp + d) {
    result = 0;
  } else if (pv < sp - d) {
    result = 1;
  }
  b.set_number("onOffState", result);
  b.out("out", result);
}

void feedback_ctrl(BlockContext& b) {
  const bool cmd = on(b.input("cmd", 0));
  const bool fb = on(b.input("fb", 0));
  const double timeout = b.input("timeout", 30);
  b.out_flag("out", cmd);
  if (cmd == fb) {
    // Forgetting the start on a match makes each new mismatch wait out the full timeout.
    b.erase("fbMismatchStart");
    b.out("alarm", 0);
    return;
  }
  const double now = b.now();
  // On the first mismatched pass the elapsed time is 0, so the alarm can come on a later pass at
  // the earliest.
  double start = now;
  if (auto stored = b.state_number("fbMismatchStart")) {
    start = *stored;
  } else {
    b.set_number("fbMismatchStart", now);
  }
  const double t = timeout > 1 ? timeout : 1;
  b.out_flag("alarm", now - start > t * 1000.0);
}

// The speed input serves as the dead band around the target: with speed 1, an offset of 2 opens
// and offsets from -1 to 1 do nothing. The floor of 0.1 keeps some dead band in place.
void position(BlockContext& b) {
  const double d = b.input("target", 0) - b.input("current", 0);
  const double speed = b.input("speed", 1);
  const double s = speed > 0.1 ? speed : 0.1;
  b.out_flag("open", d > s);
  b.out_flag("close", d < -s);
  b.out_flag("alarm", std::fabs(d) > 50);
}

void sync(BlockContext& b) {
  const double master = b.input("master", 0);
  const double slave = b.input("slave", 0);
  if (on(b.input("enable", 0))) {
    b.out("out", master);
    b.out_flag("synced", std::fabs(master - slave) < 0.1);
  } else {
    b.out("out", slave);
    b.out("synced", 0);
  }
}

// The target is raised to at least 1 to keep the division sound. Level stops at 100 while shed
// marks the excess: 120 kW against 100 gives shed on and level 100.
void demand_ctrl(BlockContext& b) {
  const double current = b.input("current_kW", 0);
  const double target = b.input("target_kW", 100);
  const double r = current / (target > 1 ? target : 1);
  b.out_flag("shed", r > 1);
  b.out("level", limit(r * 100.0, 0, 100));
}

}  // namespace

void add_control_blocks(BlockTable& t) {
  t.insert(t.end(), {{"PID", pid},
                     {"PRMOD", prmod},
                     {"FBCTL", fbctl},
                     {"SINCV", sincv},
                     {"OnOff", on_off},
                     {"FeedbackCtrl", feedback_ctrl},
                     {"Position", position},
                     {"Sync", sync},
                     {"DemandCtrl", demand_ctrl}});
}

}  // namespace tavrix::engines::logic
