/*
 * Keeps one deadline per tag, up to which its last value counts as live. Both read and expect go
 * through stamp under the write lock; state compares the deadline with the given time under the
 * shared lock. A tag without a deadline is reported as not polled.
 */
#include "core/tag_freshness.h"

#include <algorithm>
#include <mutex>

namespace tavrix::core {

// A 1 s period gives 6 s, since 3 s is below the floor; a 5 s period gives 15 s.
TagFreshness::Clock::duration TagFreshness::live_for(Clock::duration poll_period) {
  return std::max<Clock::duration>(poll_period * kPeriodsLive, kShortestLive);
}

void TagFreshness::stamp(const std::vector<std::string_view>& ids, Clock::time_point live_until, bool only_new) {
  std::unique_lock lock(mutex_);
  for (std::string_view id : ids) {
    auto it = live_until_.find(id);
    if (it == live_until_.end()) {
      live_until_.emplace(std::string(id), live_until);
    } else if (!only_new) {
      it->second = live_until;
    }
  }
}

void TagFreshness::read(const std::vector<std::string_view>& ids, Clock::duration poll_period, Clock::time_point now) {
  if (ids.empty()) return;
  stamp(ids, now + live_for(poll_period), false);
}

void TagFreshness::expect(const std::vector<std::string_view>& ids, Clock::duration poll_period,
                          Clock::time_point now) {
  if (ids.empty()) return;
  stamp(ids, now + live_for(poll_period), true);
}

TagFreshness::State TagFreshness::state(std::string_view id, Clock::time_point now) const {
  std::shared_lock lock(mutex_);
  auto it = live_until_.find(id);
  if (it == live_until_.end()) return State::kNotPolled;
  return now <= it->second ? State::kLive : State::kStale;
}

void TagFreshness::clear() {
  std::unique_lock lock(mutex_);
  live_until_.clear();
}

}  // namespace tavrix::core
