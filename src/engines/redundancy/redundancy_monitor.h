// The redundancy monitor: while this node is an enabled standby with a peer address, it sends
// the peer a heartbeat every interval and promotes itself to "ACTIVE" after `fail_threshold`
// failures in a row. Otherwise it only looks again every 2 s. A saved configuration wakes it at
// once.
//
// Threads: the monitor owns its thread; the destructor stops and joins it. No lock is held
// across a heartbeat or a wait. The state must outlive the monitor.
#pragma once
#include <chrono>
#include <memory>
#include <thread>

#include "engines/redundancy/redundancy_state.h"

namespace tavrix::database { class SwappableDbPool; }

namespace tavrix::engines::redundancy {

inline constexpr const char* kConfigKey = "redundancyConfig";
inline constexpr const char* kSelectConfigSql = "SELECT value FROM configs WHERE key = 'redundancyConfig'";
inline constexpr const char* kHeartbeatFailedText = "[Redundancy Monitor] Peer heartbeat failed (count: {}/{})";
inline constexpr const char* kPromotingText =
    "[Redundancy Monitor] Failover threshold reached! Promoting self to ACTIVE.";

struct RedundancyMonitorOptions {
  std::chrono::milliseconds idle_wait{2000};          // while not monitoring
  std::chrono::milliseconds heartbeat_timeout{2000};  // the whole request
  // interval_sec is clamped into this range: 0 would send heartbeats back to back, a huge
  // value would leave a standby deaf to its peer's failure for good.
  std::chrono::milliseconds min_interval{100};
  std::chrono::milliseconds max_interval{std::chrono::hours(1)};
};

// The stored configuration of the open project, or the fallback when there is none, the query
// fails or it does not decode (silently).
database::records::RedundancyConfig load_redundancy_config(const database::SwappableDbPool& pool);

std::chrono::milliseconds heartbeat_interval(std::uint64_t interval_sec, const RedundancyMonitorOptions& options);

// One cycle: a heartbeat when monitoring, recorded under configuration `generation`; returns how
// long to wait before the next cycle.
std::chrono::milliseconds run_monitor_cycle(RedundancyState& state, std::uint64_t generation,
                                            const RedundancyMonitorOptions& options);

class RedundancyMonitor {
 public:
  RedundancyMonitor(RedundancyState& state, RedundancyMonitorOptions options = {});
  ~RedundancyMonitor();
  RedundancyMonitor(const RedundancyMonitor&) = delete;
  RedundancyMonitor& operator=(const RedundancyMonitor&) = delete;

 private:
  std::jthread thread_;
};

// Loads the stored configuration into `state` before it returns, so engines started after it
// already see a standby as a standby; then starts the monitor.
std::unique_ptr<RedundancyMonitor> start_redundancy_monitor(const database::SwappableDbPool& pool,
                                                            RedundancyState& state,
                                                            RedundancyMonitorOptions options = {});

}  // namespace tavrix::engines::redundancy
