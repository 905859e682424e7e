// The clocks the engines read, as one seam: the wall clock (dates, times of day, UTC stamps) and
// the steady clock (periods and ages, which a step of the wall clock must not move). Engines take
// them as options defaulting to the system's; tests put in their own.
#pragma once
#include <chrono>
#include <functional>

namespace tavrix::core {

using WallTime = std::chrono::system_clock::time_point;
using SteadyTime = std::chrono::steady_clock::time_point;
using WallClock = std::function<WallTime()>;
using SteadyClock = std::function<SteadyTime()>;

// The system's clocks.
WallTime wall_now();
SteadyTime steady_now();

// `clock`, or the system's when it is empty.
WallClock wall_or_system(WallClock clock);
SteadyClock steady_or_system(SteadyClock clock);

}  // namespace tavrix::core
