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

namespace tavrix::devices::modbus {

class RecordingSink final : public core::EventSink {
 public:
  void emit(std::string_view event, std::string payload) override {
    std::lock_guard lock(mutex_);
    events_.emplace_back(std::string(event), std::move(payload));
  }
  std::vector<std::pair<std::string, std::string>> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // Some `event` carried a payload containing `fragment`.
  bool saw(std::string_view event, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(events_.begin(), events_.end(), [&](const auto& e) {
      return e.first == event && e.second.find(fragment) != std::string::npos;
    });
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> events_;
};

inline EngineOptions fast_engine_options(const std::string& base_url) {
  using namespace std::chrono_literals;
  EngineOptions o;
  o.base_url = base_url;
  o.flush_period = 200ms;
  o.loop.cycle_pause = 20ms;
  return o;
}

}  // namespace tavrix::devices::modbus
