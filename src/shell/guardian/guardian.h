// The guardian: starts the application process, waits for it and starts it again after a
// crash, with a growing delay and a limit against restart loops. The loop only sees its seams
// (spawn, wait, clock, sleep, event log), so every path runs in tests without a process.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "core/result.h"

namespace tavrix::shell {

inline constexpr const char* kChildArgument = "--child";

// Exit codes the application ends with on purpose. "No project can be opened" is not retried:
// starting the same program on the same files again cannot help. "Restart" is the in-application
// restart (after an update, or a frozen window), which the guardian performs so the new process
// stays guarded.
inline constexpr int kNoProjectExitCode = 78;
inline constexpr int kRestartExitCode = 75;

inline constexpr const char* kSpawnError = "SPAWN_ERROR";
inline constexpr const char* kWaitError = "WAIT_ERROR";
inline constexpr const char* kCrashDetected = "CRASH_DETECTED";
inline constexpr const char* kAutoRestart = "AUTO_RESTART";
inline constexpr const char* kRestartLoopDetected = "RESTART_LOOP_DETECTED";
inline constexpr const char* kCleanExit = "CLEAN_EXIT";
inline constexpr const char* kStartGivenUp = "START_GIVEN_UP";
inline constexpr const char* kNoProject = "NO_PROJECT";
inline constexpr const char* kRestartRequested = "RESTART_REQUESTED";

struct GuardianEvent {
  std::string event;
  std::string message;
  bool resolved = false;
};

struct GuardianOptions {
  std::uint32_t crash_limit = 5;
  std::chrono::milliseconds failure_delay{10000};  // after a failed start or wait
  std::chrono::milliseconds restart_step{5000};    // delay = crash count x step
  std::chrono::seconds uptime_reset{60};           // a run longer than this starts the count anew
};

struct GuardianSeams {
  // Starts the application process: its id, or the system's error text.
  std::function<Result<long>()> spawn;
  // Waits for it: the exit code (a process killed by a signal: minus the signal number).
  std::function<Result<int>(long)> wait;
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<void(std::chrono::milliseconds)> sleep;
  std::function<void(const GuardianEvent&)> log;
  // A stop asked of the guardian itself (optional): no further start.
  std::function<bool()> stop_requested;
};

// The uptime as the messages print it: minutes with exactly one decimal ("0.4", "1.5").
std::string uptime_minutes_text(std::chrono::steady_clock::duration uptime);

// Runs until the application exits cleanly, asks for no retry, or the limit is reached.
void run_guardian(const GuardianSeams& seams, const GuardianOptions& options = {});

}  // namespace tavrix::shell
