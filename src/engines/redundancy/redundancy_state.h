// RedundancyState: this node's redundancy configuration, its current role and the record of the
// heartbeats to its peer. One object, owned by the application and handed to the monitor, the
// routes and every engine that idles on a standby node. Readers copy under the read lock; the
// monitor writes once per heartbeat, the configuration route once per save.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <stop_token>
#include <string>

#include "database/records/automation_records.h"

namespace tavrix::engines::redundancy {

inline constexpr const char* kRoleSingle = "SINGLE";
inline constexpr const char* kRoleStandby = "STANDBY";
inline constexpr const char* kRoleActive = "ACTIVE";

struct RedundancySnapshot {
  database::records::RedundancyConfig config;
  std::string role;  // differs from config.role only after a promotion
  std::uint32_t consecutive_failures = 0;
  bool last_heartbeat_success = true;
};

struct HeartbeatOutcome {
  bool counted = false;  // false: a configuration was saved meanwhile and the result is dropped
  std::uint32_t failures = 0;   // the count after this heartbeat (before a promotion resets it)
  std::uint32_t threshold = 0;
  bool promoted = false;
};

class RedundancyState {
 public:
  RedundancyState();  // the fallback configuration, role "SINGLE", no failures, last heartbeat fine

  RedundancySnapshot snapshot() const;
  // Enabled configuration and current role exactly "STANDBY": the node leaves the work to its peer.
  bool is_standby() const;

  // The stored configuration at start: it and its role; the heartbeat record is kept.
  void load(const database::records::RedundancyConfig& config);
  // A configuration just saved: it, its role, a fresh heartbeat record; wakes the monitor.
  void apply_saved(const database::records::RedundancyConfig& config);

  // The result of a heartbeat sent under configuration `generation`. `fail_threshold` failures
  // in a row make the node "ACTIVE" and clear the count.
  HeartbeatOutcome record_heartbeat(bool alive, std::uint64_t generation);

  // Bumped by every apply_saved.
  std::uint64_t generation() const;
  // Waits `duration`, or until a configuration newer than `seen` is saved, or stop; false on stop.
  bool wait(std::stop_token stop, std::chrono::milliseconds duration, std::uint64_t seen) const;

 private:
  mutable std::shared_mutex mutex_;
  RedundancySnapshot state_;

  mutable std::mutex wake_mutex_;
  mutable std::condition_variable_any wake_;
  std::uint64_t generation_ = 0;  // under wake_mutex_
};

}  // namespace tavrix::engines::redundancy
