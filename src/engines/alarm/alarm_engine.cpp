/*
 * Runs the alarm pass periodically on the engine's own loop. The constructor fills in missing
 * options and hands pass() to the loop; each pass asks for the project folder and both clocks
 * afresh, so a project switch is seen at the next pass.
 */
#include "engines/alarm/alarm_engine.h"

#include "core/logging.h"
#include "core/places.h"
#include "engines/alarm/alarm_texts.h"

namespace tavrix::engines::alarm {

namespace {

AlarmEngineOptions with_defaults(AlarmEngineOptions o) {
  if (!o.project_dir) o.project_dir = [] { return core::current_project_dir(); };
  o.wall_clock = core::wall_or_system(std::move(o.wall_clock));
  o.mono_clock = core::steady_or_system(std::move(o.mono_clock));
  return o;
}

}  // namespace

// Members initialise in declaration order: deps_ takes system_log before options is moved from,
// and loop_ comes after the options it reads.
AlarmEngine::AlarmEngine(core::TagCache& tag_cache, database::SwappableDbPool& pool, core::EventSink& events,
                         AlarmEngineOptions options)
    : deps_{&tag_cache, &pool, &events, options.system_log},
      options_(with_defaults(std::move(options))),
      loop_(core::EngineLoop::Options{kAlarmLogPrefix, options_.period, options_.first_delay},
            [this](std::stop_token) { pass(); }) {}

void AlarmEngine::pass() {
  (void)run_alarm_pass(state_, deps_, options_.project_dir(), {options_.wall_clock(), options_.mono_clock()});
}

std::unique_ptr<AlarmEngine> start_alarm_engine(core::TagCache& tag_cache, database::SwappableDbPool& pool,
                                                core::EventSink& events, AlarmEngineOptions options) {
  core::console_line(kStartLine);
  return std::make_unique<AlarmEngine>(tag_cache, pool, events, std::move(options));
}

}  // namespace tavrix::engines::alarm
