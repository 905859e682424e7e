/*
 * Runs a schedule pass periodically on an EngineLoop thread. Run bundles what the passes share:
 * the dependencies, the loopback client, the clock and the memory of earlier reports. The loop's
 * callback reaches it through a raw pointer, so Run is built before the loop and must be destroyed
 * after it.
 */
#include "engines/schedule/schedule_engine.h"

#include "core/logging.h"
#include "engines/schedule/schedule_texts.h"
#include "http/loopback_client.h"

namespace tavrix::engines::schedule {

// What the loop thread works with; touched by that thread only.
struct ScheduleEngine::Run {
  Run(SchedulePassDeps d, const ScheduleEngineOptions& options)
      : deps(std::move(d)),
        client(options.base_url, options.connect_timeout, options.request_timeout),
        clock(core::wall_or_system(options.clock)) {
    // Points into this same object, so a Run must not be copied or moved; the engine keeps it at a
    // fixed address behind a unique_ptr. The constructor is handed a null loopback for this
    // reason.
    deps.loopback = &client;
  }

  void pass() { run_schedule_pass(deps, local_moment(clock()), reports); }

  SchedulePassDeps deps;
  http::LoopbackClient client;
  core::WallClock clock;
  WriteReports reports;
};

ScheduleEngine::ScheduleEngine(const database::SwappableDbPool& pool, core::TagCache& tag_cache,
                               core::EventSink& events, devices::modbus::WriteOptions modbus,
                               ScheduleEngineOptions options) {
  run_ = std::make_unique<Run>(SchedulePassDeps{&pool, &tag_cache, &events, nullptr, modbus}, options);
  loop_ = std::make_unique<core::EngineLoop>(
      core::EngineLoop::Options{kSchedulePrefix, options.period, options.first_delay},
      [run = run_.get()](std::stop_token) { run->pass(); });
}

// The loop goes first because its thread may still be inside run_->pass(). Reverse member order
// would give the same result as long as loop_ stays declared after run_.
ScheduleEngine::~ScheduleEngine() { loop_.reset(); }

std::unique_ptr<ScheduleEngine> start_schedule_engine(const database::SwappableDbPool& pool,
                                                      core::TagCache& tag_cache, core::EventSink& events,
                                                      devices::modbus::WriteOptions modbus,
                                                      ScheduleEngineOptions options) {
  core::console_line(std::string(kEngineLogPrefix) + kStartingText);
  return std::make_unique<ScheduleEngine>(pool, tag_cache, events, modbus, std::move(options));
}

}  // namespace tavrix::engines::schedule
