/*
 * Drives the crash detector one pass at a time over a fake window host and a hand-moved clock,
 * then once as a real thread. Pings fill the heartbeat table; a pass compares each entry's age and
 * last memory figure with its limits and then recovers, re-stamps or forgets the window. What it
 * did is seen in the host's calls, the captured log entries, the restart counter and the returned
 * labels. The IPC commands that feed the table are tested separately.
 */
#include "shell/guardian/crash_detector.h"

#include <gtest/gtest.h>

#include "core/logging.h"
#include "ipc/registry.h"
#include "shell/windows/fake_window_host.h"
#include "shell/windows/window_commands.h"
#include "testing/eventually.h"

namespace tavrix::shell {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;
using testing::FakeWindowHost;
using Strings = std::vector<std::string>;

struct LogEntry {
  std::string error, stack, component;
};

// Tests change now, host and options between passes, and each pass() works with their current
// state. The callbacks write back into the fixture through this.
class CrashScan : public ::testing::Test {
 protected:
  CrashScan() {
    // Copies the three texts into strings, since the views need not outlive the call.
    options.system_log = [this](std::string_view error, std::string_view stack, std::string_view component) {
      entries.push_back({std::string(error), std::string(stack), std::string(component)});
      return Status{};
    };
    options.restart = [this] { ++restarts; };
  }

  std::vector<std::string> pass() { return run_crash_detector_pass(heartbeats, host, options); }

  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
  // The clock is read through this at each call, so adding to now ages the recorded pings without
  // real waiting.
  WindowHeartbeats heartbeats{[this] { return now; }};
  FakeWindowHost host;
  CrashDetectorOptions options;
  std::vector<LogEntry> entries;
  int restarts = 0;
};

TEST_F(CrashScan, RecoversASilentWindowAtTheMemoryLimitAndReStampsTheRest) {
  host.add("main");
  host.add("popout_alarm");
  heartbeats.ping("main", 400);
  heartbeats.ping("popout_alarm", 399);
  const auto pinged = now;

  // The age is cut to whole seconds: 45.999 s counts as 45, which is not above the limit. One
  // millisecond more makes it 46 and the window is silent.
  now += 45s + 999ms;  // 45 whole seconds: not yet silent
  EXPECT_TRUE(pass().empty());
  // A window that is not yet silent keeps its old stamp; re-stamping it here would put off
  // detection for good.
  EXPECT_EQ(heartbeats.entry("popout_alarm")->last_ping, pinged);

  now += 1ms;
  core::LogCapture log;
  // Both windows are 46 s silent, but only main has reached 400 MB. The one at 399 MB is
  // re-stamped and not reported.
  EXPECT_EQ(pass(), (Strings{"main"}));
  EXPECT_EQ(host.calls(), (Strings{"recover main"}));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].error, "Webview Process Crash (Out of Memory or Deadlock) - main");
  EXPECT_EQ(entries[0].stack,
            "The native Chromium/Edge WebView2 renderer process stopped responding to ping requests for 45 seconds. "
            "Last known JS Heap Memory: 400 MB. Memory limit exceeded or infinite loop occurred. The system "
            "forcefully injected a reload to recover.");
  EXPECT_EQ(entries[0].component, "System Crash Watchdog");
  EXPECT_TRUE(log.contains(
      "[OOM/Crash Detector] Webview process 'main' stopped responding! Last known memory: 400 MB. Automatically "
      "injecting reload command (Ctrl+R equivalent)."));
  EXPECT_TRUE(log.contains(reload_requested_line("main")));
  EXPECT_EQ(restarts, 0);

  // Both re-stamped, memory unchanged; the 399 MB window is never recovered.
  for (const char* label : {"main", "popout_alarm"}) {
    EXPECT_EQ(heartbeats.entry(label)->last_ping, now) << label;
  }
  EXPECT_EQ(heartbeats.entry("main")->memory_mb, 400u);
  EXPECT_EQ(heartbeats.entry("popout_alarm")->memory_mb, 399u);

  // Still silent: acted on again 46 s after the re-stamp, not before.
  host.clear_calls();
  // Ages now count from the re-stamp: 45 s is again too little, and the extra second below brings
  // it to 46.
  now += 45s;
  EXPECT_TRUE(pass().empty());
  now += 1s;
  EXPECT_EQ(pass(), (Strings{"main"}));
  EXPECT_EQ(host.calls(), (Strings{"recover main"}));
  EXPECT_EQ(entries.size(), 2u);
}

TEST_F(CrashScan, ForgetsAClosedWindowAndRestartsWhenRecoveryFails) {
  heartbeats.ping("popout_p1", 800);  // its window is already gone
  host.add("main");
  heartbeats.ping("main", 500);
  // The viewer reports 0 MB, so it stays under the memory limit however long it is silent.
  heartbeats.ping("viewer", 0);  // as viewer_ping records it
  host.add("viewer");
  now += 46s;
  // The result names recovered and forgotten windows alike. popout_p1 was pinged first yet comes
  // second, so the order does not follow the pings.
  EXPECT_EQ(pass(), (Strings{"main", "popout_p1"}));
  EXPECT_FALSE(heartbeats.entry("popout_p1"));
  EXPECT_EQ(host.calls(), (Strings{"recover main"}));  // the viewer is never recovered
  EXPECT_TRUE(heartbeats.entry("viewer"));
  EXPECT_EQ(restarts, 0);

  core::LogCapture log;
  host.fail_recover(true);
  // The last pass re-stamped main, so it takes another 46 s before the failing recovery is tried.
  now += 46s;
  EXPECT_EQ(pass(), (Strings{"main"}));
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(log.contains(
      "[OOM/Crash Detector] Failed to eval reload on window 'main'. Webview process is completely detached (HARD "
      "CRASH). Forcing full application restart."));

  // A window closed between the look-up and the recovery is forgotten, not restarted for.
  host.close_on_recover(true);
  now += 46s;
  EXPECT_EQ(pass(), (Strings{"main"}));
  // The counter still holds the one restart from the failed recovery above.
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(heartbeats.entry("main"));
}

TEST_F(CrashScan, ContinuesWhenTheSystemLogCannotBeWritten) {
  // Replaces the fixture's recorder with one that fails; the recovery must not depend on the entry
  // being stored.
  options.system_log = [](std::string_view, std::string_view, std::string_view) -> Status {
    return make_error("disk full");
  };
  host.add("main");
  heartbeats.ping("main", 900);
  now += 50s;
  EXPECT_EQ(pass(), (Strings{"main"}));
  EXPECT_EQ(host.calls(), (Strings{"recover main"}));
}

TEST(HeartbeatCommands, RecordTheCallingWindowsPingAndMemory) {
  std::chrono::steady_clock::time_point now{std::chrono::hours(2)};
  WindowHeartbeats heartbeats{[&] { return now; }};
  ipc::Registry registry;
  register_heartbeat_commands(registry, heartbeats);

  // The third argument names the calling window, and the ping is filed under that label.
  ASSERT_TRUE(registry.call("window_ping", {{"memoryMb", 700}}, {"popout_3d"}).get());
  EXPECT_EQ(heartbeats.entry("popout_3d")->memory_mb, 700u);
  now += 3s;
  auto reply = registry.call("window_ping", json::object(), {"popout_3d"}).get();
  ASSERT_TRUE(reply);
  EXPECT_EQ(*reply, json(nullptr));
  // A ping without memoryMb records 0 and does not keep the earlier 700.
  EXPECT_EQ(heartbeats.entry("popout_3d")->memory_mb, 0u);
  EXPECT_EQ(heartbeats.entry("popout_3d")->last_ping, now);

  // viewer_ping files under the fixed label "viewer" although main is the caller, so main gets no
  // entry.
  ASSERT_TRUE(registry.call("viewer_ping", json::object(), {"main"}).get());
  EXPECT_EQ(heartbeats.entry("viewer")->memory_mb, 0u);
  EXPECT_FALSE(heartbeats.entry("main"));

  auto outside = registry.call("window_ping", {{"memoryMb", 1}}).get();
  ASSERT_FALSE(outside);
  EXPECT_EQ(outside.error(), kNotCalledFromWindowText);
}

TEST(CrashDetectorThread, LooksEveryPeriodUntilStopped) {
  WindowHeartbeats heartbeats;
  FakeWindowHost host;
  host.add("main");
  heartbeats.ping("main", 1000);
  CrashDetectorOptions options;
  options.period = 5ms;
  // Even an age of 0 s is above -1, so a re-stamp does not quiet the window, and its 1000 MB keep
  // it over the memory limit in each pass.
  options.silence_limit = std::chrono::seconds(-1);  // every window counts as silent at once
  options.system_log = [](std::string_view, std::string_view, std::string_view) { return Status{}; };
  options.restart = [] {};
  {
    CrashDetector detector(heartbeats, host, options);
    // Two calls are needed, as one would not show that the thread looks again after its first
    // period.
    EXPECT_TRUE(testing::eventually([&] { return host.calls().size() >= 2; }));
  }
  // Read after the detector's scope has closed, so its thread has ended and the count should stay
  // put.
  const auto seen = host.calls().size();
  // A twin detector on a host of its own runs three more periods; the stopped one looked no more
  // meanwhile.
  FakeWindowHost twin_host;
  twin_host.add("main");
  {
    CrashDetector twin(heartbeats, twin_host, options);
    EXPECT_TRUE(testing::eventually([&] { return twin_host.calls().size() >= 3; }));
  }
  EXPECT_EQ(host.calls().size(), seen);
}

}  // namespace
}  // namespace tavrix::shell
