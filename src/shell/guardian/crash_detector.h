// The crash detector: every 5 s it looks for windows that stopped pinging (more than 45 whole
// seconds) while their last reported memory was high (400 MB or more). Such a window is recorded
// in the system log and recovered: a hung page cannot run a reload script, so the host ends its
// web process and loads the page anew. A window that cannot be recovered restarts the application.
// A silent window below the limit is only re-stamped, so it is looked at again 46 s later.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine_loop.h"
#include "core/result.h"
#include "shell/windows/window_heartbeats.h"
#include "shell/windows/window_host.h"

namespace tavrix::shell {

inline constexpr const char* kCrashDetectorName = "[OOM/Crash Detector]";
inline constexpr const char* kCrashComponentStack = "System Crash Watchdog";

std::string unresponsive_window_line(std::string_view label, std::uint32_t memory_mb);
std::string crash_entry_error(std::string_view label);
std::string crash_entry_stack(std::uint32_t memory_mb, std::chrono::seconds silence_limit);
std::string reload_requested_line(std::string_view label);
std::string reload_failed_line(std::string_view label);

struct CrashDetectorOptions {
  std::chrono::milliseconds period{5000};
  std::chrono::seconds silence_limit{45};  // silent when the whole seconds since the ping exceed it
  std::uint32_t memory_limit_mb = 400;     // a silent window at or above it is acted on
  // Where the entries go; empty: core::append_system_log. A failure is logged and ignored.
  std::function<Status(std::string_view error, std::string_view stack, std::string_view component_stack)> system_log;
  // When a window cannot be recovered; empty: exit with kRestartExitCode, so the guardian starts
  // the application again.
  std::function<void()> restart;
};

// One look (everything but the sleep): the scan under the lock, then the recoveries without it.
// Answers the labels acted on.
std::vector<std::string> run_crash_detector_pass(WindowHeartbeats& heartbeats, WindowHost& host,
                                                 const CrashDetectorOptions& options);

// Owns the detector's thread: the first look one period after construction, then every period.
// The application makes one once its windows exist and keeps it for the life of the process:
//   shell::CrashDetector detector(heartbeats, windows);  // restart: exit with kRestartExitCode
// The destructor (tests) stops and joins it.
class CrashDetector {
 public:
  CrashDetector(WindowHeartbeats& heartbeats, WindowHost& host, CrashDetectorOptions options = {});

 private:
  core::EngineLoop loop_;
};

}  // namespace tavrix::shell
