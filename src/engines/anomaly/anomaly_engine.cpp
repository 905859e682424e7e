/*
 * Binds the anomaly pass to a loop thread, giving each run the engine's state, its dependencies
 * and the current wall time.
 */
#include "engines/anomaly/anomaly_engine.h"

#include "core/logging.h"

namespace tavrix::engines::anomaly {

// Only wall_clock is moved out of options, so period and first_delay are still intact for loop_.
// The loop's callback captures this, so the engine must stay at one address.
AiEngine::AiEngine(core::TagCache& tag_cache, database::SwappableDbPool& pool, core::EventSink& events,
                   AiEngineOptions options)
    : deps_{&tag_cache, &pool, &events},
      clock_(core::wall_or_system(std::move(options.wall_clock))),
      loop_(core::EngineLoop::Options{kAnomalyLogPrefix, options.period, options.first_delay},
            [this](std::stop_token) { (void)run_anomaly_pass(state_, deps_, clock_()); }) {}

std::unique_ptr<AiEngine> start_ai_engine(core::TagCache& tag_cache, database::SwappableDbPool& pool,
                                          core::EventSink& events, AiEngineOptions options) {
  core::console_line(kStartLine);
  return std::make_unique<AiEngine>(tag_cache, pool, events, std::move(options));
}

}  // namespace tavrix::engines::anomaly
