#include "devices/modbus/flush_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrix::devices::modbus {
namespace {

using namespace std::chrono_literals;
using Clock = FlushSchedule::Clock;

// Ten seconds of a supervisor whose every POST takes `post` on a clock the test moves: the
// flushes begin one period apart as long as a POST fits in the period, and back to back when not.
TEST(FlushSchedule, TheStoreTimeDoesNotStretchThePeriod) {
  struct Case {
    std::chrono::milliseconds post;
    int flushes;  // begun within the first 10 s
  };
  const Case cases[] = {{0ms, 10}, {150ms, 10}, {999ms, 10}, {1000ms, 10}, {1500ms, 7}};
  for (const auto& c : cases) {
    const Clock::time_point start{};
    Clock::time_point now = start;
    FlushSchedule schedule(start, 1000ms, 100ms);
    std::vector<Clock::time_point> began;
    while (true) {
      now = std::max(now, schedule.due());  // the supervisor sleeps until the flush is due
      if (now > start + 10s) break;
      ASSERT_TRUE(schedule.is_due(now));
      schedule.flush_began(now);
      began.push_back(now);
      now += c.post;
    }
    EXPECT_EQ(static_cast<int>(began.size()), c.flushes) << c.post.count();
    EXPECT_EQ(began.front(), start + 1s) << c.post.count();
    if (c.post <= 1000ms) {
      EXPECT_EQ(began.back(), start + 10s) << c.post.count();
    }
  }
}

TEST(FlushSchedule, APeriodWithoutValuesIsLookedAtAgainAfterTheTurnWait) {
  const Clock::time_point start{};
  FlushSchedule schedule(start, 1000ms, 100ms);
  EXPECT_FALSE(schedule.is_due(start + 999ms));
  EXPECT_TRUE(schedule.is_due(start + 1000ms));
  schedule.nothing_to_flush(start + 1000ms);
  EXPECT_EQ(schedule.due(), start + 1100ms);
  schedule.flush_began(start + 1100ms);  // values came: the period counts from this flush
  EXPECT_EQ(schedule.due(), start + 2100ms);
}

}  // namespace
}  // namespace tavrix::devices::modbus
