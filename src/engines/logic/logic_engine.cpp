/*
 * Runs the logic runner's turns on a loop thread and leaves a system log entry when one fails.
 * Each turn asks for the project folder, hands it to the runner with the stop token, and passes a
 * failure on to the loop.
 */
#include "engines/logic/logic_engine.h"

#include "core/logging.h"
#include "core/places.h"
#include "core/system_log.h"
#include "engines/log_target.h"

namespace tavrix::engines::logic {

// The runner keeps references to the tag cache, the event sink and the chosen clock, so a clock
// given in the options must outlive the engine, as the other two must.
LogicEngine::LogicEngine(core::TagCache& tag_cache, core::EventSink& events, LogicEngineOptions options)
    : project_dir_(options.project_dir ? std::move(options.project_dir)
                                       : std::function<std::filesystem::path()>(core::current_project_dir)),
      runner_(tag_cache, events, options.clock != nullptr ? *options.clock : system_clock_, options.runner),
      loop_(core::EngineLoop::Options{kLogicLogPrefix, options.period, options.first_delay},
            [this](std::stop_token stop) { turn(stop); }) {}

void LogicEngine::turn(std::stop_token stop) {
  try {
    // The folder is looked up inside the try, so a failing lookup is recorded like a failing turn.
    runner_.run_turn(project_dir_(), stop);
  } catch (const std::exception& e) {
    // The loop logs it and backs off; the system log keeps it for whoever looks later.
    const std::string text = std::string(kLogicLogPrefix) + " turn failed: " + e.what();
    if (auto written = core::append_system_log(text); !written)
      core::logger(kEnginesLogTarget)->error("system log entry not written: {}", written.error());
    throw;
  }
}

// Only asks for the stop; the members then go in reverse order, loop_ first.
LogicEngine::~LogicEngine() { loop_.request_stop(); }

std::unique_ptr<LogicEngine> start_logic_engine(core::TagCache& tag_cache, core::EventSink& events,
                                                LogicEngineOptions options) {
  core::console_line(kLogicStartLine);
  return std::make_unique<LogicEngine>(tag_cache, events, std::move(options));
}

}  // namespace tavrix::engines::logic
