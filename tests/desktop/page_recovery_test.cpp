// The rules a window follows when its web process ends: when it reloads, after what pause, when it
// switches to the safest settings and when it gives up. Plain rules, no display.
#include "desktop/page_recovery.h"

#include <gtest/gtest.h>

namespace tavrix::desktop {
namespace {

using namespace std::chrono_literals;
using Clock = PageRecovery::Clock;

// Times are passed in rather than read from a clock, so hours go by without waiting. The first end
// counts itself, hence recent is 1.
TEST(PageRecovery, TheFirstEndReloadsAtOnceWithTheUsualSettings) {
  PageRecovery recovery;
  const RecoveryStep step = recovery.on_end(Clock::time_point{} + 1h);
  EXPECT_TRUE(step.reload);
  EXPECT_EQ(step.delay, 0ms);
  EXPECT_FALSE(step.safe_settings);
  EXPECT_EQ(step.recent, 1);
}

// Three minutes between ends is close enough to switch to safe settings, while the seven minutes
// of the next test are not, though both pairs count as 2 recent ends.
TEST(PageRecovery, ASecondEndWithinMinutesSwitchesToTheSafestSettingsForGood) {
  PageRecovery recovery;
  const auto start = Clock::time_point{} + 1h;
  recovery.on_end(start);
  const RecoveryStep second = recovery.on_end(start + 3min);
  EXPECT_TRUE(second.reload);
  EXPECT_EQ(second.delay, 2s);
  EXPECT_TRUE(second.safe_settings);
  // Long after, the count starts again but the settings stay safe.
  const RecoveryStep later = recovery.on_end(start + 3h);
  // Three hours on, both earlier ends have left the ten-minute count, so the pause returns to
  // zero; only the safe settings stick.
  EXPECT_EQ(later.recent, 1);
  EXPECT_EQ(later.delay, 0ms);
  EXPECT_TRUE(later.safe_settings);
  EXPECT_TRUE(recovery.safe());
}

TEST(PageRecovery, EndsFarApartKeepTheUsualSettings) {
  PageRecovery recovery;
  const auto start = Clock::time_point{} + 1h;
  recovery.on_end(start);
  const RecoveryStep second = recovery.on_end(start + 7min);
  EXPECT_TRUE(second.reload);
  EXPECT_EQ(second.recent, 2);
  EXPECT_EQ(second.delay, 2s);
  EXPECT_FALSE(second.safe_settings);
}

// Ends come at 0, 10, 20, 30 and 40 s; from the second on the pause is 2 s and doubles up to 16 s.
TEST(PageRecovery, ThePauseDoublesAndTheWindowGivesUpAfterFiveReloadsInTenMinutes) {
  PageRecovery recovery;
  const auto start = Clock::time_point{} + 1h;
  const std::chrono::milliseconds pauses[] = {0ms, 2s, 4s, 8s, 16s};
  for (int i = 0; i < 5; ++i) {
    const RecoveryStep step = recovery.on_end(start + i * 10s);
    EXPECT_TRUE(step.reload) << i;
    EXPECT_EQ(step.delay, pauses[i]) << i;
  }
  // At 60 s all five earlier ends still count, so this is number 6: it is counted but brings no
  // reload.
  const RecoveryStep sixth = recovery.on_end(start + 60s);
  EXPECT_FALSE(sixth.reload);
  EXPECT_EQ(sixth.recent, 6);
  EXPECT_NE(page_end_stack(sixth).find("not reloaded again"), std::string::npos);
}

TEST(PageRecovery, TheLogEntryNamesTheWindowTheCauseAndWhatWasDone) {
  EXPECT_EQ(page_end_error("main", false), "[Window] The web process of window 'main' ended unexpectedly (crash)");
  EXPECT_EQ(page_end_error("popout_alarm", true),
            "[Window] The web process of window 'popout_alarm' ended unexpectedly (memory limit)");
  // The step is filled in by hand, so the wording is checked apart from the rules that choose its
  // values.
  RecoveryStep step;
  step.reload = true;
  step.delay = 4s;
  step.safe_settings = true;
  step.recent = 3;
  EXPECT_EQ(page_end_stack(step), "The page is reloaded after 4 s with hardware acceleration off (end 3 within 10 minutes).");
}

}  // namespace
}  // namespace tavrix::desktop
