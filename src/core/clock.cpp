/*
 * Supplies the system clocks and replaces an empty clock function with them, so callers can invoke
 * the result without a check.
 */
#include "core/clock.h"

#include <utility>

namespace tavrix::core {

WallTime wall_now() { return std::chrono::system_clock::now(); }

SteadyTime steady_now() { return std::chrono::steady_clock::now(); }

WallClock wall_or_system(WallClock clock) { return clock ? std::move(clock) : WallClock(wall_now); }

SteadyClock steady_or_system(SteadyClock clock) { return clock ? std::move(clock) : SteadyClock(steady_now); }

}  // namespace tavrix::core
