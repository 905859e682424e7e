// The alarm engine: one thread that runs an alarm pass over "alarms.alrm" of the current
// project every second (after one second of waiting at start).
//
// Threads: the engine owns its EngineLoop thread; the destructor stops and joins it. The pass
// state belongs to that thread alone. TagCache, the pool and the sink must outlive the engine.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/clock.h"
#include "core/engine_loop.h"
#include "core/event_sink.h"
#include "core/tag_cache.h"
#include "engines/alarm/alarm_pass.h"
#include "engines/alarm/problem_report.h"

namespace tavrix::database { class SwappableDbPool; }

namespace tavrix::engines::alarm {

struct AlarmEngineOptions {
  std::chrono::milliseconds period{1000};
  std::chrono::milliseconds first_delay{1000};
  std::function<std::filesystem::path()> project_dir;  // default core::current_project_dir
  core::WallClock wall_clock;                          // default core::wall_now
  core::SteadyClock mono_clock;                        // default core::steady_now
  SystemLogWriter system_log = default_system_log();
};

class AlarmEngine {
 public:
  AlarmEngine(core::TagCache& tag_cache, database::SwappableDbPool& pool, core::EventSink& events,
              AlarmEngineOptions options = {});
  AlarmEngine(const AlarmEngine&) = delete;
  AlarmEngine& operator=(const AlarmEngine&) = delete;

 private:
  void pass();

  AlarmPassDeps deps_;
  AlarmEngineOptions options_;
  AlarmEngineState state_;
  core::EngineLoop loop_;  // last: its thread uses everything above
};

// Prints the start line and starts the engine.
std::unique_ptr<AlarmEngine> start_alarm_engine(core::TagCache& tag_cache, database::SwappableDbPool& pool,
                                                core::EventSink& events, AlarmEngineOptions options = {});

}  // namespace tavrix::engines::alarm
