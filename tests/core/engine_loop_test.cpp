/*
 * Checks the sleep that a stop request can cut short, the loop that runs a pass again and again on
 * its own thread, and the guard that turns a task's exception into a report. Passes signal the
 * test through promises and atomics, and the waits on them are bounded, so a loop that hangs shows
 * up as a failed assertion. Loops are closed in inner scopes so that results are read after their
 * destruction.
 */
#include "core/engine_loop.h"

#include <atomic>
#include <future>
#include <mutex>
#include <vector>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/logging.h"
#include "testing/time_scale.h"

namespace tavrix::core {
namespace {

using namespace std::chrono_literals;

TEST(InterruptibleSleep, EndsEarlyOnStop) {
  std::stop_source source;
  // True means the whole time went by, false that a stop was requested.
  EXPECT_TRUE(interruptible_sleep(source.get_token(), 1ms));
  // With an hour to sleep, only the stop request can make the future ready within the limit below.
  auto sleeper = std::async(std::launch::async, [&] { return interruptible_sleep(source.get_token(), 1h); });
  source.request_stop();
  ASSERT_EQ(sleeper.wait_for(tavrix::testing::scaled(10s)), std::future_status::ready);
  EXPECT_FALSE(sleeper.get());
  // A stop requested earlier wins even when there is no time to wait.
  EXPECT_FALSE(interruptible_sleep(source.get_token(), 0ms));
}

TEST(EngineLoop, RunsPassesAndStopsDuringLongWaits) {
  std::atomic<int> passes{0};
  std::promise<void> three;
  {
    EngineLoop loop({.name = "[Test Engine]", .period = 1ms}, [&](std::stop_token) {
      // Only the third pass may set the promise, because a second set_value would throw inside the
      // pass.
      if (++passes == 3) three.set_value();
    });
    ASSERT_EQ(three.get_future().wait_for(tavrix::testing::scaled(10s)), std::future_status::ready);
  }
  const int after_stop = passes.load();
  EXPECT_GE(after_stop, 3);

  {
    // Destruction wakes the period's wait and a pass that waits on its stop token.
    std::promise<void> started;
    EngineLoop long_period({.name = "[Test Engine]", .period = 1h}, [&](std::stop_token stop) {
      started.set_value();
      interruptible_sleep(stop, 1h);
    });
    ASSERT_EQ(started.get_future().wait_for(tavrix::testing::scaled(10s)), std::future_status::ready);
  }
  std::atomic<bool> ran{false};
  {
    EngineLoop delayed({.name = "[Test Engine]", .first_delay = 1h}, [&](std::stop_token) { ran = true; });
    // The loop is still in its first delay, so the stop must end it without a single pass.
    delayed.request_stop();
  }
  EXPECT_FALSE(ran);
}

TEST(EngineLoop, ThrowingPassIsLoggedAndRetriedWithDoublingBackoff) {
  LogCapture capture;
  std::atomic<int> call{0};
  std::promise<void> done;
  // The recorder is called while the loop runs; the vector is compared without the lock once the
  // loop's scope has ended.
  std::mutex reports_mutex;
  std::vector<std::string> reports;
  auto record = [&](const std::string& task, const std::string& failure) {
    std::lock_guard lock(reports_mutex);
    reports.push_back(task + " " + failure);
  };
  {
    // The wait doubles from the 1 ms period and is capped at 8 ms: passes 1 to 5 give 2, 4, 8, 8,
    // 8. Pass 6 succeeds, so passes 7 and 8 start over with 2 and 4.
    EngineLoop loop({.name = "[Test Engine]", .period = 1ms, .max_backoff = 8ms, .report_failure = record},
                    [&](std::stop_token) {
      const int n = ++call;
      if (n == 9) done.set_value();
      if (n >= 9) return;
      if (n == 6) return;  // one good pass resets the back-off
      if (n == 7) throw 42;  // not a std::exception
      throw std::runtime_error("boom " + std::to_string(n));
    });
    ASSERT_EQ(done.get_future().wait_for(tavrix::testing::scaled(10s)), std::future_status::ready);
  }
  const std::string text = capture.text();
  const char* expected[] = {
      "[Test Engine] ❌ pass failed: boom 1 (next try in 2 ms)",
      "[Test Engine] ❌ pass failed: boom 2 (next try in 4 ms)",
      "[Test Engine] ❌ pass failed: boom 3 (next try in 8 ms)",
      "[Test Engine] ❌ pass failed: boom 4 (next try in 8 ms)",
      "[Test Engine] ❌ pass failed: boom 5 (next try in 8 ms)",
      "[Test Engine] ❌ pass failed: unknown exception (next try in 2 ms)",
      "[Test Engine] ❌ pass failed: boom 8 (next try in 4 ms)",
  };
  // Each search starts where the previous line was found, so the order of the log lines is checked
  // as well as their presence.
  std::size_t pos = 0;
  for (const char* line : expected) {
    const std::size_t found = text.find(line, pos);
    ASSERT_NE(found, std::string::npos) << line << "\nin:\n" << text;
    pos = found;
  }
  EXPECT_NE(text.find("[error]"), std::string::npos) << "logged at error level";
  // Reported once per run of failures: the first of each.
  EXPECT_EQ(reports, (std::vector<std::string>{"[Test Engine] boom 1", "[Test Engine] unknown exception"}));
}

TEST(RunTaskGuarded, ReportsTheExceptionInsteadOfEndingTheProcess) {
  std::vector<std::string> reports;
  auto record = [&](const std::string& task, const std::string& failure) { reports.push_back(task + " " + failure); };
  // A task that returns normally yields true and adds nothing to the reports, which is why one
  // entry is expected at the end.
  EXPECT_TRUE(run_task_guarded("[Fix-ups]", [] {}, record));
  EXPECT_FALSE(run_task_guarded("[Fix-ups]", [] { throw std::runtime_error("disk gone"); }, record));
  EXPECT_EQ(reports, std::vector<std::string>{"[Fix-ups] disk gone"});
}

}  // namespace
}  // namespace tavrix::core
