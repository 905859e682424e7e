// The wire-sheet logic engine: one thread that runs a turn of the LogicRunner every 3 s over the
// current project's wire sheet, the first turn 3 s after the start.
//
// Threads: the engine owns its EngineLoop thread; the destructor stops it (a turn in progress
// ends after its current control post) and joins it.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/engine_loop.h"
#include "core/event_sink.h"
#include "core/tag_cache.h"
#include "engines/logic/logic_runner.h"

namespace tavrix::engines::logic {

struct LogicEngineOptions {
  std::chrono::milliseconds period{3000};
  std::chrono::milliseconds first_delay{3000};
  LogicRunnerOptions runner;
  // Found again on every turn, so a project switch takes effect on the next one.
  std::function<std::filesystem::path()> project_dir;  // empty: core::current_project_dir
  const LogicClock* clock = nullptr;                   // null: the system clocks
};

class LogicEngine {
 public:
  LogicEngine(core::TagCache& tag_cache, core::EventSink& events, LogicEngineOptions options = {});
  ~LogicEngine();
  LogicEngine(const LogicEngine&) = delete;
  LogicEngine& operator=(const LogicEngine&) = delete;

 private:
  void turn(std::stop_token stop);

  SystemLogicClock system_clock_;
  std::function<std::filesystem::path()> project_dir_;
  LogicRunner runner_;
  core::EngineLoop loop_;  // last: stopped and joined before the runner goes
};

// Prints the engine's start line and starts it; the engine runs until the result is destroyed.
std::unique_ptr<LogicEngine> start_logic_engine(core::TagCache& tag_cache, core::EventSink& events,
                                                LogicEngineOptions options = {});

}  // namespace tavrix::engines::logic
