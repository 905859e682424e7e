// What the engine tests share: a sink that records every event, and engine timings short
// enough for a test run, with the devices' time-outs scaled to the machine.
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
#include "testing/time_scale.h"

namespace tavrix::devices::modbus {

using RecordingSink = tavrix::testing::RecordingSink;

inline EngineOptions fast_engine_options(const std::string& base_url) {
  using namespace std::chrono_literals;
  using tavrix::testing::scaled;
  EngineOptions o;
  o.base_url = base_url;
  o.flush_period = 200ms;
  o.loop.cycle_pause = 20ms;
  // The devices and the API are processes of this machine, which may be busy: they get as much
  // longer to answer as every wait of the tests does. An answer later than its request's time-out
  // would be taken by the next request on a serial line.
  o.http_connect_timeout = scaled(o.http_connect_timeout);
  o.http_request_timeout = scaled(o.http_request_timeout);
  o.loop.serial_read_timeout = scaled(o.loop.serial_read_timeout);
  o.loop.tcp_read_timeout = scaled(o.loop.tcp_read_timeout);
  o.loop.tcp_connect_timeout = scaled(o.loop.tcp_connect_timeout);
  o.loop.write_timeout = scaled(o.loop.write_timeout);
  return o;
}

}  // namespace tavrix::devices::modbus
