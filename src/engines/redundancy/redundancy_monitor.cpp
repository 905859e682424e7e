/*
 * Watches the peer from a standby node and reports when missed heartbeats lead to promotion.
 * Starting it loads the stored configuration into the shared state, then a thread repeats cycles:
 * take a snapshot, ask the peer, record the result, wait. The state does the counting and decides
 * on promotion; the generation number ties each result to the configuration it was measured under.
 */
#include "engines/redundancy/redundancy_monitor.h"

#include <fmt/format.h>

#include <exception>
#include <variant>

#include "core/json/record.h"
#include "core/logging.h"
#include "database/swappable_pool.h"
#include "engines/log_target.h"
#include "engines/redundancy/heartbeat.h"

namespace tavrix::engines::redundancy {
namespace {


}  // namespace

// A failed query, no row, a value that is not text and text that does not decode all end in the
// fallback configuration.
database::records::RedundancyConfig load_redundancy_config(const database::SwappableDbPool& pool) {
  std::optional<std::string> text;
  {
    // The inner scope gives the pool guard back before the JSON is decoded.
    auto guard = pool.read_pool();
    auto rows = guard->query(kSelectConfigSql);
    if (rows && !rows->empty() && !rows->front().empty()) {
      if (const auto* s = std::get_if<std::string>(&rows->front().front())) text = *s;
    }
  }
  if (text) {
    if (auto config = core::json::decode_document<database::records::RedundancyConfig>(*text)) return *config.value;
  }
  return database::records::fallback_redundancy_config();
}

// Limits the configured seconds to the options' range. The upper limit is tested in seconds before
// multiplying, so a huge setting cannot overflow: with a maximum of 60000 ms, 90 gives 60000 ms at
// once, while 0 is raised to min_interval.
std::chrono::milliseconds heartbeat_interval(std::uint64_t interval_sec, const RedundancyMonitorOptions& options) {
  const std::uint64_t max_sec = static_cast<std::uint64_t>(options.max_interval.count()) / 1000;
  if (interval_sec >= max_sec) return options.max_interval;
  const std::chrono::milliseconds wanted(interval_sec * 1000);
  return std::max(wanted, options.min_interval);
}

std::chrono::milliseconds run_monitor_cycle(RedundancyState& state, std::uint64_t generation,
                                            const RedundancyMonitorOptions& options) {
  // The whole cycle works on this one copy, so role, peer address and interval belong together
  // even if the state changes during the request.
  const RedundancySnapshot now = state.snapshot();
  if (!now.config.enabled || now.role != kRoleStandby || now.config.peer_url.empty()) return options.idle_wait;
  const bool alive = peer_alive(heartbeat_url(now.config.peer_url), options.heartbeat_timeout);
  // The request may take up to the heartbeat timeout, so the result carries the generation read
  // before it and can be left uncounted if that is outdated.
  const HeartbeatOutcome outcome = state.record_heartbeat(alive, generation);
  if (!outcome.counted) return std::chrono::milliseconds(0);  // a new configuration: look at it at once
  if (!alive) {
    core::console_line(fmt::format(kHeartbeatFailedText, outcome.failures, outcome.threshold));
    if (outcome.promoted) core::console_line(kPromotingText);
  }
  return heartbeat_interval(now.config.interval_sec, options);
}

// The thread holds the state by reference and the options by copy, so the state must outlive the
// monitor.
RedundancyMonitor::RedundancyMonitor(RedundancyState& state, RedundancyMonitorOptions options)
    : thread_([&state, options](std::stop_token stop) {
        while (!stop.stop_requested()) {
          // Read before the cycle takes its snapshot; read afterwards, it could pair an old result
          // with a newer configuration.
          const std::uint64_t generation = state.generation();
          // Stays in force when the cycle throws, so a repeating failure does not spin the loop.
          std::chrono::milliseconds wait = options.idle_wait;
          try {
            wait = run_monitor_cycle(state, generation, options);
          } catch (const std::exception& e) {
            log()->error("[Redundancy Monitor] cycle failed: {}", e.what());
          }
          if (!state.wait(stop, wait, generation)) return;
        }
      }) {}

RedundancyMonitor::~RedundancyMonitor() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

std::unique_ptr<RedundancyMonitor> start_redundancy_monitor(const database::SwappableDbPool& pool,
                                                            RedundancyState& state,
                                                            RedundancyMonitorOptions options) {
  // Loaded before the thread exists, so the first cycle already sees the stored configuration.
  state.load(load_redundancy_config(pool));
  return std::make_unique<RedundancyMonitor>(state, options);
}

}  // namespace tavrix::engines::redundancy
