// The schedule engine: every 10 s (first after 10 s) one schedule pass over the open project's
// weekly schedules at the local time of the clock.
//
// Threads: the engine owns its EngineLoop thread; the destructor stops and joins it. The pass
// state belongs to that thread alone. The pool, TagCache, the sink and the Modbus write list and
// connector must outlive the engine.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/clock.h"
#include "core/engine_loop.h"
#include "engines/schedule/schedule_pass.h"

namespace tavrix::engines::schedule {

struct ScheduleEngineOptions {
  std::chrono::milliseconds period{10000};
  std::chrono::milliseconds first_delay{10000};
  std::string base_url = "http://127.0.0.1:5001";
  std::chrono::milliseconds connect_timeout{2000};
  std::chrono::milliseconds request_timeout{5000};
  core::WallClock clock;  // default core::wall_now
};

class ScheduleEngine {
 public:
  ScheduleEngine(const database::SwappableDbPool& pool, core::TagCache& tag_cache, core::EventSink& events,
                 devices::modbus::WriteOptions modbus, ScheduleEngineOptions options = {});
  ~ScheduleEngine();
  ScheduleEngine(const ScheduleEngine&) = delete;
  ScheduleEngine& operator=(const ScheduleEngine&) = delete;

 private:
  struct Run;
  std::unique_ptr<Run> run_;
  std::unique_ptr<core::EngineLoop> loop_;
};

// Prints the start line and starts the engine. `modbus` names the application's pending-write
// list and Modbus connector.
std::unique_ptr<ScheduleEngine> start_schedule_engine(const database::SwappableDbPool& pool,
                                                      core::TagCache& tag_cache, core::EventSink& events,
                                                      devices::modbus::WriteOptions modbus,
                                                      ScheduleEngineOptions options = {});

}  // namespace tavrix::engines::schedule
