// How long a test may wait here for something that takes a second on a quiet 8-core machine:
// every bound of a wait is multiplied by one factor, so a deadline only ever bounds a hang, on
// 2 busy cores as on 8 idle ones. The factor is TAVRIX_TEST_TIME_SCALE when it holds a number
// above 0 (the browser tests read the same variable by the same rule), else 8 divided by the
// CPUs this process may run on, at least 1.
#pragma once
#include <sched.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace tavrix::testing {

inline double time_scale_for(const char* setting, int cpus) {
  if (setting != nullptr) {
    char* end = nullptr;
    const double factor = std::strtod(setting, &end);
    if (end != setting && *end == '\0' && factor > 0) return factor;
  }
  return cpus > 0 && cpus < 8 ? 8.0 / cpus : 1.0;
}

inline double time_scale() {
  static const double factor = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cpus = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    return time_scale_for(std::getenv("TAVRIX_TEST_TIME_SCALE"), cpus);
  }();
  return factor;
}

// A wait's bound on this machine.
template <typename Rep, typename Period>
std::chrono::milliseconds scaled(std::chrono::duration<Rep, Period> bound) {
  const auto ms = std::chrono::duration<double, std::milli>(bound).count() * time_scale();
  return std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(ms));
}

// The point in time a wait of `bound` started now gives up at.
template <typename Rep, typename Period>
std::chrono::steady_clock::time_point deadline_after(std::chrono::duration<Rep, Period> bound) {
  return std::chrono::steady_clock::now() + scaled(bound);
}

}  // namespace tavrix::testing
