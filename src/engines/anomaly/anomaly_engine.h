// The anomaly detector: one thread that runs an anomaly pass every 2 s (after 2 s of waiting at
// start).
//
// Threads: the engine owns its EngineLoop thread; the destructor stops and joins it. The windows
// belong to that thread alone. TagCache, the pool and the sink must outlive the engine.
#pragma once
#include <chrono>
#include <functional>
#include <memory>

#include "core/clock.h"
#include "core/engine_loop.h"
#include "engines/anomaly/anomaly_pass.h"

namespace tavrix::engines::anomaly {

struct AiEngineOptions {
  std::chrono::milliseconds period{2000};
  std::chrono::milliseconds first_delay{2000};
  core::WallClock wall_clock;  // default core::wall_now
};

class AiEngine {
 public:
  AiEngine(core::TagCache& tag_cache, database::SwappableDbPool& pool, core::EventSink& events,
           AiEngineOptions options = {});
  AiEngine(const AiEngine&) = delete;
  AiEngine& operator=(const AiEngine&) = delete;

 private:
  AnomalyPassDeps deps_;
  core::WallClock clock_;
  AnomalyState state_;
  core::EngineLoop loop_;  // last: its thread uses everything above
};

// Prints the start line and starts the detector.
std::unique_ptr<AiEngine> start_ai_engine(core::TagCache& tag_cache, database::SwappableDbPool& pool,
                                          core::EventSink& events, AiEngineOptions options = {});

}  // namespace tavrix::engines::anomaly
