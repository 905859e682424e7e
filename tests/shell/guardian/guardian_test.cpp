/*
 * Runs the guardian's restart loop against scripted starts, with no real process and no real
 * waiting. Each scenario is a queue of attempts: the fake spawn takes the next one, the fake wait
 * reports its outcome and moves the clock by its uptime, and the fake sleep records the delay and
 * moves the clock too. The tests then compare the events, delays and number of starts with what
 * the script should produce.
 */
#include "shell/guardian/guardian.h"

#include <deque>

#include <gtest/gtest.h>

namespace tavrix::shell {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// One start of the application as the fake sees it.
struct Attempt {
  // kSpawnFails makes spawn return an error, so wait has nothing to report; kWaitFails lets spawn
  // succeed and fails the wait. Exit code and uptime matter for kExit only.
  enum Kind { kExit, kSpawnFails, kWaitFails } kind = kExit;
  int exit_code = 0;
  milliseconds uptime{0};
};
// The default uptime of 1 s is far below the 60 s after which the crash count starts over.
Attempt exits(int code, milliseconds uptime = 1s) { return {Attempt::kExit, code, uptime}; }
Attempt spawn_fails() { return {Attempt::kSpawnFails, 0, 0ms}; }
Attempt wait_fails() { return {Attempt::kWaitFails, 0, 0ms}; }

struct GuardedRun {
  std::vector<GuardianEvent> events;
  std::vector<milliseconds> sleeps;
  int spawns = 0;
};

// Returns once run_guardian gives up or ends, so a script must finish with an outcome that stops
// the loop. The callbacks refer to locals of this function, which outlive that call.
GuardedRun guard(std::deque<Attempt> attempts, GuardianOptions options = {}) {
  GuardedRun run;
  std::chrono::steady_clock::time_point now{};
  Attempt current;
  GuardianSeams seams;
  seams.now = [&] { return now; };
  seams.sleep = [&](milliseconds d) {
    run.sleeps.push_back(d);
    now += d;
  };
  seams.log = [&](const GuardianEvent& e) { run.events.push_back(e); };
  seams.spawn = [&]() -> Result<long> {
    ++run.spawns;
    // Stops a guardian that would otherwise loop on; front() on an empty deque would be undefined.
    if (attempts.empty()) throw std::logic_error("the guardian started more often than the scenario allows");
    // Kept outside the lambda because the following wait needs the same attempt.
    current = attempts.front();
    attempts.pop_front();
    if (current.kind == Attempt::kSpawnFails) return make_error("No such file or directory");
    return 42L;
  };
  seams.wait = [&](long pid) -> Result<int> {
    EXPECT_EQ(pid, 42);
    if (current.kind == Attempt::kWaitFails) return make_error("Interrupted system call");
    // The uptime passes on the fake clock during the wait, which is how the guardian comes to
    // measure it. A failed wait leaves the clock alone.
    now += current.uptime;
    return current.exit_code;
  };
  run_guardian(seams, options);
  return run;
}

std::vector<std::string> names(const GuardedRun& run) {
  std::vector<std::string> out;
  for (const auto& e : run.events) out.push_back(e.event);
  return out;
}

TEST(Guardian, EachExitDecidesWhetherAndWhenTheApplicationStartsAgain) {
  struct Case {
    const char* what;
    std::deque<Attempt> attempts;
    std::vector<std::string> events;
    std::vector<milliseconds> sleeps;
  };
  // The delay after a crash is 5 s times the current count: 5, 10, 15, 20, and the fifth crash
  // ends the loop without a sleep. A failed start waits a flat 10 s, even the last one before
  // giving up. Three crashes and two failed starts also make five, while five failed waits do not
  // add up. After a 61 s run the third crash waits 5 s again, not 15 s.
  const Case cases[] = {
      {"five fast crashes",
       {exits(1), exits(1), exits(1), exits(1), exits(1)},
       {kCrashDetected, kAutoRestart, kCrashDetected, kAutoRestart, kCrashDetected, kAutoRestart, kCrashDetected,
        kAutoRestart, kCrashDetected, kRestartLoopDetected},
       {5s, 10s, 15s, 20s}},
      {"a crash after 61 s counts from one again",
       {exits(1), exits(1), exits(1, 61s), exits(0)},
       {kCrashDetected, kAutoRestart, kCrashDetected, kAutoRestart, kCrashDetected, kAutoRestart, kCleanExit},
       {5s, 10s, 5s}},
      {"60.9 s is not more than 60 whole seconds",
       {exits(1), exits(1, 60900ms), exits(0)},
       {kCrashDetected, kAutoRestart, kCrashDetected, kAutoRestart, kCleanExit},
       {5s, 10s}},
      {"start failures count with crashes and end with a final line",
       {exits(1), exits(1), exits(1), spawn_fails(), spawn_fails()},
       {kCrashDetected, kAutoRestart, kCrashDetected, kAutoRestart, kCrashDetected, kAutoRestart, kSpawnError,
        kSpawnError, kStartGivenUp},
       {5s, 10s, 15s, 10s, 10s}},
      {"a failed wait is retried without counting",
       {wait_fails(), wait_fails(), wait_fails(), wait_fails(), wait_fails(), exits(0)},
       {kWaitError, kWaitError, kWaitError, kWaitError, kWaitError, kCleanExit},
       {10s, 10s, 10s, 10s, 10s}},
      {"a clean exit ends the guardian", {exits(0, 90s)}, {kCleanExit}, {}},
      {"no project can be opened: no retry", {exits(1), exits(kNoProjectExitCode)}, {kCrashDetected, kAutoRestart, kNoProject}, {5s}},
      {"an in-application restart starts again at once and resets the count",
       {exits(1), exits(1), exits(1), exits(1), exits(kRestartExitCode), exits(1), exits(0)},
       {kCrashDetected, kAutoRestart, kCrashDetected, kAutoRestart, kCrashDetected, kAutoRestart, kCrashDetected,
        kAutoRestart, kRestartRequested, kCrashDetected, kAutoRestart, kCleanExit},
       {5s, 10s, 15s, 20s, 5s}},
      {"a signal death is a crash", {exits(-11), exits(0)}, {kCrashDetected, kAutoRestart, kCleanExit}, {5s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // guard takes the deque by value and empties its copy, so c.attempts keeps its full size for
    // the spawn count below.
    const GuardedRun run = guard(c.attempts);
    EXPECT_EQ(names(run), c.events);
    EXPECT_EQ(run.sleeps, c.sleeps);
    EXPECT_EQ(run.spawns, static_cast<int>(c.attempts.size()));
  }
}

TEST(Guardian, MessagesCarryCodesUptimesCountersAndDelays) {
  const GuardedRun loop = guard({exits(1, 24s), exits(-11), exits(1), exits(1), exits(1)});
  // Five crash events, four restarts between them and the final give-up make ten. Crashes sit at
  // the even indexes, so index 7 is the fourth restart, with 4 times 5 s.
  ASSERT_EQ(loop.events.size(), 10u);
  EXPECT_EQ(loop.events[0].message, "Application crashed! Exit code: 1. Uptime: 0.4min. Crash #1/5.");
  EXPECT_FALSE(loop.events[0].resolved);
  EXPECT_EQ(loop.events[1].message, "Restarting application in 5 seconds...");
  EXPECT_TRUE(loop.events[1].resolved);
  // An uptime of 1 s is about 0.017 minutes and shows as 0.0. The signal death keeps its negative
  // code in the text.
  EXPECT_EQ(loop.events[2].message, "Application crashed! Exit code: -11. Uptime: 0.0min. Crash #2/5.");
  EXPECT_EQ(loop.events[7].message, "Restarting application in 20 seconds...");
  EXPECT_EQ(loop.events[9].message, "Too many consecutive crashes (5/5). Guardian giving up to prevent restart loop.");
  EXPECT_FALSE(loop.events[9].resolved);

  const GuardedRun clean = guard({exits(0, 90s)});
  EXPECT_EQ(clean.events[0].message, "Application exited normally (code 0). Uptime: 1.5min. Guardian shutting down.");
  EXPECT_TRUE(clean.events[0].resolved);

  const GuardedRun failed = guard({spawn_fails(), spawn_fails(), spawn_fails(), spawn_fails(), spawn_fails()});
  EXPECT_EQ(failed.events[0].message, "Failed to spawn child process: No such file or directory. Retrying in 10s.");
  // The give-up line follows the fifth spawn error as an event of its own, so it is the last and
  // not the fifth.
  EXPECT_EQ(failed.events.back().event, kStartGivenUp);
  EXPECT_EQ(failed.events.back().message, "The application could not be started (5/5). Guardian giving up.");

  const GuardedRun waited = guard({wait_fails(), exits(0)});
  EXPECT_EQ(waited.events[0].message, "Failed to wait for child process: Interrupted system call. Retrying in 10s.");
  EXPECT_FALSE(waited.events[0].resolved);
}

TEST(Guardian, DelaysAreParameters) {
  GuardianOptions fast;
  fast.restart_step = 3ms;
  fast.failure_delay = 7ms;
  // The step grows with the count, 3 ms and then 6 ms; the failed start takes the flat 7 ms
  // although it is the third failure in a row.
  const GuardedRun run = guard({exits(1), exits(1), spawn_fails(), exits(0)}, fast);
  EXPECT_EQ(run.sleeps, (std::vector<milliseconds>{3ms, 6ms, 7ms}));
}

TEST(UptimeMinutes, HasExactlyOneDecimal) {
  // 24 s over 60 is 0.4. Whole values keep their decimal too, as 0.0 and 60.0 show.
  EXPECT_EQ(uptime_minutes_text(24s), "0.4");
  EXPECT_EQ(uptime_minutes_text(90s), "1.5");
  EXPECT_EQ(uptime_minutes_text(0s), "0.0");
  EXPECT_EQ(uptime_minutes_text(3600s), "60.0");
}

}  // namespace
}  // namespace tavrix::shell
