// Polling for a condition another thread brings about; the bound, scaled to the machine
// (time_scale.h), only keeps a broken build from hanging the run.
#pragma once
#include <chrono>
#include <thread>

#include "testing/time_scale.h"

namespace tavrix::testing {

// Polls `condition` until it holds or `timeout` (times the machine's factor) passes.
template <typename F>
bool eventually(F condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto deadline = deadline_after(timeout);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

}  // namespace tavrix::testing
