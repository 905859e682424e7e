// What the engine tests share: a sink that records every event, and engine timings short
// enough for a test run.
#pragma once
#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/event_sink.h"
#include "devices/modbus/native_engine.h"
#include "testing/recording_sink.h"

namespace tavrix::devices::modbus {

using RecordingSink = tavrix::testing::RecordingSink;

inline EngineOptions fast_engine_options(const std::string& base_url) {
  using namespace std::chrono_literals;
  EngineOptions o;
  o.base_url = base_url;
  o.flush_period = 200ms;
  o.loop.cycle_pause = 20ms;
  return o;
}

}  // namespace tavrix::devices::modbus
