/*
 * Keeps the configuration, role and heartbeat record under mutex_, and a generation number under
 * wake_mutex_, which wait() sleeps on. A save replaces the record and raises the generation; a
 * heartbeat result names the generation it was sent under and is dropped once that is outdated.
 * Code that needs both locks takes mutex_ first, and new code must keep that order to avoid a
 * deadlock.
 */
#include "engines/redundancy/redundancy_state.h"

namespace tavrix::engines::redundancy {

RedundancyState::RedundancyState() {
  state_.config = database::records::fallback_redundancy_config();
  state_.role = kRoleSingle;
}

RedundancySnapshot RedundancyState::snapshot() const {
  std::shared_lock lock(mutex_);
  return state_;
}

bool RedundancyState::is_standby() const {
  std::shared_lock lock(mutex_);
  return state_.config.enabled && state_.role == kRoleStandby;
}

void RedundancyState::load(const database::records::RedundancyConfig& config) {
  std::unique_lock lock(mutex_);
  state_.config = config;
  state_.role = config.role;
}

void RedundancyState::apply_saved(const database::records::RedundancyConfig& config) {
  {
    std::unique_lock lock(mutex_);
    state_.config = config;
    state_.role = config.role;
    state_.consecutive_failures = 0;
    state_.last_heartbeat_success = true;
    // Inside the state lock, so a heartbeat recorded later always sees the new generation.
    std::lock_guard wake_lock(wake_mutex_);
    ++generation_;
  }
  wake_.notify_all();
}

HeartbeatOutcome RedundancyState::record_heartbeat(bool alive, std::uint64_t generation) {
  HeartbeatOutcome out;
  std::unique_lock lock(mutex_);
  // A save between sending and recording wins: its fresh record must not take the old result.
  if (this->generation() != generation) return out;
  out.counted = true;
  state_.last_heartbeat_success = alive;
  out.threshold = state_.config.fail_threshold;
  if (alive) {
    state_.consecutive_failures = 0;
    return out;
  }
  out.failures = ++state_.consecutive_failures;
  // With a threshold of 3, the third failure in a row promotes: the outcome reports 3 while the
  // stored count returns to 0. A threshold of 0 acts like 1, since the first failure already gives
  // 1 >= 0.
  if (out.failures >= out.threshold) {
    out.promoted = true;
    state_.role = kRoleActive;
    state_.consecutive_failures = 0;
  }
  return out;
}

std::uint64_t RedundancyState::generation() const {
  std::lock_guard lock(wake_mutex_);
  return generation_;
}

bool RedundancyState::wait(std::stop_token stop, std::chrono::milliseconds duration, std::uint64_t seen) const {
  std::unique_lock lock(wake_mutex_);
  // The predicate is tested before sleeping, so a save made after the caller read `seen` ends the
  // wait at once.
  wake_.wait_for(lock, stop, duration, [&] { return generation_ != seen; });
  return !stop.stop_requested();
}

}  // namespace tavrix::engines::redundancy
