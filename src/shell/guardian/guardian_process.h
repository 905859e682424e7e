// The guardian as a process: the instance lock, the PID file, the real child process behind the
// loop's seams, and its events on standard error and in the system log.
#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "shell/guardian/guardian.h"

namespace tavrix::shell {

inline constexpr const char* kGuardianPidFile = ".guardian_pid";
inline constexpr const char* kGuardianLinePrefix = "[Tavrix Guardian] ";
inline constexpr const char* kGuardianStack = "Tavrix Guardian Process (Auto-Restart Watchdog)";
inline constexpr const char* kGuardianComponent = "main Guardian";
inline constexpr const char* kNoExecutablePathText = "Failed to get current executable path";
// Set in the application's environment so it knows a guardian waits for it.
inline constexpr const char* kGuardianPidVariable = "TAVRIX_GUARDIAN_PID";
// Shorter delays for tests of the real binary, in milliseconds.
inline constexpr const char* kRestartStepVariable = "TAVRIX_GUARDIAN_RESTART_STEP_MS";
inline constexpr const char* kFailureDelayVariable = "TAVRIX_GUARDIAN_FAILURE_DELAY_MS";

// "[Guardian] {event} — {message}".
std::string guardian_log_headline(const GuardianEvent& event);
// The stderr line and, when Documents is known, the system-log entry.
void guardian_log(const GuardianEvent& event);

// The seams over real processes: `command` (program path first) is started as it is, waited
// for with waitpid; the clock is steady, the sleep ends early on a stop signal, events go to
// guardian_log.
GuardianSeams process_seams(std::vector<std::string> command);

// The guardian role of the executable; returns the process exit code.
int guardian_main();

}  // namespace tavrix::shell
