// The heartbeat record, promotion and the standby test of RedundancyState; the monitor's
// address and interval rules.
#include "engines/redundancy/redundancy_state.h"

#include <gtest/gtest.h>

#include "engines/redundancy/heartbeat.h"
#include "engines/redundancy/redundancy_monitor.h"

namespace tavrix::engines::redundancy {
namespace {

using namespace std::chrono_literals;
using database::records::RedundancyConfig;

// Fields are filled by position, so a reordered RedundancyConfig would change what these tests
// store. Nothing here polls the peer address; the tests feed heartbeat results in by hand.
RedundancyConfig standby(std::uint32_t threshold) { return RedundancyConfig{true, kRoleStandby, "http://peer", 2, threshold}; }

TEST(RedundancyState, StartsAsASingleNode) {
  RedundancyState state;
  const auto s = state.snapshot();
  EXPECT_EQ(s.config, database::records::fallback_redundancy_config());
  EXPECT_EQ(s.role, kRoleSingle);
  EXPECT_EQ(s.consecutive_failures, 0u);
  EXPECT_TRUE(s.last_heartbeat_success);
  EXPECT_FALSE(state.is_standby());
}

// With threshold 3 the outcomes count 1, 2, 3 and the third promotes. Threshold 0 acts as 1: a
// promotion needs at least one failure.
TEST(RedundancyState, PromotesAfterTheThresholdOfFailuresInARow) {
  for (std::uint32_t threshold : {0u, 1u, 3u}) {
    RedundancyState state;
    state.apply_saved(standby(threshold));
    // Read after the save, because a save makes results of an earlier generation not count.
    const auto g = state.generation();
    std::uint32_t failures = 0;
    HeartbeatOutcome last;
    // The limit of 10 ends the loop if no promotion comes, so a broken threshold fails the test
    // instead of hanging it.
    do {
      last = state.record_heartbeat(false, g);
      ++failures;
      ASSERT_TRUE(last.counted);
      EXPECT_EQ(last.failures, failures);
      EXPECT_EQ(last.threshold, threshold);
    } while (!last.promoted && failures < 10);
    EXPECT_EQ(failures, std::max(threshold, 1u)) << threshold;
    const auto s = state.snapshot();
    EXPECT_EQ(s.role, kRoleActive);
    // Promotion changes the running role only; the configured role stays STANDBY. The count goes
    // back to 0, though the last outcome still reported the failures that led here.
    EXPECT_EQ(s.config.role, kRoleStandby);
    EXPECT_EQ(s.consecutive_failures, 0u);
    EXPECT_FALSE(s.last_heartbeat_success);
    EXPECT_FALSE(state.is_standby());
  }
}

TEST(RedundancyState, ASuccessResetsTheCountAndASaveDropsOlderResults) {
  RedundancyState state;
  state.apply_saved(standby(3));
  auto g = state.generation();
  (void)state.record_heartbeat(false, g);
  (void)state.record_heartbeat(false, g);
  (void)state.record_heartbeat(true, g);
  // Two failures, then a success, so this failure counts as 1. Without the reset it would be the
  // third and would promote at threshold 3.
  EXPECT_EQ(state.record_heartbeat(false, g).failures, 1u);
  state.apply_saved(standby(3));
  EXPECT_FALSE(state.record_heartbeat(false, g).counted);  // sent before the save
  EXPECT_EQ(state.snapshot().consecutive_failures, 0u);
  EXPECT_TRUE(state.snapshot().last_heartbeat_success);
}

TEST(RedundancyState, OnlyAnEnabledStandbyStandsBy) {
  struct Case {
    bool enabled;
    const char* role;
    bool want;
  };
  // The role is compared by exact case, so "standby" does not stand by.
  for (const Case& c : {Case{true, "STANDBY", true}, Case{false, "STANDBY", false}, Case{true, "standby", false},
                        Case{true, "ACTIVE", false}, Case{true, "SINGLE", false}}) {
    RedundancyState state;
    state.load(RedundancyConfig{c.enabled, c.role, "", 2, 3});
    EXPECT_EQ(state.is_standby(), c.want) << c.enabled << " " << c.role;
  }
}

TEST(RedundancyState, ASaveWakesAWaitingMonitor) {
  RedundancyState state;
  // Taken before the thread starts: whether the save lands before or during the wait, the
  // generation differs from g and the wait ends.
  const auto g = state.generation();
  std::thread saver([&] { state.apply_saved(standby(3)); });
  EXPECT_TRUE(state.wait(std::stop_token{}, std::chrono::minutes(10), g));  // returns at the save
  saver.join();
  std::stop_source stop;
  stop.request_stop();
  // The stop was requested before the call, so the wait gives false without sitting out its ten
  // minutes.
  EXPECT_FALSE(state.wait(stop.get_token(), std::chrono::minutes(10), state.generation()));
}

TEST(Heartbeat, AddressDropsTrailingSlashes) {
  EXPECT_EQ(heartbeat_url("http://10.0.0.2:5001"), "http://10.0.0.2:5001/api/redundancy/heartbeat");
  EXPECT_EQ(heartbeat_url("http://10.0.0.2:5001///"), "http://10.0.0.2:5001/api/redundancy/heartbeat");
  EXPECT_EQ(heartbeat_url("/"), "/api/redundancy/heartbeat");
}

// The range runs from 100 ms to one hour, and 3600 seconds lies exactly on the upper end.
// UINT64_MAX seconds would overflow if turned into milliseconds before the clamp.
TEST(Heartbeat, IntervalIsClampedIntoItsRange) {
  const RedundancyMonitorOptions o;
  EXPECT_EQ(heartbeat_interval(0, o), 100ms);
  EXPECT_EQ(heartbeat_interval(5, o), 5000ms);
  EXPECT_EQ(heartbeat_interval(3600, o), std::chrono::hours(1));
  EXPECT_EQ(heartbeat_interval(UINT64_MAX, o), std::chrono::hours(1));
}

}  // namespace
}  // namespace tavrix::engines::redundancy
