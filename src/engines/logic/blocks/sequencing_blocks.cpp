// Staging and alternation of equipment.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engines/logic/blocks/blocks.h"
#include "engines/logic/numeric.h"

namespace tavrix::engines::logic {
namespace {

// More pumps than any plant room holds; the limit keeps a typo from building thousands of pins.
constexpr double kMaxPumps = 64;

// Lights every stage up to the given one, so 2 sets s1 and s2. Stages above 4 have no pin of their
// own and leave all four on.
void stage_outputs(BlockContext& b, std::uint64_t stage) {
  static const char* const kStages[] = {"s1", "s2", "s3", "s4"};
  for (std::uint64_t i = 1; i <= 4; ++i) b.out_flag(kStages[i - 1], i <= stage);
}

// Moves at most one stage per pass, with "diff" separating the switching points. With 4 stages and
// diff 10 a step is 25: stage 1 goes to 2 above 35, and 2 goes back to 1 below 15.
void seq_on_off(BlockContext& b) {
  const double load = b.input("load", 0);
  const double stages = b.input("stages", 4);
  const double diff = b.input("diff", 10);
  // fmax replaces a NaN or too small stage count with 1, so the division for the step never sees
  // 0.
  const std::uint32_t n = saturate_u32(round_half_away(std::fmax(stages, 1.0)));
  const double d = std::fmax(diff, 1.0);
  const double step = 100.0 / static_cast<double>(n);
  // The stored count is 64 bits wide; it is capped before the cast so that a large value cannot
  // wrap to a small stage.
  std::uint32_t k = static_cast<std::uint32_t>(std::min<std::uint64_t>(b.state_count("seqStage").value_or(0), UINT32_MAX));
  if (load > step * k + d && k < n) ++k;
  // Uses the stage after a possible step up. Its lower limit lies below the load that caused the
  // step, so one pass cannot go up and down again.
  const double lower = static_cast<double>(k > 0 ? k - 1 : 0);
  if (load < step * lower - d && k != 0) --k;
  b.set_count("seqStage", k);
  stage_outputs(b, k);
}

// Runs steps 1 to 4 on a timer and then stays at 4 until stop. Stop wins over start, and start is
// read as a level, so a start still held when stop is released begins again at step 1.
void seq_control(BlockContext& b) {
  const bool start = on(b.input("start", 0));
  const bool stop = on(b.input("stop", 0));
  const double step_time = b.input("step_time", 5);
  const double now = b.now();
  double step = b.state_number("seqStep").value_or(0.0);
  bool running = b.state_flag("seqRunning");
  if (stop) {
    b.erase("seqLastStep");
    step = 0;
    running = false;
  } else if (!running && start) {
    b.set_number("seqLastStep", now);
    step = 1;
    running = true;
  }
  // On the starting pass the elapsed time is 0, so step 1 gets its full time. With a step time of
  // 5 s, step 4 comes after about 15 s.
  if (auto last = b.state_number("seqLastStep"); running && last && step < 4) {
    const double t = step_time > 1 ? step_time : 1;
    if (now - *last >= t * 1000.0) {
      // The next step is timed from this pass, so a late pass delays the following steps instead
      // of skipping one.
      b.set_number("seqLastStep", now);
      step += 1;
    }
  }
  b.set_number("seqStep", step);
  b.set_flag("seqRunning", running);
  b.out("step", step);
  for (int i = 1; i <= 4; ++i) b.out_flag("s" + std::to_string(i), step >= i);
}

// The number of inverters follows the load alone, with strict limits: 66 still runs two and 5 runs
// none.
void seq_inverter(BlockContext& b) {
  const double load = b.input("load", 0);
  int running = 0;
  if (load > 66) {
    running = 3;
  } else if (load > 33) {
    running = 2;
  } else if (load > 5) {
    running = 1;
  }
  b.out_flag("inv1", running >= 1);
  b.out_flag("inv2", running >= 2);
  b.out_flag("inv3", running >= 3);
  b.out("Hz", running > 0 ? limit(load / running * 0.6, 20, 60) : 0.0);
}

// Swaps two units after each interval, given in hours and at least 1. While disabled both commands
// are off and "active" shows 0, but the stored unit is kept.
void alter(BlockContext& b) {
  const double enable = b.input("enable", 0);
  const double interval = b.input("interval", 24);
  const double now = b.now();
  double start = b.state_number("alterStart").value_or(now);
  double active = b.state_number("alterActive").value_or(1.0);
  const bool enabled = enable != 0.0;
  if (enabled) {
    const double hours = interval > 1 ? interval : 1;
    // Time while disabled counts, so a block enabled after a long pause switches at once.
    if (now - start >= hours * 3'600'000.0) {
      active = active == 1.0 ? 2.0 : 1.0;
      // Restarting from now means a long gap causes one swap only: 50 hours at an interval of 24
      // swaps once, not twice.
      start = now;
    }
  }
  b.set_number("alterStart", start);
  b.set_number("alterActive", active);
  b.out_flag("cmd1", enabled && active == 1.0);
  b.out_flag("cmd2", enabled && active == 2.0);
  b.out("active", enabled ? active : 0.0);
}

void pump_alternate(BlockContext& b) {
  double count = 3;
  // Truncated, so 2.9 means two pumps. The count sets how many status pins are read and command
  // pins are written.
  if (auto configured = b.config_number("pumpCount")) count = std::trunc(limit(*configured, 0, kMaxPumps));
  const auto n = static_cast<std::uint32_t>(count);
  const bool trigger = on(b.input("trigger", 0));
  const bool alter_in = on(b.input("alter", 0));
  std::vector<bool> running(n);
  // Pump numbers start at 1, which leaves 0 free to mean that no pump is running.
  std::uint32_t first_running = 0;
  for (std::uint32_t i = 1; i <= n; ++i) {
    running[i - 1] = on(b.input("p" + std::to_string(i) + "_status", 0));
    if (running[i - 1] && first_running == 0) first_running = i;
  }
  const bool alter_rise = alter_in && !b.state_flag("lastAlter");
  const bool trigger_rise = trigger && !b.state_flag("lastTrigger");
  // Both inputs are stored before the early return below, so a trigger held while the count is 0
  // is not taken for a new edge later.
  b.set_flag("lastAlter", alter_in);
  b.set_flag("lastTrigger", trigger);
  if (n == 0) {  // no pump to command
    b.out("active", 0);
    return;
  }
  std::uint64_t next = b.state_count("nextPump").value_or(1);
  if (next < 1 || next > n) next = 1;  // the count was lowered below the stored pump
  std::uint64_t commanded = 0;
  // With no pump running, the trigger calls the next in turn. A rising "alter" calls it even while
  // another runs. Otherwise the lowest-numbered running pump keeps its command, whether or not the
  // trigger is still on.
  if (trigger && first_running == 0) {
    commanded = next;
  } else if (alter_rise) {
    commanded = next;
  } else {
    commanded = first_running;
  }
  // The turn advances only on a rising input, never on a held one. With three pumps, 1 passes to 2
  // and 3 wraps to 1.
  if (commanded != 0 && (alter_rise || trigger_rise)) next = commanded % n + 1;
  b.set_count("nextPump", next);
  for (std::uint32_t i = 1; i <= n; ++i) b.out_flag("p" + std::to_string(i) + "_cmd", i == commanded);
  b.out("active", static_cast<double>(commanded));
}

}  // namespace

void add_sequencing_blocks(BlockTable& t) {
  t.insert(t.end(), {{"SeqOnOff", seq_on_off},
                     {"SeqControl", seq_control},
                     {"SeqInverter", seq_inverter},
                     {"Alter", alter},
                     {"PumpAlternate", pump_alternate}});
}

}  // namespace tavrix::engines::logic
