// Timers, pulses and the time-of-day trigger. Start keys hold steady-clock milliseconds.
#include <cmath>

#include "engines/logic/blocks/blocks.h"
#include "engines/logic/numeric.h"

namespace tavrix::engines::logic {
namespace {

// The stored start time, or now stored as the start.
double start_of(BlockContext& b, const char* key, double now) {
  // Erasing the key is how the callers reset a timing: the next call then stores a new start.
  if (auto start = b.state_number(key)) return *start;
  b.set_number(key, now);
  return now;
}

// Turns on once enable has been held for the delay, in seconds. Dropping enable erases the start,
// so an interrupted wait begins again from zero; a delay of 0 turns on in the same pass.
void timer(BlockContext& b) {
  const bool enable = on(b.input("enable", 0));
  double delay = b.input("delay", 1);
  if (!(delay > 0)) delay = 0;  // negative or NaN
  if (!enable) {
    b.erase("startTime");
    b.out("out", 0);
    return;
  }
  const double now = b.now();
  const double start = start_of(b, "startTime", now);
  b.out_flag("out", now - start >= delay * 1000.0);
}

// Gives a pulse of fixed length in milliseconds, 50 at least. A held trigger does not lengthen it,
// but a new rising edge restarts it, even in the middle of a pulse.
void moment(BlockContext& b) {
  const bool trig = on(b.input("trigger", 0));
  const double duration = b.input("duration", 500);
  const double now = b.now();
  // Must come before the start is read, so that the pulse begins on the pass that sees the edge.
  if (trig && !b.state_flag("lastTrig")) b.set_number("momentStart", now);
  b.set_flag("lastTrig", trig);
  auto start = b.state_number("momentStart");
  if (!start) {
    b.out("out", 0);
    return;
  }
  const double d = duration > 50 ? duration : 50;
  if (now - *start < d) {
    b.out("out", 1);
  } else {
    b.erase("momentStart");
    b.out("out", 0);
  }
}

// The on part leads each period: period 1000 and duty 25 are on while the phase is below 250. Duty
// 0 is never on and 100 always is, as the phase stays below the period. Periods under 100 ms, or
// NaN, count as 100.
bool pulse_phase_on(double now, double start, double period, double duty) {
  const double p = period > 100 ? period : 100;
  const double phase = std::fmod(now - start, p);
  return phase < p * limit(duty, 0, 100) / 100.0;
}

// Erasing the start while disabled makes each enable begin with the on part of a fresh period.
void pulse(BlockContext& b) {
  const bool enable = on(b.input("enable", 0));
  const double period = b.input("period", 1000);
  const double duty = b.input("duty", 50);
  if (!enable) {
    b.erase("pulseStart");
    b.out("out", 0);
    return;
  }
  const double now = b.now();
  b.out_flag("out", pulse_phase_on(now, start_of(b, "pulseStart", now), period, duty));
}

// Has no enable, so its start is stored once and the phase runs on from there.
void pwm(BlockContext& b) {
  const double duty = b.input("duty", 50);
  const double period = b.input("period", 1000);
  const double now = b.now();
  b.out_flag("out", pulse_phase_on(now, start_of(b, "pwmStart", now), period, duty));
}

// Like Pulse, but with on and off times in seconds. With 30 and 30, an elapsed time of 95 s lies
// 35 s into its cycle, so the output is off and "cycle" shows 1 completed cycle.
void duty_cycle(BlockContext& b) {
  const bool enable = on(b.input("enable", 0));
  const double on_time = b.input("onTime", 30) * 1000.0;
  const double off_time = b.input("offTime", 30) * 1000.0;
  if (!enable) {
    b.erase("dcStart");
    b.out("out", 0);
    b.out("cycle", 0);
    return;
  }
  const double now = b.now();
  const double start = start_of(b, "dcStart", now);
  const double on_ms = on_time > 1000 ? on_time : 1000;  // at most 1 s, or NaN, counts as 1 s
  const double off_ms = off_time > 1000 ? off_time : 1000;
  const double cycle = on_ms + off_ms;
  const double elapsed = now - start;
  b.out_flag("out", std::fmod(elapsed, cycle) < on_ms);
  b.out("cycle", std::floor(elapsed / cycle));
}

// On throughout the matching local minute, not just for one pass. Follow it with RisingEdge where
// a single event is needed.
void schedule(BlockContext& b) {
  const double enable = b.input("enable", 1);
  const double hour = b.input("hour", 8);
  const double minute = b.input("minute", 0);
  if (enable == 0.0) {
    b.out("out", 0);
    return;
  }
  // Fractions are cut off rather than rounded, so hour 8.9 means 8.
  const std::uint32_t h = saturate_u32(std::trunc(hour));
  const std::uint32_t m = saturate_u32(std::trunc(minute));
  const LocalMinute local = b.local_minute();
  b.out_flag("out", static_cast<std::uint32_t>(local.hour) == h && static_cast<std::uint32_t>(local.minute) == m);
}

}  // namespace

void add_timer_blocks(BlockTable& t) {
  t.insert(t.end(), {{"Timer", timer},
                     {"Moment", moment},
                     {"Pulse", pulse},
                     {"PWM", pwm},
                     {"DutyCycle", duty_cycle},
                     {"Schedule", schedule}});
}

}  // namespace tavrix::engines::logic
